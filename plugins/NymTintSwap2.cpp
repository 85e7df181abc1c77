/*
 * Describes the colour-key plugin: a key colour with per-channel thresholds, plus an invert stage
 * with its own source, destination and threshold sliders.
 */
#include <iterator>

#include "../effects/colour_exchange/colour_key.h"
#include "../framework/plugin_definition.h"

namespace {
// Colour and threshold sliders each run red, green, blue, alpha; the last two, "Alpha Mode" at 13
// and "FX Amount" at 14, are the indices the mix entry names.
constexpr ff::ParamDef kParams[] = {
    {0.0f, "Saturation"},      {0.78f, "Red Col"},         {0.76f, "Green Col"},       {0.25f, "Blue Col"},
    {0.9f, "Alpha Col"},       {0.85f, "Red Threshold"},   {0.86f, "Green Threshold"}, {0.86f, "Blue Threshold"},
    {0.31f, "Alpha Threshold"}, {0.99f, "Invert"},         {0.22f, "Inv Src"},         {0.8f, "Inv Dest"},
    {0.21f, "Inv Threshold"},  {1.0f, "Alpha Mode"},       {1.0f, "FX Amount"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymTintSwap2",
    "nq02",
    896,
    "Attempt to exchange a color(range) but ended in a more experimental thing",
    "NymTintSwap2 - Version 3.896 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_FAIL,
    ff::kBufferNone,
    &fx::kColourKeyKernel,
    {ff::MixOperator::kPlus, 14, 13},
};
