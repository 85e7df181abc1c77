// Palette reduction: each colour byte snapped to a few evenly spaced levels,
// then scaled by a gain that may also invert it.
#include "few_tones.h"

#include "../../framework/plug_object.h"
#include "../pixels/channel_lut.h"

namespace fx {
namespace {

// "Alpha Scale", "Alpha Mul" and "Alpha Mode" would only shape byte 3 of the
// effect frame, which the final mix never takes, so nothing reads them.
enum Param { kRedScale, kGreenScale, kBlueScale, kAlphaScale, kRedMul, kGreenMul, kBlueMul };

struct FewTones {
    static constexpr bool kRowLocal = true;

    struct Tables {
        uint8_t blue[256];
        uint8_t green[256];
        uint8_t red[256];
    };

    static void build(uint8_t* table, float scale, float mul) {
        const int32_t levels = static_cast<int32_t>(static_cast<double>(scale) * 51.0 + 1.0);  // 1..52
        const int32_t step = 65536 / levels;                                                  // in 1/65536 of the range
        const int32_t gain = static_cast<int32_t>((mul - 0.5f) * 1024.0f);                    // 256 is unity
        for (int32_t k = 0; k < 256; ++k) {
            const int32_t q = (k * levels) >> 8;
            const int32_t v = (q * step) >> 8;
            int32_t y = (v * gain) >> 8;
            if (y < 0) y += 255;  // a negative gain counts down from white
            table[k] = static_cast<uint8_t>(y <= 0 ? 0 : (y >= 255 ? 255 : y));
        }
    }

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        build(t.blue, obj.param(kBlueScale), obj.param(kBlueMul));
        build(t.green, obj.param(kGreenScale), obj.param(kGreenMul));
        build(t.red, obj.param(kRedScale), obj.param(kRedMul));
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        applyChannelLuts(t.blue, t.green, t.red, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kFewTonesKernel = ff::makeKernel<FewTones>();

}  // namespace fx
