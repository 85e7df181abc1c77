// The risky part of host_life_test.cpp, in a process of its own, so that a
// crash or a hang ends this process and not the test run. Its exit code
// tells what happened; a crash anywhere in it exits with kCrashed.
//
//   host_life_child unload PLUGIN        open the plug-in, run threaded frames, unload it with its
//                                        instance alive; the library must still be loaded 300 ms later
//   host_life_child dll-free HOSTDLL PLUGIN   load the host DLL, which keeps an instance of the plug-in,
//                                        then unload the host DLL
//   host_life_child dll-exit HOSTDLL PLUGIN   load the host DLL the same way, then end the process
//                                        with it still loaded
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugin_loader.h"

namespace {

// Exit codes host_life_test.cpp reads.
enum : int {
    kOk = 0,
    kUsage = 2,
    kCrashed = 3,
    kCannotLoad = 4,
    kRefused = 5,
    kFrameFailed = 6,
    kUnloaded = 7,
    kHostDllFailed = 8,
    kHostDllNotFreed = 9,
};

LONG __stdcall exitOnCrash(EXCEPTION_POINTERS*) {
    // No debugger, no dialog: the parent only needs to know.
    TerminateProcess(GetCurrentProcess(), kCrashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

int unloadWithLiveInstance(const std::string& path) {
    auto lib = std::make_unique<host::PluginLibrary>();
    if (!lib->open(path)) return kCannotLoad;
    constexpr uint32_t kW = 640, kH = 480;
    void* inst = lib->instantiate(kW, kH, 2);
    if (!inst) return kRefused;
    std::vector<uint8_t> frame = host::testFrame(kW, kH, 4, 6);
    for (int i = 0; i < 5; ++i) {
        if (lib->processFrame(inst, frame.data()) != 0) return kFrameFailed;
    }
    lib.reset();
    Sleep(300);
    return host::isLoaded(path) ? kOk : kUnloaded;
}

int startHostDll(const char* hostDll, const char* plugin, HMODULE* module) {
    *module = LoadLibraryA(hostDll);
    if (!*module) return kCannotLoad;
    using Start = int (*)(const char*);
    auto start = reinterpret_cast<Start>(reinterpret_cast<void*>(GetProcAddress(*module, "hostStart")));
    if (!start || start(plugin) != 0) return kHostDllFailed;
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(exitOnCrash);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "unload" && argc == 3) return unloadWithLiveInstance(argv[2]);
    if ((mode == "dll-free" || mode == "dll-exit") && argc == 4) {
        HMODULE module = nullptr;
        if (const int r = startHostDll(argv[2], argv[3], &module)) return r;
        if (mode == "dll-exit") return kOk;
        if (!FreeLibrary(module)) return kHostDllFailed;
        return GetModuleHandleA(argv[2]) ? kHostDllNotFreed : kOk;
    }
    return kUsage;
}
