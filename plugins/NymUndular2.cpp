/*
 * Describes the second wave-colour plugin, with per-channel amounts, per-channel adds and one fold
 * count.
 */
#include <iterator>

#include "../effects/wave_colour/wave_colour.h"
#include "../framework/plugin_definition.h"

namespace {
// NymUndular2A extends this list with alpha sliders; here the mix entry names index 8, "FX
// Amount", and no alpha-mode parameter.
constexpr ff::ParamDef kParams[] = {
    {0.1444f, "Blend"},
    {0.6444f, "Red"},
    {1.0f, "Green"},
    {0.98f, "Blue"},
    {0.17f, "Red Add 1"},
    {0.1556f, "Green Add 1"},
    {0.2f, "Blue Add 1"},
    {0.15f, "Nr Folds"},
    {1.0f, "FX Amount"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymUndular2",
    "nq17",
    887,
    "Undular color-changes, with waved/looped color arrays - variation 2",
    "NymUndular2 - Version 3.887 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kUndular2Kernel,
    {ff::MixOperator::kPlus, 8, -1},
};
