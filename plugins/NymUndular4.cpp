/*
 * Describes the fourth wave-colour plugin, which takes two fold counts beside the per-channel
 * amounts and adds.
 */
#include <iterator>

#include "../effects/wave_colour/wave_colour.h"
#include "../framework/plugin_definition.h"

namespace {
// The second fold count pushes "FX Amount" to index 9, which is the parameter the kPlus mix entry
// names.
constexpr ff::ParamDef kParams[] = {
    {0.6f, "Blend"},
    {0.7f, "Red"},
    {0.5f, "Green"},
    {0.55f, "Blue"},
    {0.33f, "Red Add"},
    {0.7f, "Green Add"},
    {0.76f, "Blue Add"},
    {0.3f, "Nr Folds 1"},
    {0.02f, "Nr Folds 2"},
    {1.0f, "FX Amount"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymUndular4",
    "nq12",
    881,
    "Undular color-changes, with waved/looped color arrays - variation 4",
    "NymUndular4 - Version 3.881 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kUndular4Kernel,
    {ff::MixOperator::kPlus, 9, -1},
};
