/*
 * Describes the first brightness and contrast plugin: one contrast slider and one brightness
 * multiply and add apply to all channels alike.
 */
#include <iterator>

#include "../effects/tone/levels_adjust1.h"
#include "../framework/plugin_definition.h"

namespace {
constexpr ff::ParamDef kParams[] = {
    {0.66f, "Contrast"},
    {0.33f, "Bright Mul"},
    {0.5f, "Bright Add"},
    {1.0f, "FX Amount"},
};
}  // namespace

// The kPlus mix names index 3, "FX Amount"; -1 names no alpha-mode parameter.
extern const ff::PluginDefinition kPluginDefinition = {
    "NymLevelsAdjust1",
    "nq16",
    907,
    "Brightness & contrast adjustment of input",
    "NymLevelsAdjust1 - Version 3.907 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kLevelsAdjust1Kernel,
    {ff::MixOperator::kPlus, 3, -1},
};
