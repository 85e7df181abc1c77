// The tangent contrast curve that the three brightness-and-contrast plug-ins
// share: a line of slope 1/t through (128, 128), cut off to 0 and 255, then an
// integer gain (256 = unity) and offset, clamped to a byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fx {

// Gain from a "Mul" parameter: 256 at 0.25, 1024 at 1.
int32_t contrastGain(float mul);
// Offset from an "Add" parameter: 0 at 0.5, -256..256 over the range.
int32_t contrastOffset(float add);

// One curve, ready to be evaluated at any level.
class ContrastCurve {
public:
    ContrastCurve() = default;
    ContrastCurve(float contrast, int32_t gain, int32_t offset);
    // The table entry of level v (0..255), 0..255.
    int32_t at(int32_t v) const;

private:
    double t_ = 1.0;  // slope divisor; 0 at contrast 1, negative when the angle passes pi/2
    int32_t hi_ = 256, lo_ = 0;
    int32_t gain_ = 256, offset_ = 0;
};

struct ContrastSettings {
    float contrast;
    int32_t gain;
    int32_t offset;
};

// Fills N tables of 256 entries, one per setting. The curves are set up
// once, so each tangent is evaluated once per table, never per entry.
template <size_t N>
void buildContrastLut(const ContrastSettings (&settings)[N], uint8_t* const (&dest)[N]) {
    ContrastCurve curve[N];
    for (size_t k = 0; k < N; ++k) curve[k] = ContrastCurve(settings[k].contrast, settings[k].gain, settings[k].offset);
    for (int32_t v = 0; v < 256; ++v)
        for (size_t k = 0; k < N; ++k) dest[k][v] = uint8_t(curve[k].at(v));
}

}  // namespace fx
