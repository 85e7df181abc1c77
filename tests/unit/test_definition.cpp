// The definition the framework's unit tests are linked with: a plug-in whose
// kernel copies its input, with the plus mix on parameter 1.
#include "framework/plug_object.h"
#include "framework/plugin_definition.h"
#include "test_definition.h"

namespace unittest {
namespace {
ff::MultiFrameList gSeen;
ff::FrameSlot gSeenSlots[2];
}  // namespace

const ff::MultiFrameList& listSeenByKernel() { return gSeen; }
}  // namespace unittest

namespace {

struct CopyKernel {
    static constexpr bool kRowLocal = true;
    struct Tables {
        int unused;
    };
    static void prepare(const ff::PlugObject&, const ff::FrameJob&, Tables&) {}
    static void rows(ff::PlugObject& obj, const Tables&, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        // Keeps a copy of what the instance's list held while the kernel ran.
        if (y0 == 0) {
            unittest::gSeen = *obj.fMulti;
            unittest::gSeenSlots[0] = *obj.fMulti->pInputs[0];
            unittest::gSeenSlots[1] = *obj.fMulti->pOutputs[0];
            unittest::gSeen.pInputs[0] = &unittest::gSeenSlots[0];
            unittest::gSeen.pOutputs[0] = &unittest::gSeenSlots[1];
        }
        const size_t n = size_t(y1 - y0) * job.rowBytes();
        for (size_t i = 0; i < n; ++i) out[i] = job.src[y0 * job.rowBytes() + i];
    }
};

const ff::Kernel kCopyKernel = ff::makeKernel<CopyKernel>();
constexpr ff::ParamDef kParams[] = {{0.4f, "First"}, {1.0f, "FX Amount"}};

}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "UnitTestPlugin", "ut01", 1, "unit test", "unit test", kParams, 2, 3, ff::FF_TYPE_STANDARD,
    ff::kBufferNone, &kCopyKernel, {ff::MixOperator::kPlus, 1, -1},
};
