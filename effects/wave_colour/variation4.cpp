// Variation 4: each channel table is a pure sine from the channel's start
// offset; a byte's index into it adds the channel's offset and a gain that a
// second sine takes from the pixel's brightness, wrapping round the table.
#include "family.h"
#include "wave_colour.h"

namespace fx {
namespace {

using wave::Derived;

struct Variation4 {
    static constexpr int kNumFolds = 2;
    static constexpr float kFoldScale[kNumFolds] = {12.0f, 12.0f};
    static constexpr wave::PixelRule kPixel = wave::PixelRule::kShifted;
    static constexpr int kWaveFold = 1;

    struct Table {
        int32_t start;
        double F;
    };

    static Table table(const Derived& d, int c) { return {d.start[c], d.F[0]}; }

    static uint8_t entry(const Table& t, int32_t j) { return uint8_t(wave::sineLevel((t.start + j) * t.F) >> 1); }
};

}  // namespace

const ff::Kernel kUndular4Kernel = ff::makeKernel<wave::WaveColour<Variation4, false>>();
const ff::Kernel kUndular4AKernel = ff::makeKernel<wave::WaveColour<Variation4, true>>();

}  // namespace fx
