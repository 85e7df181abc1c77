// libFuzzer target: one plug-in library, named with --plugin=PATH (flags
// that start with "--" are left to us by libFuzzer), driven by sequences of
// host calls (see host_calls.h). Build the library with the same sanitizers
// and -fsanitize=fuzzer-no-link so that its code guides the search.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "host_calls.h"

namespace {
host::PluginLibrary gLibrary;
nymfuzz::PluginFacts gFacts;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* path = nullptr;
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "--plugin=", 9) == 0) path = (*argv)[i] + 9;
    if (!path) {
        std::fprintf(stderr, "usage: %s --plugin=PLUGIN.so [libFuzzer flags] [corpus or input...]\n", (*argv)[0]);
        std::exit(2);
    }
    if (!gLibrary.open(path)) {
        std::fprintf(stderr, "%s\n", gLibrary.error().c_str());
        std::exit(2);
    }
    if (!nymfuzz::readFacts(gLibrary, gFacts)) std::exit(2);
    // The plug-in's own messages fill standard error, which -close_fd_mask=2
    // closes after this; our reports keep a copy of it.
    if (std::FILE* report = fdopen(dup(2), "w")) nymfuzz::reportTo(report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nymfuzz::playCalls(gFacts, data, size);
    return 0;
}
