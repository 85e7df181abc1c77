#include <iterator>

#include "../effects/tone/grey_fading.h"
#include "../framework/plugin_definition.h"

namespace {
constexpr ff::ParamDef kParams[] = {
    {0.1f, "Saturation"},
    {0.5f, "Mode"},
};
}  // namespace

// Every byte of the result is written each frame, so it goes straight to
// output slot 0 with no effect frame between.
extern const ff::PluginDefinition kPluginDefinition = {
    "NymGreyFading1",
    "nq20",
    888,
    "Control/fade input from colored to gray-scale, desaturate",
    "NymGreyFading1 - Version 3.888 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kGreyFadingKernel,
    {ff::MixOperator::kNone, 0, -1},
};
