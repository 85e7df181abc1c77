// The wave-colour table stage gives, on every lane and tail, what a plain
// pixel-by-pixel loop over the channel tables gives.
#include "../../framework/exact_math.h"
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


// Variation 4: each byte's index into its channel table shifted by the
// pixel's brightness wave, against the tables built here from the
// parameters. The offsets wrap round the table, and the second cases put the
// wave and the offsets at their largest.
TEST(WavePixelRuns, ShiftedIndexVariation) {
    struct Case {
        float blend, first[3], second[3], folds[2];  // triples red, green, blue
    };
    const Case cases[] = {{0.8f, {0.3f, 0.6f, 0.9f}, {0.2f, 0.7f, 0.45f}, {0.35f, 0.8f}},
                          {1.0f, {1.0f, 0.0f, 0.5f}, {1.0f, 0.93f, 0.0f}, {1.0f, 1.0f}}};
    const auto sineLevel = [](double angle) { return int(ff::exactSin(angle / 255.0) * 128.0 + 128.0); };
    for (const char* plugin : {"NymUndular4", "NymUndular4A"}) {
        const bool alpha = plugin[11] == 'A';
        const uint32_t second = alpha ? 5 : 4, folds = alpha ? 9 : 7;
        const uint32_t mixParam = nymtest::Instance(plugin, 1, 1, nymtest::kDepth32).lib().numParameters() - 1;
        for (const Case& cs : cases) {
            const float e = float(int(cs.blend * 256.0f));
            int lut[3][256], wave[256], k[3];
            const double F0 = double(cs.folds[0] * 12.0f) * 3.141592653589793;
            const double F1 = double(cs.folds[1] * 12.0f) * 3.141592653589793;
            for (int c = 0; c < 3; ++c) {  // bytes blue, green, red
                const int start = int(cs.first[2 - c] * 255.0f * e) >> 8;
                k[c] = int(cs.second[2 - c] * 12.0f * e);
                for (int j = 0; j < 256; ++j) lut[c][j] = sineLevel((start + j) * F0) >> 1;
            }
            for (int j = 0; j < 256; ++j) wave[j] = sineLevel(j * F1) >> 1;
            const auto params = {std::pair<uint32_t, float>{0, cs.blend}, {1, cs.first[0]}, {2, cs.first[1]},
                                 {3, cs.first[2]}, {second, cs.second[0]}, {second + 1, cs.second[1]},
                                 {second + 2, cs.second[2]}, {folds, cs.folds[0]}, {folds + 1, cs.folds[1]},
                                 {mixParam, 1.0f}};
            nymtest::expectRule(plugin, params, [&](uint32_t) {
                return PixelRule([&](int b, int g, int r) {
                    const int gain = wave[((b + g + r) * 341) >> 10];
                    const int px[3] = {b, g, r};
                    std::array<int, 3> o{};
                    for (int c = 0; c < 3; ++c) o[c] = lut[c][uint8_t((px[c] >> 1) + k[c] + ((px[c] * gain) >> 8))];
                    return o;
                });
            });
        }
    }
}

}  // namespace
