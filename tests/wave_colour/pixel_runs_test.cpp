// The wave-colour table stage gives, on every lane and tail, what a plain
// pixel-by-pixel loop over the channel tables gives.
#include "pixel_runs.h"

namespace {

using nymtest::PixelRule;

// Blend 1 (parameter 0), the mix (last) at 1, folds away from zero.
TEST(WavePixelRuns, OwnByteAndBlueKeyedVariations) {
    struct Case {
        const char* plugin;
        bool blueKeyed;  // variation 2: every colour byte from the blue byte
    };
    const Case cases[] = {{"NymUndular1", false}, {"NymUndular3", false}, {"NymUndular2", true},
                          {"NymUndular2A", true}};
    for (const Case& c : cases) {
        const uint32_t mixParam = nymtest::Instance(c.plugin, 1, 1, nymtest::kDepth32).lib().numParameters() - 1;
        const auto params = {std::pair<uint32_t, float>{0, 1.0f}, {mixParam, 1.0f}};
        const auto t = nymtest::probeTables(c.plugin, params);
        nymtest::expectRule(c.plugin, params, [&](uint32_t) {
            return PixelRule([&](int b, int g, int r) {
                if (c.blueKeyed) return std::array<int, 3>{t[0][b], t[1][b], t[2][b]};
                return std::array<int, 3>{t[0][b], t[1][g], t[2][r]};
            });
        });
    }
}

// Variation 5: the colour depends on the byte sum alone; the three bytes of
// each sum read off a frame that holds every sum.
TEST(WavePixelRuns, BrightnessVariationBySum) {
    for (const char* plugin : {"NymUndular5", "NymUndular5A"}) {
        const uint32_t mixParam = nymtest::Instance(plugin, 1, 1, nymtest::kDepth32).lib().numParameters() - 1;
        nymtest::Instance inst(plugin, 766, 1, nymtest::kDepth32);
        inst.set(mixParam, 1.0f);
        nymtest::Frame f(766 * 4, 0);
        for (int s = 0; s < 766; ++s) {
            f[4 * s] = uint8_t(s < 255 ? s : 255);
            f[4 * s + 1] = uint8_t(s < 255 ? 0 : (s < 510 ? s - 255 : 255));
            f[4 * s + 2] = uint8_t(s < 510 ? 0 : s - 510);
        }
        const nymtest::Frame bySum = inst.process(f);
        nymtest::expectRule(plugin, {{mixParam, 1.0f}}, [&](uint32_t) {
            return PixelRule([&](int b, int g, int r) {
                const int s = b + g + r;
                return std::array<int, 3>{bySum[4 * s], bySum[4 * s + 1], bySum[4 * s + 2]};
            });
        });
    }
}

}  // namespace
