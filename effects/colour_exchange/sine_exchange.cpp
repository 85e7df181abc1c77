// Sine-shaped colour exchange: one table per colour channel pulls its levels
// toward a centre level and applies a gain, then the tables recolour the frame.
#include "sine_exchange.h"

#include <cstdlib>

#include "../../framework/exact_math.h"
#include "../../framework/plug_object.h"
#include "../pixels/channel_lut.h"

namespace fx {
namespace {

enum Param { kRedScale, kGreenScale, kBlueScale, kMix, kContrast, kChop };

// pi / 256 as a double.
constexpr double kHalfTurnStep = 0.01227184630308513;

}  // namespace

void buildSineExchangeLut(int32_t centre, int32_t gain, int32_t offset, double pull, bool wrap, uint8_t* table) {
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t d = std::abs(i - centre);
        // sin((256 - d) pi/256) is sin(d pi/256); written this way it comes out
        // a hair above zero at d = 0 and truncates to no pull.
        const int32_t p = int32_t(ff::exactSin((256.0 - d) * kHalfTurnStep) * pull);
        const int32_t x = i + ((p * (centre - i)) >> 8);
        const int32_t v = ((gain * x - 128 * gain) >> 8) + offset;
        table[i] = wrap ? uint8_t(v) : uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

namespace {

struct SineExchange {
    static constexpr bool kRowLocal = true;

    struct Tables {
        uint8_t lut[3][256];  // by byte: blue, green, red
    };

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        const int32_t gain = int32_t((4.0f * obj.param(kContrast) + 1.0f) * 256.0f);
        const int32_t offset = (128 * gain) >> 8;
        const double pull = 256.0 * double(obj.param(kMix));
        const bool wrap = obj.param(kChop) > 0.5f;
        const Param scales[3] = {kBlueScale, kGreenScale, kRedScale};
        for (int j = 0; j < 3; ++j) {
            const int32_t centre = int32_t(double(obj.param(scales[j])) * 255.0);
            buildSineExchangeLut(centre, gain, offset, pull, wrap, t.lut[j]);
        }
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        applyChannelLuts(t.lut[0], t.lut[1], t.lut[2], job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kSineExchangeKernel = ff::makeKernel<SineExchange>();

}  // namespace fx
