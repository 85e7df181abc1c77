#include <iterator>

#include "../effects/tone/few_tones.h"
#include "../framework/plugin_definition.h"

namespace {
constexpr ff::ParamDef kParams[] = {
    {0.2f, "Red Scale"},  {0.2f, "Green Scale"}, {0.2f, "Blue Scale"}, {1.0f, "Alpha Scale"}, {0.75f, "Red Mul"},
    {0.75f, "Green Mul"}, {0.75f, "Blue Mul"},   {1.0f, "Alpha Mul"},  {0.75f, "Alpha Mode"}, {0.9f, "FX Amount"},
};
}  // namespace

// "Alpha Mode" here shapes only the effect frame's alpha, never the mix: the
// output always keeps the input's alpha.
extern const ff::PluginDefinition kPluginDefinition = {
    "NymFewTones1",
    "nq18",
    961,
    "Reduces input's amount of different colors, smaller palette",
    "NymFewTones1 - Version 3.961 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kFewTonesKernel,
    {ff::MixOperator::kPlus, 9, -1},
};
