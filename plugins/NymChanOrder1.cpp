/*
 * Describes the channel-order plugin: three sliders feed the kernel that swaps the input's colour
 * channels, and the mix operator is kNone.
 */
#include "../effects/tone/chan_order.h"
#include "../framework/plugin_definition.h"

#include <iterator>

namespace {
// "Blend" sits at index 2, while the kNone mix entry below names index 0.
constexpr ff::ParamDef kParams[] = {
    {0.73f, "Order"},
    {0.86f, "Order Blend"},
    {1.0f, "Blend"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymChanOrder1",
    "nq22",
    874,
    "Switch/exchange the input's color channels",
    "NymChanOrder1 - Version 3.874 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kChanOrderKernel,
    {ff::MixOperator::kNone, 0, -1},
};
