// The parameter model: the static table of a plug-in and the values of an instance.
#pragma once

#include <cstdint>

#include "plug_object.h"

namespace ff {

// Forces every value into [0,1]; a NaN becomes 0.
void clampParameters(PlugObject& obj);
// Rewrites the display text of parameter i and answers it.
const char* getParameterDisplay(PlugObject& obj, uint32_t i);

}  // namespace ff
