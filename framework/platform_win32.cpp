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

// A FreeFrame 1.0 host on Windows is a 32-bit process: the records' 32-bit
// layouts are asserted where they are declared.
static_assert(sizeof(void*) == 4, "the plug-ins are 32-bit Windows libraries");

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
