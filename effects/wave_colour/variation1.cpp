// Variation 1: a ramp from the channel's start offset that folds down once it
// passes 255, scaled by one sine gain per table; each byte goes through its
// own channel's table.
#include "family.h"
#include "wave_colour.h"

namespace fx {
namespace {

using wave::Derived;

struct Variation1 {
    static constexpr int kNumFolds = 1;
    static constexpr float kFoldScale[kNumFolds] = {64.0f};
    static constexpr wave::PixelRule kPixel = wave::PixelRule::kOwnByte;
    static constexpr int kWaveFold = -1;

    struct Table {
        int32_t start;
        int32_t k;      // fold slope, in 1/256 per entry
        bool waved;     // "Nr Folds" above 0
        double gain;    // the sine at the table's own start offset
    };

    static Table table(const Derived& d, int c) {
        return {d.start[c], d.k[c], d.folds[0] > 0.0f, wave::sine(d.start[c] * d.F[0] / 255.0)};
    }

    static uint8_t entry(const Table& t, int32_t j) {
        const int32_t i = t.start + j;
        int32_t g = i <= 255 ? i : 255 + ((t.k * 255 - t.k * i) >> 8);
        if (t.waved) g += int32_t(g * t.gain);
        return uint8_t(g);  // wraps, also below 0
    }
};

}  // namespace

const ff::Kernel kUndular1Kernel = ff::makeKernel<wave::WaveColour<Variation1, false>>();
const ff::Kernel kUndular1AKernel = ff::makeKernel<wave::WaveColour<Variation1, true>>();

}  // namespace fx
