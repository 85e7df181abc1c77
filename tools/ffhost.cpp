// A minimal FreeFrame host: loads each plug-in library given on the command
// line (or every one in a folder), prints what it tells a host, and runs it
// over a generated frame at both pixel sizes through all three frame calls.
//
//   ffhost PLUGIN|FOLDER...
//   ffhost --frame PLUGIN W H BITDEPTH IN OUT [INDEX=VALUE...]
//       runs one raw frame (W x H pixels, bit-depth code 1 or 2) read from
//       file IN through processFrame after setting the parameters, and writes
//       the result to file OUT: the reference other hosts are compared with.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "plugin_loader.h"

namespace {

// Loads one library, prints what it reports (info, extended info, the answers to capability codes
// 0 to 21 and the parameter type), then runs one frame through each of codes 3, 14 and 16 at
// bit-depth codes 1 and 2. Returns 1 if loading failed or any call answered nonzero, else 0.
int runOne(const std::string& path) {
    host::PluginLibrary lib;
    if (!lib.open(path)) {
        std::printf("%s: cannot load: %s\n", path.c_str(), lib.error().c_str());
        return 1;
    }
    const host::PluginInfo* info = lib.info();
    const host::ExtendedInfo* ext = lib.extendedInfo();
    // %.4s because id is four chars with no room for a terminator, so at most four are printed.
    std::printf("== %s (%.4s) version %u.%u\n", lib.name().c_str(), info->id, ext->major, ext->minor);
    std::printf("   %s\n   %s\n", ext->description, ext->about);
    std::printf("   caps:");
    for (uint32_t i = 0; i < 22; ++i) std::printf(" %u", lib.caps(i));
    std::printf("\n   parameter type: %d\n", int(lib.callU(15, 0)));

    int failures = 0;
    const uint32_t w = 64, h = 48;
    for (uint32_t depth : {1u, 2u}) {
        // Bit-depth code 2 means 4 bytes per pixel and code 1 means 3, so at 64x48 the frame is
        // 12288 or 9216 bytes.
        const uint32_t bpp = depth == 2 ? 4 : 3;
        void* inst = lib.instantiate(w, h, depth);
        if (!inst) {
            std::printf("   %u-bit: instantiate failed\n", bpp * 8);
            ++failures;
            continue;
        }
        // Parameters are listed only with the first instance, so the table is not printed again
        // for the second depth.
        if (depth == 1) {
            for (uint32_t i = 0; i < lib.numParameters(); ++i) {
                std::printf("   [%2u] %-16s default %-9g display %s\n", i, lib.parameterName(i).c_str(),
                            double(lib.parameterDefault(i)), lib.parameterDisplay(inst, i).c_str());
            }
        }
        const std::vector<uint8_t> input = host::testFrame(w, h, bpp);
        // Each call gets its own buffer made from the same input: code 3 overwrites inPlace, code
        // 14 writes into copied from the untouched input, and viaList is the output slot for code
        // 16. Only inPlace is compared with input below.
        std::vector<uint8_t> inPlace = input, copied(input.size()), viaList = input;
        uint32_t r3 = lib.processFrame(inst, inPlace.data());
        uint32_t r14 = lib.processFrameCopy(inst, input.data(), copied.data());
        // FrameSlot holds a non-const pointer, so the shared input buffer is cast to fit the input
        // slot.
        host::FrameSlot in{1001, bpp, const_cast<uint8_t*>(input.data()), w, h, nullptr, 0, 0};
        host::FrameSlot out{1001, bpp, viaList.data(), w, h, nullptr, 0, 0};
        // One input and one output; the rest of both 16-pointer arrays are zero from aggregate
        // initialisation.
        host::MultiFrameList list{1, {&in}, 1, {&out}};
        uint32_t r16 = lib.processFrameMulti(inst, &list);
        // Only an answer of 0 counts; the failure code 0xFFFFFFFF prints as -1 through int().
        const bool ok = r3 == 0 && r14 == 0 && r16 == 0;
        size_t changed = 0;
        for (size_t i = 0; i < input.size(); ++i) changed += input[i] != inPlace[i];
        std::printf("   %u-bit %ux%u: codes 3/14/16 answer %d/%d/%d, %zu of %zu bytes changed%s\n", bpp * 8, w, h,
                    int(r3), int(r14), int(r16), changed, input.size(), ok ? "" : "  FAILED");
        failures += !ok;
        // A nonzero deInstantiate adds a failure on its own, so one depth can add two.
        if (lib.deInstantiate(inst) != 0) ++failures;
    }
    // Collapsed to 0 or 1 so that main counts failed plug-ins, not failed calls.
    return failures ? 1 : 0;
}

int runFrame(int argc, char** argv) {
    // argv[2] to argv[7] are PLUGIN W H BITDEPTH IN OUT; parameter settings start at argv[8].
    if (argc < 8) {
        std::fprintf(stderr, "usage: ffhost --frame PLUGIN W H BITDEPTH IN OUT [INDEX=VALUE...]\n");
        return 2;
    }
    host::PluginLibrary lib;
    if (!lib.open(argv[2])) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[2], lib.error().c_str());
        return 1;
    }
    const uint32_t w = uint32_t(std::strtoul(argv[3], nullptr, 10));
    const uint32_t h = uint32_t(std::strtoul(argv[4], nullptr, 10));
    const uint32_t depth = uint32_t(std::strtoul(argv[5], nullptr, 10));
    std::ifstream in(argv[6], std::ios::binary);
    // Reads the whole file; a file that cannot be opened reads as empty and fails the size check
    // for any nonzero frame size.
    std::vector<uint8_t> frame((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Any depth other than 2 is sized at 3 bytes per pixel, e.g. 4x2 needs 24 bytes at depth 1 and
    // 32 at depth 2.
    const size_t bytes = size_t(w) * h * (depth == 2 ? 4 : 3);
    if (frame.size() != bytes) {
        std::fprintf(stderr, "%s holds %zu bytes, the frame needs %zu\n", argv[6], frame.size(), bytes);
        return 1;
    }
    void* inst = lib.instantiate(w, h, depth);
    if (!inst) {
        std::fprintf(stderr, "instantiate refused\n");
        return 1;
    }
    for (int i = 8; i < argc; ++i) {
        unsigned index = 0;
        float value = 0;
        // Each setting is INDEX=VALUE, e.g. "2=0.5" sets parameter 2 to 0.5 before the frame is
        // run.
        if (std::sscanf(argv[i], "%u=%f", &index, &value) != 2) {
            std::fprintf(stderr, "bad parameter setting %s\n", argv[i]);
            return 2;
        }
        lib.setParameter(inst, index, value);
    }
    const uint32_t r = lib.processFrame(inst, frame.data());
    // The instance is released before the answer is checked, so it is freed on both paths; OUT is
    // only written on success.
    lib.deInstantiate(inst);
    if (r != 0) {
        std::fprintf(stderr, "processFrame answered %d\n", int(r));
        return 1;
    }
    std::ofstream out(argv[7], std::ios::binary);
    out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
    // The stream tests false if opening or writing failed, giving exit status 1.
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // --frame is only recognised as the first argument.
    if (argc > 1 && std::string(argv[1]) == "--frame") return runFrame(argc, argv);
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        // A folder expands to its sorted plug-in paths; any other argument is taken as a library
        // path, so the order follows the command line.
        if (std::filesystem::is_directory(argv[i])) {
            for (auto& p : host::pluginPaths(argv[i])) paths.push_back(p);
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: ffhost PLUGIN.so|FOLDER...\n");
        return 2;
    }
    int failed = 0;
    for (const auto& p : paths) failed += runOne(p);
    std::printf("%zu plug-ins run, %d failed\n", paths.size(), failed);
    return failed ? 1 : 0;
}
