// Brightness and contrast with one curve per colour byte and a shared gain
// and offset, the three curves interleaved in one table.
#include "levels_adjust2.h"

#include "../../framework/plug_object.h"
#include "contrast_lut.h"

namespace fx {
namespace {

enum Param { kRedContrast, kGreenContrast, kBlueContrast, kBrightMul, kBrightAdd };

struct LevelsAdjust2 {
    static constexpr bool kRowLocal = true;

    struct Tables {
        // Entry v of colour byte k at lut[4 * v + k]: one index rule for all three.
        uint8_t lut[256 * 4];
    };

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        const int32_t g = contrastGain(obj.param(kBrightMul));
        const int32_t o = contrastOffset(obj.param(kBrightAdd));
        const ContrastSettings settings[3] = {
            {obj.param(kBlueContrast), g, o},
            {obj.param(kGreenContrast), g, o},
            {obj.param(kRedContrast), g, o},
        };
        uint8_t* const dest[3] = {t.lut + 0, t.lut + 1, t.lut + 2};
        buildContrastLut(settings, dest, 4);
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        const uint32_t s = job.bpp;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + size_t(y) * job.rowBytes();
            uint8_t* q = out + size_t(y - y0) * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += s, q += s) {
                const uint8_t b = in[0], g = in[1], r = in[2];
                if (s == 4) q[3] = in[3];
                q[0] = t.lut[4 * b + 0];
                q[1] = t.lut[4 * g + 1];
                q[2] = t.lut[4 * r + 2];
            }
        }
    }
};

}  // namespace

const ff::Kernel kLevelsAdjust2Kernel = ff::makeKernel<LevelsAdjust2>();

}  // namespace fx
