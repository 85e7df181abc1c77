// Makes every plug-in DLL in a folder show the two messages a host can cause,
// through the real user32 MessageBoxA: function code 16 with no frame list
// ("Error: pFrameData == NULL") and with a list that has no output frame
// ("Error: No valid input data present"), both with caption "Nym_Multi".
// Each DLL first gets an instance, whose worker threads make the DLL's entry
// point see threads attach, and runs one frame.
// check_message_boxes.sh runs it under Wine's relay trace of that call and
// compares the traced arguments with what is printed here.
//
//   message_probe FOLDER
#include <cstdio>
#include <vector>

#include "plugin_loader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: message_probe FOLDER\n");
        return 2;
    }
    int failures = 0;
    const std::vector<std::string> paths = host::pluginPaths(argv[1]);
    for (const std::string& path : paths) {
        host::PluginLibrary lib;
        void* inst = lib.open(path) ? lib.instantiate(8, 8, 2) : nullptr;
        if (!inst) {
            std::printf("%s: cannot load or instantiate %s\n", path.c_str(), lib.error().c_str());
            ++failures;
            continue;
        }
        std::vector<uint8_t> frame = host::testFrame(8, 8, 4);
        const uint32_t processed = lib.processFrame(inst, frame.data());
        host::FrameSlot in{1001, 4, frame.data(), 8, 8, nullptr, 0, 0};
        host::MultiFrameList noOutput{1, {&in}, 0, {}};
        const uint32_t noList = lib.processFrameMulti(inst, nullptr);
        const uint32_t noFrames = lib.processFrameMulti(inst, &noOutput);
        lib.deInstantiate(inst);
        const bool ok = processed == 0 && noList == host::kFail && noFrames == host::kFail;
        failures += !ok;
        std::printf("message %s|Error: pFrameData == NULL|Nym_Multi\n", lib.name().c_str());
        std::printf("message %s|Error: No valid input data present|Nym_Multi\n", lib.name().c_str());
        if (!ok)
            std::printf("%s: codes 3, 16, 16 answered %d, %d, %d, not 0, -1, -1\n", lib.name().c_str(), int(processed),
                        int(noList), int(noFrames));
    }
    std::printf("%zu plug-ins probed, %d failed\n", paths.size(), failures);
    return failures || paths.empty() ? 1 : 0;
}
