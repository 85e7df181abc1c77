// Brightness and contrast with its own curve, gain and offset per colour byte.
#include "levels_adjust3.h"

#include "../../framework/plug_object.h"
#include "../pixels/channel_lut.h"
#include "contrast_lut.h"

namespace fx {
namespace {

enum Param { kRedContrast, kGreenContrast, kBlueContrast, kRedMul, kGreenMul, kBlueMul, kRedAdd, kGreenAdd, kBlueAdd };

struct LevelsAdjust3 {
    static constexpr bool kRowLocal = true;

    // The fields run red, green, blue here, unlike the other levels effects. This does no harm,
    // because prepare and rows reach each table by name.
    struct Tables {
        uint8_t red[256];
        uint8_t green[256];
        uint8_t blue[256];
    };

    // Gathers one colour's contrast, gain and offset parameters into a setting; only gain and
    // offset go through conversion.
    static ContrastSettings channel(const ff::PlugObject& obj, Param contrast, Param mul, Param add) {
        return {obj.param(contrast), contrastGain(obj.param(mul)), contrastOffset(obj.param(add))};
    }

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        // The settings run red, green, blue, the same order as dest below. Reordering one list
        // without the other would give a table another channel's curve.
        const ContrastSettings settings[3] = {
            channel(obj, kRedContrast, kRedMul, kRedAdd),
            channel(obj, kGreenContrast, kGreenMul, kGreenAdd),
            channel(obj, kBlueContrast, kBlueMul, kBlueAdd),
        };
        uint8_t* const dest[3] = {t.red, t.green, t.blue};
        buildContrastLut(settings, dest);
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        // The tables are passed by name in byte order (blue, green, red), whatever order the
        // fields are declared in.
        applyChannelLuts(t.blue, t.green, t.red, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kLevelsAdjust3Kernel = ff::makeKernel<LevelsAdjust3>();

}  // namespace fx
