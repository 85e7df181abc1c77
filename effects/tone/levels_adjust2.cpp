// Brightness and contrast with one curve per colour byte and a shared gain
// and offset.
#include "levels_adjust2.h"

#include "../../framework/plug_object.h"
#include "../pixels/channel_lut.h"
#include "contrast_lut.h"

namespace fx {
namespace {

// The parameters run red, green, blue, but everything below is built in byte order: blue, green,
// red.
enum Param { kRedContrast, kGreenContrast, kBlueContrast, kBrightMul, kBrightAdd };

struct LevelsAdjust2 {
    static constexpr bool kRowLocal = true;

    struct Tables {
        uint8_t blue[256];
        uint8_t green[256];
        uint8_t red[256];
    };

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        // One gain and one offset are worked out once and shared by all three channel settings, so
        // only the contrast differs per table.
        const int32_t g = contrastGain(obj.param(kBrightMul));
        const int32_t o = contrastOffset(obj.param(kBrightAdd));
        const ContrastSettings settings[3] = {
            {obj.param(kBlueContrast), g, o},
            {obj.param(kGreenContrast), g, o},
            {obj.param(kRedContrast), g, o},
        };
        // The tables are listed index for index with settings, blue first, so each table gets its
        // own channel's contrast.
        uint8_t* const dest[3] = {t.blue, t.green, t.red};
        buildContrastLut(settings, dest);
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        // The tables are passed in byte order: blue, green, red.
        applyChannelLuts(t.blue, t.green, t.red, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kLevelsAdjust2Kernel = ff::makeKernel<LevelsAdjust2>();

}  // namespace fx
