// What one plug-in is: a constant record naming its identity, parameters,
// buffers, kernel and final mix. Each library holds exactly one, under the
// name kPluginDefinition, and the framework reads it and nothing else.
#pragma once

#include <cstdint>

#include "ff_types.h"
#include "kernel.h"

namespace ff {

constexpr uint32_t kMaxParameters = 24;

struct ParamDef {
    float defaultValue;
    char name[16];
};

// Instance buffers a kernel asks instantiate to make. Where the kernel's
// result goes follows from the kernel and the final mix, so the framework
// makes that buffer itself.
enum BufferFlags : uint32_t {
    kBufferNone = 0,
    kBufferBrightnessAcc = 1u << 0,  // width x height signed 32-bit, cleared
    kBufferContrastCurve = 1u << 1,  // 256 signed 16-bit entries
};

// Porter-Duff operator for the colour bytes of 4-byte frames.
enum class MixOperator : uint8_t { kNone, kPlus, kAtop };

struct FinalMix {
    MixOperator op4;         // kNone: the kernel writes the output itself
    uint8_t amountParam;     // index of the mix parameter
    int8_t alphaModeParam;   // index of "Alpha Mode", or -1 to always keep the input's alpha
};

// The identity record a host reads with code 0: NUL-padded name, and a
// 16-character name fills the field with no NUL.
constexpr PluginInfoStruct makeInfoRecord(const char (&name)[17], const char (&uniqueId)[5]) {
    PluginInfoStruct info{1, 0, {}, {}, 0};
    for (int i = 0; i < 4; ++i) info.uniqueId[i] = uniqueId[i];
    for (int i = 0; i < 16 && name[i] != '\0'; ++i) info.pluginName[i] = name[i];
    return info;
}

struct PluginDefinition {
    char name[17];
    char uniqueId[5];
    uint32_t minorVersion;
    const char* description;
    const char* about;
    const ParamDef* paramDefs;
    uint32_t numParams;
    uint32_t copyOrInPlaceCap;  // capability 15
    uint32_t parameterType;     // answer of code 15
    uint32_t buffers;           // BufferFlags
    const Kernel* kernel;
    FinalMix mix;

    // The records of codes 0 and 13, built from the fields above as part of
    // the same constant: complete before the library is loaded, shared by
    // every thread and never written, so no caller can see one half-made.
    PluginInfoStruct info = makeInfoRecord(name, uniqueId);
    PluginExtendedInfoStruct extendedInfo = {3, minorVersion, description, about, 0, nullptr};
};

}  // namespace ff

// The one definition of the library being built.
extern const ff::PluginDefinition kPluginDefinition;
