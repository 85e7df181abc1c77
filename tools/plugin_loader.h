// Loads a plug-in library and talks to it through plugMain, as a host does.
// Shared by the host tool, the tests and the benchmark.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace host {

union FFMixed {
    uint32_t UIntValue;
    float FloatValue;
    void* PointerValue;
};

#if defined(_WIN32)
// FreeFrame 1.0 on Windows: plugMain is __stdcall.
#define HOST_PLUGIN_CALL __stdcall
// File name ending of a plug-in library on this platform.
constexpr const char* kLibrarySuffix = ".dll";
#else
#define HOST_PLUGIN_CALL
constexpr const char* kLibrarySuffix = ".so";
#endif

using PlugMainFn = FFMixed(HOST_PLUGIN_CALL*)(uint32_t, FFMixed, void*);

constexpr uint32_t kFail = 0xFFFFFFFFu;

struct VideoInfo {
    uint32_t width, height, bitDepth, orientation;
};
struct ProcessFrameCopy {
    uint32_t numInputFrames;
    void** ppInputFrames;
    void* pOutputFrame;
};
struct SetParameter {
    uint32_t index;
    FFMixed value;
};
struct PluginInfo {
    uint32_t apiMajor, apiMinor;
    char id[4];
    char name[16];
    uint32_t type;
};
struct ExtendedInfo {
    uint32_t major, minor;
    const char* description;
    const char* about;
    uint32_t extendedDataSize;
    void* extendedData;
};
struct FrameSlot {
    uint32_t format, bytesPerPixel;
    uint8_t* pData;
    uint32_t width, height;
    uint8_t* pData2;
    uint32_t reserved1, reserved2;
};
struct MultiFrameList {
    uint32_t numInputs;
    FrameSlot* pInputs[16];
    uint32_t numOutputs;
    FrameSlot* pOutputs[16];
};

inline FFMixed u32(uint32_t v) {
    FFMixed m;
    m.PointerValue = nullptr;
    m.UIntValue = v;
    return m;
}
inline FFMixed ptr(const void* p) {
    FFMixed m;
    m.PointerValue = const_cast<void*>(p);
    return m;
}
inline uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
inline float floatOf(uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

class PluginLibrary {
public:
    PluginLibrary() = default;
    explicit PluginLibrary(const std::string& path) { open(path); }
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool open(const std::string& path);
    bool loaded() const { return plugMain_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    FFMixed call(uint32_t code, FFMixed input, void* instance = nullptr) const {
        return plugMain_(code, input, instance);
    }
    uint32_t callU(uint32_t code, uint32_t input, void* instance = nullptr) const {
        return call(code, u32(input), instance).UIntValue;
    }
    uint32_t callP(uint32_t code, const void* input, void* instance = nullptr) const {
        return call(code, ptr(input), instance).UIntValue;
    }

    const PluginInfo* info() const { return static_cast<const PluginInfo*>(call(0, u32(0)).PointerValue); }
    const ExtendedInfo* extendedInfo() const {
        return static_cast<const ExtendedInfo*>(call(13, u32(0)).PointerValue);
    }
    std::string name() const;
    uint32_t numParameters() const { return callU(4, 0); }
    std::string parameterName(uint32_t i) const;
    float parameterDefault(uint32_t i) const { return floatOf(callU(6, i)); }
    uint32_t caps(uint32_t i) const { return callU(10, i); }

    // Instances: null when refused.
    void* instantiate(uint32_t width, uint32_t height, uint32_t bitDepth) const;
    uint32_t deInstantiate(void* inst) const { return call(12, u32(0), inst).UIntValue; }
    uint32_t setParameter(void* inst, uint32_t index, float value) const;
    float getParameter(void* inst, uint32_t index) const { return floatOf(call(9, u32(index), inst).UIntValue); }
    std::string parameterDisplay(void* inst, uint32_t index) const;
    uint32_t processFrame(void* inst, void* frame) const { return call(3, ptr(frame), inst).UIntValue; }
    uint32_t processFrameCopy(void* inst, const void* input, void* output) const;
    uint32_t processFrameMulti(void* inst, MultiFrameList* list) const { return call(16, ptr(list), inst).UIntValue; }

private:
    void* handle_ = nullptr;
    PlugMainFn plugMain_ = nullptr;
    std::string path_;
    std::string error_;
};

#if defined(_WIN32)
// Called with the module handle of every library opened after it is set, before
// its plugMain is looked up; lets a test harness see the library's imports.
void setLibraryOpenedHook(void (*hook)(void* module));
#endif

// Whether the library at `path` is mapped into this process right now.
bool isLoaded(const std::string& path);

// Every plug-in library in a folder, sorted by name.
std::vector<std::string> pluginPaths(const std::string& dir);

// A repeatable test picture: gradients and a pattern that touch every byte value.
std::vector<uint8_t> testFrame(uint32_t width, uint32_t height, uint32_t bytesPerPixel, uint32_t seed = 1);

}  // namespace host
