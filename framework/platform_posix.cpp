#include <cstdio>

#include "platform.h"

namespace ff {

void showMessage(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

}  // namespace ff
