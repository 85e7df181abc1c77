/*
 * Describes the alpha variant of the second wave-colour plugin: alpha gets its own amount and add,
 * switched on by "Enable Alpha".
 */
#include <iterator>

#include "../effects/wave_colour/wave_colour.h"
#include "../framework/plugin_definition.h"

namespace {
// The unnamed slider at index 12 brings the count to 13; the mix entry names index 11, "FX
// Amount", which must stay ahead of it.
constexpr ff::ParamDef kParams[] = {
    {0.1444f, "Blend"},
    {0.6444f, "Red"},
    {1.0f, "Green"},
    {0.98f, "Blue"},
    {0.98f, "Alpha"},
    {0.17f, "Red Add 1"},
    {0.1556f, "Green Add 1"},
    {0.2f, "Blue Add 1"},
    {0.2f, "Alpha Add 1"},
    {0.15f, "Nr Folds"},
    {0.0f, "Enable Alpha"},
    {1.0f, "FX Amount"},
    {0.0f, ""},  // listed after the mix amount for hosts; nothing reads it
};
}  // namespace

// As in the other plugins, the number 874 matches the version in the about text.
extern const ff::PluginDefinition kPluginDefinition = {
    "NymUndular2A",
    "nq15",
    874,
    "Undular color-changes, with waved/looped color arrays - variation 2",
    "NymUndular2A - Version 3.874 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kUndular2AKernel,
    {ff::MixOperator::kPlus, 11, -1},
};
