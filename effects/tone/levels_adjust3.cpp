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

    // Byte 3 of the effect frame never reaches the output, so it is left alone.
    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1) {
        const uint32_t s = job.bpp;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + y * job.rowBytes();
            uint8_t* out = job.out + y * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += s, out += s) {
                out[0] = uint8_t(t.blue[in[0]]);
                out[1] = uint8_t(t.green[in[1]]);
                out[2] = uint8_t(t.red[in[2]]);
            }
        }
    }
};

}  // namespace

const ff::Kernel kLevelsAdjust3Kernel = ff::makeKernel<LevelsAdjust3>();

}  // namespace fx
