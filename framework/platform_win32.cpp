#include <cstddef>

#include "ff_types.h"
#include "frame_list.h"
#include "platform.h"

// The few Windows functions the framework calls, declared here rather than
// pulling in the whole SDK.
extern "C" {
__declspec(dllimport) int __stdcall MessageBoxA(void* owner, const char* text, const char* caption,
                                                unsigned type);
__declspec(dllimport) int __stdcall GetModuleHandleExA(unsigned long flags, const char* name, void** module);
}

namespace ff {

void showMessage(const char* text, const char* caption) {
    constexpr unsigned kOkButtonOnly = 0;
    MessageBoxA(nullptr, text, caption, kOkButtonOnly);
}

namespace {

// A FreeFrame 1.0 host on Windows is a 32-bit process and reads the records
// with 4-byte pointers at these offsets.
static_assert(sizeof(void*) == 4, "the plug-ins are 32-bit Windows libraries");
static_assert(sizeof(FFMixed) == 4, "");
static_assert(sizeof(PluginInfoStruct) == 32 && offsetof(PluginInfoStruct, apiMinorVersion) == 4 &&
                  offsetof(PluginInfoStruct, uniqueId) == 8 && offsetof(PluginInfoStruct, pluginName) == 12 &&
                  offsetof(PluginInfoStruct, pluginType) == 28,
              "PluginInfoStruct layout");
static_assert(sizeof(PluginExtendedInfoStruct) == 24 && offsetof(PluginExtendedInfoStruct, pluginMinorVersion) == 4 &&
                  offsetof(PluginExtendedInfoStruct, description) == 8 &&
                  offsetof(PluginExtendedInfoStruct, about) == 12 &&
                  offsetof(PluginExtendedInfoStruct, extendedDataSize) == 16 &&
                  offsetof(PluginExtendedInfoStruct, extendedData) == 20,
              "PluginExtendedInfoStruct layout");
static_assert(sizeof(VideoInfoStruct) == 16 && offsetof(VideoInfoStruct, frameHeight) == 4 &&
                  offsetof(VideoInfoStruct, bitDepth) == 8 && offsetof(VideoInfoStruct, orientation) == 12,
              "VideoInfoStruct layout");
static_assert(sizeof(ProcessFrameCopyStruct) == 12 && offsetof(ProcessFrameCopyStruct, ppInputFrames) == 4 &&
                  offsetof(ProcessFrameCopyStruct, pOutputFrame) == 8,
              "ProcessFrameCopyStruct layout");
static_assert(sizeof(SetParameterStruct) == 8 && offsetof(SetParameterStruct, value) == 4,
              "SetParameterStruct layout");
static_assert(sizeof(FrameSlot) == 32 && offsetof(FrameSlot, bytesPerPixel) == 4 && offsetof(FrameSlot, pData) == 8 &&
                  offsetof(FrameSlot, width) == 12 && offsetof(FrameSlot, height) == 16 &&
                  offsetof(FrameSlot, pData2) == 20 && offsetof(FrameSlot, reserved1) == 24 &&
                  offsetof(FrameSlot, reserved2) == 28,
              "FrameSlot layout");
static_assert(sizeof(MultiFrameList) == 136 && offsetof(MultiFrameList, pInputs) == 4 &&
                  offsetof(MultiFrameList, numOutputs) == 68 && offsetof(MultiFrameList, pOutputs) == 72,
              "MultiFrameList layout");

// The OpenMP runtime is linked into the DLL, and its idle worker threads go
// on running code of the DLL between frames: a host's FreeLibrary would unmap
// that code under them and crash the host. So the DLL stays loaded until the
// process ends, as the other platforms' libraries do (-z nodelete).
constexpr unsigned long kPinModule = 0x1;       // GET_MODULE_HANDLE_EX_FLAG_PIN
constexpr unsigned long kModuleOfAddress = 0x4;  // GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS

char gInThisModule;

[[maybe_unused]] const bool gPinned = [] {
    void* module = nullptr;
    return GetModuleHandleExA(kPinModule | kModuleOfAddress, &gInThisModule, &module) != 0;
}();

}  // namespace
}  // namespace ff

// The platform's library entry point: nothing to set up or tear down.
extern "C" int __stdcall DllMain(void*, unsigned long, void*) { return 1; }
