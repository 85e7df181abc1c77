// Variation 2: a ramp from the second-triple value with a sine gain, folded
// back into 0..255; all three colour bytes come from the input's blue byte,
// each through its own channel's table twice.
#include "family.h"
#include "wave_colour.h"

namespace fx {
namespace {

using wave::Derived;

struct Variation2 {
    static constexpr int kNumFolds = 1;
    static constexpr float kFoldScale[kNumFolds] = {8.0f};
    static constexpr wave::PixelRule kPixel = wave::PixelRule::kBlueTwice;
    static constexpr int kWaveFold = -1;

    struct Table {
        int32_t k;    // where the ramp starts, 0..3072
        double gain;  // the start offset acts only through this sine
    };

    static Table table(const Derived& d, int c) { return {d.k[c], wave::sine(d.start[c] * d.F[0] / 255.0)}; }

    static uint8_t entry(const Table& t, int32_t j) {
        const int32_t h = t.k + j;
        int32_t v = h + int32_t(h * t.gain);
        // Reflect at 256 and lift negatives by whole turns; v is at most 6654,
        // so this ends within a few dozen steps.
        while (v < 0 || v > 255) v = v < 0 ? v + 256 : 256 - v;
        return uint8_t(v);
    }
};

}  // namespace

const ff::Kernel kUndular2Kernel = ff::makeKernel<wave::WaveColour<Variation2, false>>();
const ff::Kernel kUndular2AKernel = ff::makeKernel<wave::WaveColour<Variation2, true>>();

}  // namespace fx
