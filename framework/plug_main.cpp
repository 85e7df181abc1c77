// The one exported entry point: every host call arrives here and is
// dispatched by function code.
#include <cstring>

#include "ff_types.h"
#include "frame_entry.h"
#include "parameters.h"
#include "plug_object.h"
#include "plugin_definition.h"

namespace ff {
namespace {

// Every answer below reads this one constant definition; instances keep their own pointer to it.
const PluginDefinition& def = kPluginDefinition;

constexpr uint32_t kNumCaps = 22;
constexpr uint32_t kCopyOrInPlaceCap = 15;
// Answers for capability indexes 0 to 21; entry 15 is never read, since getPluginCaps takes that
// one from the definition.
constexpr uint32_t kPluginCaps[kNumCaps] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1,
                                           0, 0, 0, 0, 1, 2, 65535, 65535, 65535, 65535};

uint32_t getPluginCaps(uint32_t index) {
    if (index == kCopyOrInPlaceCap) return def.copyOrInPlaceCap;
    // An index past the table, such as 30, answers 0 rather than reading beyond it.
    return index < kNumCaps ? kPluginCaps[index] : 0;
}

// The host gets the float's bit pattern in a 32-bit field, not a converted integer: 1.0f answers
// 0x3F800000.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

FFMixed fail() { return mixedFromUInt(FF_FAIL); }

FFMixed dispatch(uint32_t code, FFMixed input, void* instanceId) {
    PlugObject* obj = static_cast<PlugObject*>(instanceId);
    const uint32_t index = input.UIntValue;
    // Computed for every code, but only meaningful where the input holds a parameter index; codes
    // whose input is a pointer ignore it.
    const bool validIndex = index < def.numParams;
    // Codes that need no instance are answered first, so a null instanceId fails only for the
    // codes after this switch.
    switch (code) {
        case kGetInfo: return mixedFromPointer(&def.info);
        case kInitialise:
        case kDeInitialise: return mixedFromUInt(FF_SUCCESS);
        case kGetNumParameters: return mixedFromUInt(def.numParams);
        case kGetParameterName:
            return validIndex ? mixedFromPointer(def.paramDefs[index].name) : fail();
        case kGetParameterDefault:
            return validIndex ? mixedFromUInt(floatBits(def.paramDefs[index].defaultValue)) : fail();
        case kGetPluginCaps: return mixedFromUInt(getPluginCaps(index));
        case kGetExtendedInfo: return mixedFromPointer(&def.extendedInfo);
        case kGetParameterType: return mixedFromUInt(def.parameterType);
        case kInstantiate: {
            const auto* info = static_cast<const VideoInfoStruct*>(input.PointerValue);
            // A null info pointer, a refused format and a failed allocation all reach the host as
            // FF_FAIL.
            PlugObject* created = info ? instantiate(def, *info) : nullptr;
            return created ? mixedFromPointer(created) : fail();
        }
        default: break;
    }

    // Everything below works on an instance.
    if (!obj) return fail();
    switch (code) {
        case kProcessFrame: return mixedFromUInt(processFrame(*obj, input.PointerValue));
        case kGetParameterDisplay:
            return validIndex ? mixedFromPointer(getParameterDisplay(*obj, index)) : fail();
        case kSetParameter: {
            const auto* set = static_cast<const SetParameterStruct*>(input.PointerValue);
            // The index is checked against numParams rather than kMaxParameters, so slots beyond
            // the definition's parameters are never written.
            if (!set || set->index >= def.numParams) return fail();
            // Stored bit for bit: a host's value reaches the next frame unchanged.
            std::memcpy(&obj->fParams[set->index].value, &set->value.UIntValue, sizeof(float));
            return mixedFromUInt(FF_SUCCESS);
        }
        case kGetParameter: {
            if (!validIndex) return fail();
            uint32_t bits;
            std::memcpy(&bits, &obj->fParams[index].value, sizeof bits);
            return mixedFromUInt(bits);
        }
        // The record is freed here; the host's identifier for it must not be passed again.
        case kDeInstantiate: deInstantiate(obj); return mixedFromUInt(FF_SUCCESS);
        case kProcessFrameCopy: {
            const auto* copy = static_cast<const ProcessFrameCopyStruct*>(input.PointerValue);
            return copy ? mixedFromUInt(processFrameCopy(*obj, *copy)) : fail();
        }
        case kProcessFrameMulti:
            return mixedFromUInt(processFrameMulti(*obj, static_cast<MultiFrameList*>(input.PointerValue)));
        default: return fail();
    }
}

}  // namespace
}  // namespace ff

// FF_CALL gives the stdcall convention Windows hosts call with, and FF_EXPORT makes the symbol
// visible elsewhere.
extern "C" FF_EXPORT ff::FFMixed FF_CALL plugMain(uint32_t functionCode, ff::FFMixed inputValue,
                                                  void* instanceId) {
    return ff::dispatch(functionCode, inputValue, instanceId);
}
