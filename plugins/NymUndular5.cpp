/*
 * Describes the fifth wave-colour plugin, which takes three fold counts beside the per-channel
 * amounts and adds.
 */
#include <iterator>

#include "../effects/wave_colour/wave_colour.h"
#include "../framework/plugin_definition.h"

namespace {
// The add sliders default to 0; "FX Amount" sits at index 10, the parameter the kPlus mix entry
// names, with -1 for no alpha-mode parameter.
constexpr ff::ParamDef kParams[] = {
    {0.2444f, "Blend"},
    {0.4444f, "Red"},
    {0.3222f, "Green"},
    {0.2333f, "Blue"},
    {0.0f, "Red Add"},
    {0.0f, "Green Add"},
    {0.0f, "Blue Add"},
    {0.8222f, "Nr Folds 1"},
    {0.7111f, "Nr Folds 2"},
    {0.2f, "Nr Folds 3"},
    {1.0f, "FX Amount"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymUndular5",
    "nq10",
    907,
    "Undular color-changes, with waved/looped color arrays - variation 5",
    "NymUndular5 - Version 3.907 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kUndular5Kernel,
    {ff::MixOperator::kPlus, 10, -1},
};
