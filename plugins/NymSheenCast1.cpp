/*
 * Describes the sheen-cast plugin: a per-channel add slider for each colour and one colour
 * multiply feed its kernel.
 */
#include <iterator>

#include "../effects/tone/sheen_cast.h"
#include "../framework/plugin_definition.h"

namespace {
constexpr ff::ParamDef kParams[] = {
    {0.14f, "Red Add"}, {0.14f, "Green Add"}, {0.14f, "Blue Add"}, {0.0f, "Color Mul"}, {1.0f, "FX Amount"},
};
}  // namespace

// The kPlus mix names index 4, "FX Amount"; -1 names no alpha-mode parameter.
extern const ff::PluginDefinition kPluginDefinition = {
    "NymSheenCast1",
    "nq13",
    885,
    "Makes color seem more metallic, experimental",
    "NymSheenCast1 - Version 3.885 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    3,
    ff::FF_TYPE_STANDARD,
    ff::kBufferNone,
    &fx::kSheenCastKernel,
    {ff::MixOperator::kPlus, 4, -1},
};
