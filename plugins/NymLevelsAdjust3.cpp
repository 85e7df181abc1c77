/*
 * Describes the per-channel brightness and contrast plugin: red, green and blue each get their own
 * contrast, multiply and add slider.
 */
#include <iterator>

#include "../effects/tone/levels_adjust3.h"
#include "../framework/plugin_definition.h"

namespace {
// Sliders are grouped by kind, red, green, blue within each group, so "FX Amount" lands at index
// 9, the one the kPlus mix names.
constexpr ff::ParamDef kParams[] = {
    {0.75f, "Red Contrast"}, {0.68f, "Green Contrast"}, {0.6f, "Blue Contrast"},
    {0.55f, "Red Mul"},      {0.45f, "Green Mul"},      {0.35f, "Blue Mul"},
    {0.48f, "Red Add"},      {0.38f, "Green Add"},      {0.23f, "Blue Add"},
    {1.0f, "FX Amount"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymLevelsAdjust3",
    "nq08",
    903,
    "Brightness & contrast adjustment of input",
    "NymLevelsAdjust3 - Per-Channel Edition - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kLevelsAdjust3Kernel,
    {ff::MixOperator::kPlus, 9, -1},
};
