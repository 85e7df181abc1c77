// Brightness and contrast: one tangent curve, with gain and offset, for all
// three colour bytes.
#include "levels_adjust1.h"

#include "../../framework/plug_object.h"
#include "contrast_lut.h"

namespace fx {
namespace {

enum Param { kContrast, kBrightMul, kBrightAdd };

struct LevelsAdjust1 {
    static constexpr bool kRowLocal = true;

    struct Tables {
        uint8_t lut[256];
    };

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        const ContrastSettings settings[1] = {
            {obj.param(kContrast), contrastGain(obj.param(kBrightMul)), contrastOffset(obj.param(kBrightAdd))}};
        uint8_t* const dest[1] = {t.lut};
        buildContrastLut(settings, dest, 1);
    }

    // Byte 3 of the effect frame never reaches the output, so it is left alone.
    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1) {
        const uint32_t s = job.bpp;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + y * job.rowBytes();
            uint8_t* out = job.out + y * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += s, out += s) {
                out[0] = t.lut[in[0]];
                out[1] = t.lut[in[1]];
                out[2] = t.lut[in[2]];
            }
        }
    }
};

}  // namespace

const ff::Kernel kLevelsAdjust1Kernel = ff::makeKernel<LevelsAdjust1>();

}  // namespace fx
