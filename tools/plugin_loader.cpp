/*
 * Platform half of the plug-in loader: opening a library with LoadLibraryA or dlopen and finding
 * its plugMain, the plugMain calls that need a struct or a string built around them, folder
 * listing and the test picture. Every plug-in call here goes through plugMain with a function
 * code, an FFMixed argument and an instance pointer. open must have succeeded before any other
 * method, since call invokes plugMain_ directly. On Windows the opened-library hook runs between
 * loading and the plugMain lookup.
 */
#include "plugin_loader.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <filesystem>

namespace host {

#if defined(_WIN32)

namespace {
// One hook for every PluginLibrary; null means open calls none.
void (*gLibraryOpenedHook)(void*) = nullptr;
}

void setLibraryOpenedHook(void (*hook)(void* module)) { gLibraryOpenedHook = hook; }

PluginLibrary::~PluginLibrary() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool PluginLibrary::open(const std::string& path) {
    path_ = path;
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        error_ = "LoadLibrary failed for " + path + " with error " + std::to_string(GetLastError());
        return false;
    }
    // Kept even when plugMain is missing, so the destructor still frees the library.
    handle_ = module;
    // Runs before GetProcAddress and before any plugMain call, so a harness can rewrite imports
    // first.
    if (gLibraryOpenedHook) gLibraryOpenedHook(module);
    plugMain_ = reinterpret_cast<PlugMainFn>(reinterpret_cast<void*>(GetProcAddress(module, "plugMain")));
    if (!plugMain_) error_ = "no plugMain in " + path;
    return plugMain_ != nullptr;
}

bool isLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

#else

PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}

bool PluginLibrary::open(const std::string& path) {
    path_ = path;
    // RTLD_NOW makes unresolved symbols fail here with dlerror's text instead of at a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = dlerror();
        return false;
    }
    plugMain_ = reinterpret_cast<PlugMainFn>(dlsym(handle_, "plugMain"));
    if (!plugMain_) error_ = "no plugMain in " + path;
    return plugMain_ != nullptr;
}

bool isLoaded(const std::string& path) {
    // RTLD_NOLOAD only returns a handle if the library is already mapped; that handle adds a
    // reference, so it is closed at once.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

#endif

std::string PluginLibrary::name() const {
    const PluginInfo* i = info();
    // The 16-char name need not be terminated; strnlen stops at 16, so a full-length name is kept
    // whole.
    return std::string(i->name, strnlen(i->name, sizeof i->name));
}

std::string PluginLibrary::parameterName(uint32_t i) const {
    const FFMixed r = call(5, u32(i));
    // The failure code is only checked when pointers are 4 bytes, where UIntValue spans the whole
    // pointer.
    if (r.UIntValue == kFail && sizeof(void*) == 4) return {};
    const char* p = static_cast<const char*>(r.PointerValue);
    return std::string(p, strnlen(p, 16));
}

void* PluginLibrary::instantiate(uint32_t width, uint32_t height, uint32_t bitDepth) const {
    VideoInfo vi{width, height, bitDepth, 0};
    const FFMixed r = call(11, ptr(&vi));
    if (r.UIntValue == kFail) return nullptr;
    return r.PointerValue;
}

uint32_t PluginLibrary::setParameter(void* inst, uint32_t index, float value) const {
    // The float's bits travel unchanged, e.g. 0.5f is sent as 0x3F000000.
    SetParameter sp{index, u32(bitsOf(value))};
    return call(8, ptr(&sp), inst).UIntValue;
}

std::string PluginLibrary::parameterDisplay(void* inst, uint32_t index) const {
    const char* p = static_cast<const char*>(call(7, u32(index), inst).PointerValue);
    return std::string(p, strnlen(p, 16));
}

uint32_t PluginLibrary::processFrameCopy(void* inst, const void* input, void* output) const {
    // A one-input list built on the stack, valid only during the call.
    void* inputs[1] = {const_cast<void*>(input)};
    ProcessFrameCopy pfc{1, inputs, output};
    return call(14, ptr(&pfc), inst).UIntValue;
}

std::vector<std::string> pluginPaths(const std::string& dir) {
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() == kLibrarySuffix) paths.push_back(e.path().string());
    }
    // Sorted so runs and output come in a repeatable order whatever the directory order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<uint8_t> testFrame(uint32_t width, uint32_t height, uint32_t bpp, uint32_t seed) {
    std::vector<uint8_t> f(size_t(width) * height * bpp);
    // The same seed always gives the same frame; the state takes one step per pixel in row order,
    // and noise is its top byte.
    uint32_t state = seed * 2654435761u + 1;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &f[(size_t(y) * width + x) * bpp];
            state = state * 1664525u + 1013904223u;
            const uint8_t noise = uint8_t(state >> 24);
            // Horizontal gradient from 0 to 255, e.g. x=32 of width 64 gives 32*255/63 = 129; the
            // divisor is clamped to 1 for a one-pixel width.
            p[0] = uint8_t(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = uint8_t(y * 255 / (height > 1 ? height - 1 : 1));
            // Noise where x+y is a multiple of 7, else the low byte of x^y, e.g. x=3, y=5 gives 6.
            p[2] = uint8_t((x + y) % 7 == 0 ? noise : uint8_t(x ^ y));
            if (bpp == 4) p[3] = uint8_t(noise ^ 0x5A);
        }
    }
    return f;
}

}  // namespace host
