// Plays every input of the fuzz corpus (seeds and the findings kept as
// regression cases) on one plug-in library, in builds without libFuzzer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_calls.h"

int main(int argc, char** argv) {
    // Exit status 2 marks wrong usage and 1 a library, fact or corpus failure.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PLUGIN CORPUS_DIR\n", argv[0]);
        return 2;
    }
    host::PluginLibrary lib;
    nymfuzz::PluginFacts facts;
    if (!lib.open(argv[1])) {
        std::fprintf(stderr, "%s\n", lib.error().c_str());
        return 1;
    }
    // The facts are read once and every input is checked against them.
    if (!nymfuzz::readFacts(lib, facts)) return 1;
    std::vector<std::filesystem::path> inputs;
    for (const auto& e : std::filesystem::directory_iterator(argv[2]))
        if (e.is_regular_file()) inputs.push_back(e.path());
    // Sorting by path fixes the playing order whatever order the directory lists files in.
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", argv[2]);
        return 1;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The name goes out before the input is played, so when a failed check aborts the run the
        // last name printed is the input that caused it.
        std::fprintf(stderr, "playing %s\n", path.filename().string().c_str());
        nymfuzz::playCalls(facts, bytes.data(), bytes.size());
    }
    std::printf("%zu inputs played on %s\n", inputs.size(), argv[1]);
    return 0;
}
