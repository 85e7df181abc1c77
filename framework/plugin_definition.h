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

// Instance buffers a plug-in asks instantiate to make.
enum BufferFlags : uint32_t {
    kBufferNone = 0,
    kBufferEffectFrame = 1u << 0,    // width x height x bytes per pixel, cleared
    kBufferBrightnessAcc = 1u << 1,  // width x height signed 32-bit, cleared
    kBufferContrastCurve = 1u << 2,  // 256 signed 16-bit entries
};

// Porter-Duff operator for the colour bytes of 4-byte frames.
enum class MixOperator : uint8_t { kNone, kPlus, kAtop };

struct FinalMix {
    MixOperator op4;         // kNone: the kernel writes the output itself
    uint8_t amountParam;     // index of the mix parameter
    int8_t alphaModeParam;   // index of "Alpha Mode", or -1 to always keep the input's alpha
};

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
};

}  // namespace ff

// The one definition of the library being built.
extern const ff::PluginDefinition kPluginDefinition;
