// Brightness and contrast with its own curve, gain and offset per colour byte.
#include "levels_adjust3.h"

#include "../../framework/plug_object.h"
#include "contrast_lut.h"

namespace fx {
namespace {

enum Param { kRedContrast, kGreenContrast, kBlueContrast, kRedMul, kGreenMul, kBlueMul, kRedAdd, kGreenAdd, kBlueAdd };

struct LevelsAdjust3 {
    static constexpr bool kRowLocal = true;

    struct Tables {
        int32_t red[256];
        int32_t green[256];
        int32_t blue[256];
    };

    static ContrastSettings channel(const ff::PlugObject& obj, Param contrast, Param mul, Param add) {
        return {obj.param(contrast), contrastGain(obj.param(mul)), contrastOffset(obj.param(add))};
    }

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        const ContrastSettings settings[3] = {
            channel(obj, kRedContrast, kRedMul, kRedAdd),
            channel(obj, kGreenContrast, kGreenMul, kGreenAdd),
            channel(obj, kBlueContrast, kBlueMul, kBlueAdd),
        };
        int32_t* const dest[3] = {t.red, t.green, t.blue};
        buildContrastLut(settings, dest, 1);
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        const uint32_t s = job.bpp;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + size_t(y) * job.rowBytes();
            uint8_t* q = out + size_t(y - y0) * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += s, q += s) {
                const uint8_t b = in[0], g = in[1], r = in[2];
                if (s == 4) q[3] = in[3];
                q[0] = uint8_t(t.blue[b]);
                q[1] = uint8_t(t.green[g]);
                q[2] = uint8_t(t.red[r]);
            }
        }
    }
};

}  // namespace

const ff::Kernel kLevelsAdjust3Kernel = ff::makeKernel<LevelsAdjust3>();

}  // namespace fx
