/*
 * Describes the sine-exchange plugin, which shares its description text with NymTintSwap2 but runs
 * a different kernel.
 */
#include <iterator>

#include "../effects/colour_exchange/sine_exchange.h"
#include "../framework/plugin_definition.h"

namespace {
// "Chop" and "Alpha Mode" default to 0; the mix entry names 7, "FX Amount", and 6, "Alpha Mode".
constexpr ff::ParamDef kParams[] = {
    {0.2f, "Red Scale"}, {0.2f, "Green Scale"}, {0.2f, "Blue Scale"}, {0.2f, "Mix"},
    {0.3f, "Contrast"},  {0.0f, "Chop"},        {0.0f, "Alpha Mode"}, {1.0f, "FX Amount"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymTintSwap1",
    "nq03",
    903,
    "Attempt to exchange a color(range) but ended in a more experimental thing",
    "NymTintSwap1 - Version 3.903 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_FAIL,
    ff::kBufferNone,
    &fx::kSineExchangeKernel,
    {ff::MixOperator::kPlus, 7, 6},
};
