// Windows test runs: the plug-ins' message boxes, seen from inside the test
// program. Every MessageBoxA call that a plug-in DLL (or the framework linked
// into a test program) makes through its import of user32 arrives here with
// the real arguments and is written to standard error as the line the
// plug-ins write on other platforms, so one test checks both builds. A box
// with an owner window or other buttons than OK shows them in the line.
// Under Wine without a display the real call would return at once unseen.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plugin_loader.h"

namespace {

int __stdcall recordMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (owner == nullptr && type == MB_OK) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
    } else {
        std::fprintf(stderr, "%s: %s [owner %p, type %#x]\n", caption, text, static_cast<void*>(owner),
                     unsigned(type));
    }
    std::fflush(stderr);
    return IDOK;
}

// Points the module's import of user32's MessageBoxA at recordMessageBox.
void bindMessageBox(void* module) {
    auto* base = static_cast<uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return;
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), "user32.dll") != 0) continue;
        if (imp->OriginalFirstThunk == 0) continue;  // no name table to read
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "MessageBoxA") != 0) continue;
            DWORD old = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&recordMessageBox);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        }
    }
}

const bool kBound = [] {
    host::setLibraryOpenedHook(&bindMessageBox);
    bindMessageBox(GetModuleHandleA(nullptr));
    return true;
}();

}  // namespace
