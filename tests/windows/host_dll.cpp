// A host that is itself a DLL, as a plug-in wrapper for another program is:
// it keeps a plug-in instance in a static object and destroys the instance
// from that object's destructor, which the C runtime runs from this DLL's
// entry point when the DLL is unloaded or the process ends, that is under
// the loader lock. Test-only; host_life_child.cpp loads it.
#include <cstdint>
#include <vector>

#include "plugin_loader.h"

namespace {

struct HeldInstance {
    // Never freed: a DLL should not unload another one from its entry point,
    // and whether the plug-in can be unloaded is not what this host tests.
    host::PluginLibrary* lib = nullptr;
    void* inst = nullptr;
    ~HeldInstance() {
        if (inst) lib->deInstantiate(inst);
    }
};

HeldInstance gHeld;

}  // namespace

// Loads the plug-in, makes the instance and runs a few frames big enough to
// be spread over the plug-in's worker threads. 0 when all went well.
extern "C" __declspec(dllexport) int hostStart(const char* pluginPath) {
    if (gHeld.inst) return 1;
    gHeld.lib = new host::PluginLibrary;
    if (!gHeld.lib->open(pluginPath)) return 2;
    constexpr uint32_t kW = 640, kH = 480;
    gHeld.inst = gHeld.lib->instantiate(kW, kH, 2);
    if (!gHeld.inst) return 3;
    std::vector<uint8_t> frame = host::testFrame(kW, kH, 4, 7);
    for (int i = 0; i < 5; ++i) {
        if (gHeld.lib->processFrame(gHeld.inst, frame.data()) != 0) return 4;
    }
    return 0;
}
