#include "contrast_lut.h"

#include <cstdint>
#include <limits>

#include "../../framework/exact_math.h"

namespace fx {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Truncates toward zero into the 32-bit range; only a negative slope (the
// angle past pi/2 at contrasts near 0) takes a bound out of it.
int32_t truncClamped(double x) {
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

}  // namespace

int32_t contrastGain(float mul) { return static_cast<int32_t>(static_cast<double>(mul) * 1024.0); }

int32_t contrastOffset(float add) { return static_cast<int32_t>(static_cast<double>(add - 0.5f) * 512.0); }

ContrastCurve::ContrastCurve(float contrast, int32_t gain, int32_t offset) : gain_(gain), offset_(offset) {
    // The angle is rounded to float before its float tangent: near contrast 0
    // it lands just past pi/2 and the slope turns hugely negative.
    const float theta = static_cast<float>(static_cast<double>(1.0f - contrast) * kHalfPi);
    t_ = static_cast<double>(ff::exactTanf(theta));
    hi_ = truncClamped(128.0 + 128.0 * t_);
    lo_ = truncClamped(128.0 - 128.0 * t_);
}

int32_t ContrastCurve::at(int32_t v) const {
    int32_t c;
    if (v >= hi_) {
        c = 255;
    } else if (v <= lo_) {
        c = 0;
    } else {
        // Reached only with t > 0: at t = 0 the middle range is empty.
        c = static_cast<int32_t>(static_cast<double>(v - 128) / t_) + 128;
    }
    const int32_t e = ((c * gain_) >> 8) + offset_;
    return e >= 255 ? 255 : (e < 0 ? 0 : e);
}

}  // namespace fx
