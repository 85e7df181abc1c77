#include "ff_types.h"
#include "frame_list.h"
#include "platform.h"

// The few Windows functions the framework calls, declared here rather than
// pulling in the whole SDK.
extern "C" {
__declspec(dllimport) int __stdcall MessageBoxA(void* owner, const char* text, const char* caption,
                                                unsigned type);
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

}  // namespace
}  // namespace ff

// The platform's library entry point: nothing to set up or tear down.
extern "C" int __stdcall DllMain(void*, unsigned long, void*) { return 1; }
