// Variation 5: a pixel's colour depends on its brightness alone. A sine of the
// brightness picks the entry of three sine-shaped channel tables, whose height
// the start offsets and the second triple set.
#include "family.h"
#include "wave_colour.h"

namespace fx {
namespace {

using wave::Derived;

struct Variation5 {
    static constexpr int kNumFolds = 3;
    static constexpr float kFoldScale[kNumFolds] = {12.0f, 4.0f, 2.0f};
    static constexpr wave::PixelRule kPixel = wave::PixelRule::kBrightness;
    static constexpr int kWaveFold = 2;

    struct Table {
        int32_t start;
        double amp;  // 0..510
        double F;
    };

    // The second triple lowers the height by the factor 1 - value.
    static Table table(const Derived& d, int c) {
        const double a = 1.0 - double(d.second[c]);
        const double amp = (wave::sine(d.start[c] * 0.015625 * d.F[1]) + 1.0) * (255.0 * a);
        return {d.start[c], amp, d.F[0]};
    }

    static uint8_t entry(const Table& t, int32_t j) {
        const double x = (t.start + j) * t.F / 255.0;
        return uint8_t(int32_t(t.amp / (wave::sine(x) + 2.0)) >> 1);
    }
};

}  // namespace

const ff::Kernel kUndular5Kernel = ff::makeKernel<wave::WaveColour<Variation5, false>>();
const ff::Kernel kUndular5AKernel = ff::makeKernel<wave::WaveColour<Variation5, true>>();

}  // namespace fx
