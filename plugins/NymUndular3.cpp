/*
 * Describes the third wave-colour plugin, with the same slider names as NymUndular1 but its own
 * kernel and a higher "Blend" default.
 */
#include <iterator>

#include "../effects/wave_colour/wave_colour.h"
#include "../framework/plugin_definition.h"

namespace {
// The mix entry names index 8, "FX Amount"; -1 names no alpha-mode parameter.
constexpr ff::ParamDef kParams[] = {
    {0.42f, "Blend"},
    {0.67f, "Red"},
    {0.48f, "Green"},
    {0.67f, "Blue"},
    {0.34f, "Red Inv"},
    {0.81f, "Green Inv"},
    {0.67f, "Blue Inv"},
    {0.3f, "Nr Folds"},
    {1.0f, "FX Amount"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymUndular3",
    "nq11",
    883,
    "Undular color-changes, with waved/looped color arrays - variation 3",
    "NymUndular3 - Version 3.883 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kUndular3Kernel,
    {ff::MixOperator::kPlus, 8, -1},
};
