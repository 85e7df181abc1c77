/*
 * Describes the second brightness and contrast plugin: contrast is set per channel, while
 * brightness keeps one multiply and one add for all three.
 */
#include <iterator>

#include "../effects/tone/levels_adjust2.h"
#include "../framework/plugin_definition.h"

namespace {
constexpr ff::ParamDef kParams[] = {
    {0.75f, "Red Contrast"}, {0.68f, "Green Contrast"}, {0.6f, "Blue Contrast"},
    {0.33f, "Bright Mul"},   {0.5f, "Bright Add"},      {1.0f, "FX Amount"},
};
}  // namespace

// The kPlus mix names index 5, "FX Amount"; -1 names no alpha-mode parameter.
extern const ff::PluginDefinition kPluginDefinition = {
    "NymLevelsAdjust2",
    "nq04",
    910,
    "Brightness & contrast adjustment of input",
    "NymLevelsAdjust2 - Version 3.910 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kLevelsAdjust2Kernel,
    {ff::MixOperator::kPlus, 5, -1},
};
