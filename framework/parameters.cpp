#include "parameters.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ff {

void clampParameters(PlugObject& obj) {
    for (uint32_t i = 0; i < obj.def->numParams; ++i) {
        float v = obj.fParams[i].value;
        if (v > 1.0f) v = 1.0f;
        if (v < 0.0f) v = 0.0f;
        // A NaN passes both comparisons; kernels index tables with these values.
        if (std::isnan(v)) v = 0.0f;
        obj.fParams[i].value = v;
    }
}

const char* getParameterDisplay(PlugObject& obj, uint32_t i) {
    char* display = obj.fParams[i].display;
    std::memset(display, ' ', sizeof obj.fParams[i].display);
    // snprintf stops at the field's end, so an unclamped huge value is cut
    // short rather than written past the 16 bytes.
    std::snprintf(display, sizeof obj.fParams[i].display, "%f", double(obj.fParams[i].value));
    return display;
}

}  // namespace ff
