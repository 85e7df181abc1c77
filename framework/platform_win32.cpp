#include "platform.h"

// user32's message box, declared here rather than pulling in the whole SDK.
extern "C" __declspec(dllimport) int __stdcall MessageBoxA(void* owner, const char* text,
                                                           const char* caption, unsigned type);

namespace ff {

void showMessage(const char* text, const char* caption) {
    constexpr unsigned kOkButtonOnly = 0;
    MessageBoxA(nullptr, text, caption, kOkButtonOnly);
}

}  // namespace ff

// The platform's library entry point: nothing to set up or tear down.
extern "C" int __stdcall DllMain(void*, unsigned long, void*) { return 1; }
