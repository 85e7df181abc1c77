// The colour-exchange kernels' fast paths give, on every lane and tail, what
// a plain pixel-by-pixel loop gives.
#include <algorithm>
#include <cstdlib>

#include "pixel_runs.h"

namespace {

using nymtest::PixelRule;

TEST(ExchangePixelRuns, SineTablesOnEveryByte) {
    const auto params = {std::pair<uint32_t, float>{0, 0.2f}, {1, 0.5f}, {2, 0.8f}, {7, 1.0f}};
    const auto t = nymtest::probeTables("NymTintSwap1", params);
    nymtest::expectRule("NymTintSwap1", params, [&](uint32_t) {
        return PixelRule([&](int b, int g, int r) { return std::array<int, 3>{t[0][b], t[1][g], t[2][r]}; });
    });
}

// The colour key with its parameters' defaults and inverted, against the
// arithmetic written out per pixel (mix at 1, input alpha kept).
TEST(ExchangePixelRuns, ColourKeyPlainAndInverted) {
    for (bool inverted : {false, true}) {
        const float sat = 0.25f, cols[3] = {0.3f, 0.6f, 0.9f}, thr[3] = {0.7f, 0.4f, 0.2f};
        const float invSrc = 0.2f, invDest = 0.8f, invThr = 0.9f;
        // Parameters: saturation, red/green/blue col, alpha col, red/green/blue threshold, alpha threshold,
        // invert, inv src, inv dest, inv threshold, alpha mode, amount.
        const auto params = {std::pair<uint32_t, float>{0, sat}, {1, cols[2]}, {2, cols[1]}, {3, cols[0]},
                             {5, thr[2]}, {6, thr[1]}, {7, thr[0]}, {9, inverted ? 1.0f : 0.0f},
                             {10, invSrc}, {11, invDest}, {12, invThr}, {13, 0.0f}, {14, 1.0f}};
        const int strength = 255 - int(sat * 255.0f);
        const int gain = int((invSrc - 0.5f) * 510.0f);
        const float dest = (invDest - 0.5f) * 3.0f * 255.0f, spread = (invThr - 0.5f) * 3.0f;
        int h[3], k[3];
        for (int j = 0; j < 3; ++j) {
            int target;
            if (inverted) {
                target = int(cols[j] * dest);
                h[j] = int(double(thr[j]) * (65536.0 * double(spread)));
            } else {
                target = int(cols[j] * 255.0f);
                h[j] = int(double(thr[j]) * 65536.0);
            }
            k[j] = target * h[j];
        }
        nymtest::expectRule("NymTintSwap2", params, [&](uint32_t) {
            return PixelRule([&](int b, int g, int r) {
                int c[3] = {b, g, r};
                if (inverted) {
                    for (int& v : c) {
                        const int x = (v * gain) >> 8;
                        v = x >= 0 ? std::min(255, x) : std::max(0, x + 255);
                    }
                }
                const int l = 255 - (((c[2] * 4899) >> 14) + ((c[1] * 9617) >> 14) + ((c[0] * 1869) >> 14));
                std::array<int, 3> o{};
                for (int j = 0; j < 3; ++j) {
                    const int w = std::min(256, std::abs((k[j] - c[j] * h[j]) >> 11));
                    o[j] = uint8_t(c[j] + ((((w * (l - c[j])) >> 8) * strength) >> 8));
                }
                return o;
            });
        }, false);
    }
}

}  // namespace
