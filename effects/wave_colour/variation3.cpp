// Variation 3: a half-height sine over the entry index added to a half-slope
// ramp from the channel's start offset, folding down past 255; each byte goes
// through its own channel's table.
#include "family.h"
#include "wave_colour.h"

namespace fx {
namespace {

using wave::Derived;

struct Variation3 {
    static constexpr int kNumFolds = 1;
    static constexpr float kFoldScale[kNumFolds] = {64.0f};
    static constexpr wave::PixelRule kPixel = wave::PixelRule::kOwnByte;
    static constexpr int kWaveFold = -1;

    struct Table {
        int32_t start;
        int32_t k;  // fold slope, in 1/256 per step of h
        double F;
    };

    static Table table(const Derived& d, int c) { return {d.start[c], d.k[c], d.F[0]}; }

    static uint8_t entry(const Table& t, int32_t j) {
        const int32_t w = wave::sineLevel(j * t.F);
        const int32_t h = (w >> 1) + ((t.start + j) >> 1);
        if (h <= 255) return uint8_t(h);
        return uint8_t(255 + ((t.k * 255 - t.k * h) >> 8));  // wraps below 0
    }
};

}  // namespace

const ff::Kernel kUndular3Kernel = ff::makeKernel<wave::WaveColour<Variation3, false>>();
const ff::Kernel kUndular3AKernel = ff::makeKernel<wave::WaveColour<Variation3, true>>();

}  // namespace fx
