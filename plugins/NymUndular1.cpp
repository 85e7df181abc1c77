/*
 * Describes the first wave-colour plugin: per-channel amounts, per-channel inversions and a fold
 * count feed its kernel.
 */
#include <iterator>

#include "../effects/wave_colour/wave_colour.h"
#include "../framework/plugin_definition.h"

namespace {
// The same slider list as NymUndular3 apart from the "Blend" default; the mix entry names index 8,
// "FX Amount".
constexpr ff::ParamDef kParams[] = {
    {0.24f, "Blend"},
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
    "NymUndular1",
    "nq14",
    887,
    "Undular color-changes, with waved/looped color arrays - variation 1",
    "NymUndular1 - Version 3.887 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kUndular1Kernel,
    {ff::MixOperator::kPlus, 8, -1},
};
