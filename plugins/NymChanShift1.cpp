/*
 * Describes the channel-shift plugin, whose kernel moves the red, green and blue planes by their
 * own X and Y offsets and then combines them.
 */
#include <iterator>

#include "../effects/tone/chan_shift.h"
#include "../framework/plugin_definition.h"

namespace {
// Offsets come as X,Y pairs per channel, red first; index 6, "Blend", is the parameter the kPlus
// mix entry names.
constexpr ff::ParamDef kParams[] = {
    {0.52f, "Offset Red X"},   {0.52f, "Offset Red Y"}, {0.52f, "Offset Green X"}, {0.52f, "Offset Green Y"},
    {0.52f, "Offset Blue X"}, {0.52f, "Offset Blue Y"}, {1.0f, "Blend"},
};
}  // namespace

extern const ff::PluginDefinition kPluginDefinition = {
    "NymChanShift1",
    "nq19",
    877,
    "Offset the input in 3 different outputs, R G B separate, mixed in the end",
    "NymChanShift1 - Version 3.877 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_FAIL,
    ff::kBufferNone,
    &fx::kChanShiftKernel,
    {ff::MixOperator::kPlus, 6, -1},
};
