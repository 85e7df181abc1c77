// Brightness and contrast: one tangent curve, with gain and offset, for all
// three colour bytes.
#include "levels_adjust1.h"

#include "../../framework/plug_object.h"
#include "../pixels/channel_lut.h"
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
        buildContrastLut(settings, dest);
    }

    // One table serves all three colour bytes.
    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        applyChannelLuts(t.lut, t.lut, t.lut, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kLevelsAdjust1Kernel = ff::makeKernel<LevelsAdjust1>();

}  // namespace fx
