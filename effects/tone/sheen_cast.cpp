// Metallic sheen: each colour byte through a sine of two full periods over
// the byte range, its amplitude growing with the level plus a per-channel
// offset, so the range folds onto two humps with black between and after.
#include "sheen_cast.h"

#include "../../framework/exact_math.h"
#include "../../framework/plug_object.h"
#include "../pixels/channel_lut.h"

namespace fx {
namespace {

enum Param { kRedAdd, kGreenAdd, kBlueAdd, kColorMul };

constexpr double kFourPi = 12.566370614359172;

struct SheenCast {
    static constexpr bool kRowLocal = true;

    struct Tables {
        uint8_t blue[256];
        uint8_t green[256];
        uint8_t red[256];
    };

    // Entry j of one channel's table, with offset a (0..128) and pull m (0..255).
    static uint8_t entry(int32_t j, int32_t a, int32_t m) {
        const float s = static_cast<float>(ff::exactSin(static_cast<double>(j) * kFourPi / 255.0));
        int32_t amp = static_cast<int32_t>(s * static_cast<float>(j + a));
        amp = amp < 0 ? 0 : (amp > 255 ? 255 : amp);
        // Pulls the entry toward its copy scaled by a/128; a <= 128 keeps it in 0..amp.
        return static_cast<uint8_t>(amp + ((m * (((a * amp) >> 7) - amp)) >> 8));
    }

    static void build(uint8_t* table, int32_t a, int32_t m) {
        for (int32_t j = 0; j < 256; ++j) table[j] = entry(j, a, m);
    }

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        const int32_t m = ff::scaled(obj.param(kColorMul), 255.0f);
        build(t.blue, ff::scaled(obj.param(kBlueAdd), 128.0f), m);
        build(t.green, ff::scaled(obj.param(kGreenAdd), 128.0f), m);
        build(t.red, ff::scaled(obj.param(kRedAdd), 128.0f), m);
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        applyChannelLuts(t.blue, t.green, t.red, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kSheenCastKernel = ff::makeKernel<SheenCast>();

}  // namespace fx
