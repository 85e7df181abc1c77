/*
 * Describes the area-shading plugin for the framework: its 24 sliders with their defaults, the
 * kernel that draws the effect frame, the two buffers it asks for, and how that frame is mixed
 * back over the input.
 */
#include <iterator>

#include "../effects/area_shading/area_shader.h"
#include "../framework/plugin_definition.h"

namespace {
// Slider order is the parameter index: the mix entry below points at 23 and 22, so inserting a
// slider ahead of them means moving those numbers too.
constexpr ff::ParamDef kParams[] = {
    {0.4f, "Limit"},          {0.45f, "Area Red"},       {0.5f, "Area Green"},    {0.65f, "Area Blue"},
    {1.0f, "Area Alpha"},     {0.05f, "Border Red"},     {0.11f, "Border Green"}, {0.25f, "Border Blue"},
    {0.25f, "Border Alpha"},  {0.0f, "Border Fade"},     {0.8f, "Contrast"},      {0.25f, "Invert"},
    {0.75f, "Invert Limit"},  {0.3f, "Cut Brightness"},  {0.45f, "Cut Range"},    {0.05f, "Bkgr Red"},
    {0.11f, "Bkgr Green"},    {0.25f, "Bkgr Blue"},      {0.25f, "Bkgr Alpha"},   {0.25f, "Bkgr Input"},
    {0.25f, "Bkgr Colorize"}, {0.45f, "Feedback"},       {0.0f, "Alpha Mode"},    {0.9f, "FX Amount"},
};
}  // namespace

// Of these plugins only this one requests kBufferBrightnessAcc and kBufferContrastCurve; its kAtop
// mix names index 23, "FX Amount", and index 22, "Alpha Mode".
extern const ff::PluginDefinition kPluginDefinition = {
    "NymAreaShader1",
    "nq01",
    914,
    "Input sliced with a one-color hued areas from ranges defined, optional outline around these areas",
    "NymAreaShader1 - Version 3.914 - by the Nym video effects team",
    kParams,
    std::size(kParams),
    1,
    ff::FF_TYPE_STANDARD,
    ff::kBufferBrightnessAcc | ff::kBufferContrastCurve,
    &fx::kAreaShaderKernel,
    {ff::MixOperator::kAtop, 23, 22},
};
