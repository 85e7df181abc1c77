// The FreeFrame 1.0 host interface as this framework speaks it: the value that
// crosses plugMain, the codes, and the records a host passes by address.
//
// Records that carry a pointer take the natural pointer-width layout, so a
// 64-bit host's view and a 32-bit Windows host's view both come out right.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

namespace ff {

// One argument or answer of plugMain: pointer-sized, read as a 32-bit
// integer, a 32-bit float or an address depending on the code.
union FFMixed {
    uint32_t UIntValue;
    float FloatValue;
    void* PointerValue;
};

inline FFMixed mixedFromUInt(uint32_t v) {
    FFMixed m;
    m.PointerValue = nullptr;  // clear the whole union first
    m.UIntValue = v;
    return m;
}

inline FFMixed mixedFromPointer(const void* p) {
    FFMixed m;
    m.PointerValue = const_cast<void*>(p);
    return m;
}

constexpr uint32_t FF_SUCCESS = 0;
constexpr uint32_t FF_FAIL = 0xFFFFFFFFu;
constexpr uint32_t FF_TYPE_STANDARD = 10;

enum FunctionCode : uint32_t {
    kGetInfo = 0,
    kInitialise = 1,
    kDeInitialise = 2,
    kProcessFrame = 3,
    kGetNumParameters = 4,
    kGetParameterName = 5,
    kGetParameterDefault = 6,
    kGetParameterDisplay = 7,
    kSetParameter = 8,
    kGetParameter = 9,
    kGetPluginCaps = 10,
    kInstantiate = 11,
    kDeInstantiate = 12,
    kGetExtendedInfo = 13,
    kProcessFrameCopy = 14,
    kGetParameterType = 15,
    kProcessFrameMulti = 16,
};

// FreeFrame bit-depth codes of VideoInfoStruct.
constexpr uint32_t kBitDepth16 = 0;
constexpr uint32_t kBitDepth24 = 1;
constexpr uint32_t kBitDepth32 = 2;

struct PluginInfoStruct {
    uint32_t apiMajorVersion;
    uint32_t apiMinorVersion;
    char uniqueId[4];
    char pluginName[16];
    uint32_t pluginType;
};

struct PluginExtendedInfoStruct {
    uint32_t pluginMajorVersion;
    uint32_t pluginMinorVersion;
    const char* description;
    const char* about;
    uint32_t extendedDataSize;
    void* extendedData;
};

struct VideoInfoStruct {
    uint32_t frameWidth;
    uint32_t frameHeight;
    uint32_t bitDepth;
    uint32_t orientation;
};

struct ProcessFrameCopyStruct {
    uint32_t numInputFrames;
    void** ppInputFrames;
    void* pOutputFrame;
};

struct SetParameterStruct {
    uint32_t index;
    FFMixed value;  // the float's bits sit in value.UIntValue
};

static_assert(sizeof(PluginInfoStruct) == 32, "PluginInfoStruct layout");
static_assert(sizeof(VideoInfoStruct) == 16, "VideoInfoStruct layout");
static_assert(sizeof(FFMixed) == sizeof(void*), "FFMixed is pointer-sized");
static_assert(offsetof(SetParameterStruct, value) == sizeof(void*), "SetParameterStruct layout");

// A 32-bit host reads the records with 4-byte pointers at exactly these offsets.
#if FF_TARGET_32BIT
static_assert(sizeof(FFMixed) == 4, "32-bit FFMixed");
static_assert(offsetof(PluginInfoStruct, apiMinorVersion) == 4 && offsetof(PluginInfoStruct, uniqueId) == 8 &&
                  offsetof(PluginInfoStruct, pluginName) == 12 && offsetof(PluginInfoStruct, pluginType) == 28,
              "PluginInfoStruct layout");
static_assert(sizeof(PluginExtendedInfoStruct) == 24 && offsetof(PluginExtendedInfoStruct, pluginMinorVersion) == 4 &&
                  offsetof(PluginExtendedInfoStruct, description) == 8 &&
                  offsetof(PluginExtendedInfoStruct, about) == 12 &&
                  offsetof(PluginExtendedInfoStruct, extendedDataSize) == 16 &&
                  offsetof(PluginExtendedInfoStruct, extendedData) == 20,
              "PluginExtendedInfoStruct layout");
static_assert(offsetof(VideoInfoStruct, frameHeight) == 4 && offsetof(VideoInfoStruct, bitDepth) == 8 &&
                  offsetof(VideoInfoStruct, orientation) == 12,
              "VideoInfoStruct layout");
static_assert(sizeof(ProcessFrameCopyStruct) == 12 && offsetof(ProcessFrameCopyStruct, ppInputFrames) == 4 &&
                  offsetof(ProcessFrameCopyStruct, pOutputFrame) == 8,
              "ProcessFrameCopyStruct layout");
static_assert(sizeof(SetParameterStruct) == 8 && offsetof(SetParameterStruct, value) == 4,
              "SetParameterStruct layout");
#endif

}  // namespace ff
