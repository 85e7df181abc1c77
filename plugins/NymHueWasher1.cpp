/*
 * Describes the hue-washer plugin, whose kernel tints the input with one hue set by the red, green
 * and blue sliders.
 */
#include <iterator>

#include "../effects/tone/hue_washer.h"
#include "../framework/plugin_definition.h"

namespace {
// With the mix set to kNone, "Blend" at index 3 is not named by the mix entry.
constexpr ff::ParamDef kParams[] = {
    {0.8f, "Red"},
    {0.7f, "Green"},
    {0.3f, "Blue"},
    {0.0f, "Blend"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymHueWasher1",
    "nq21",
    878,
    "Tints the input with a certain hue",
    "NymHueWasher1 - Version 3.878 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kHueWasherKernel,
    {ff::MixOperator::kNone, 0, -1},
};
