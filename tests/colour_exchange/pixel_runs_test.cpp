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

// The colour key against the arithmetic written out per pixel (mix at 1,
// byte 3 left to the mix's alpha rule), plain and inverted, including the settings at the ends
// of every range: the largest threshold factors (+-1.5 x 65536), targets
// beyond a byte (+-382) and the steepest gains either way.
TEST(ExchangePixelRuns, ColourKeyPlainAndInverted) {
    struct Case {
        bool inverted;
        float sat, cols[3], thr[3];  // blue, green, red
        float invSrc, invDest, invThr;
    };
    const Case cases[] = {
        {false, 0.25f, {0.3f, 0.6f, 0.9f}, {0.7f, 0.4f, 0.2f}, 0.2f, 0.8f, 0.9f},
        {true, 0.25f, {0.3f, 0.6f, 0.9f}, {0.7f, 0.4f, 0.2f}, 0.2f, 0.8f, 0.9f},
        {false, 0.0f, {0.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.01f}, 0.5f, 0.5f, 0.5f},
        {true, 0.0f, {1.0f, 0.0f, 0.77f}, {1.0f, 0.03f, 1.0f}, 1.0f, 1.0f, 1.0f},
        {true, 0.0f, {1.0f, 0.5f, 0.13f}, {1.0f, 0.6f, 0.002f}, 0.0f, 0.0f, 0.0f},
        {true, 0.9f, {0.6f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.25f}, 0.71f, 0.03f, 0.98f},
    };
    for (const Case& cs : cases) {
        const bool inverted = cs.inverted;
        const float* cols = cs.cols;
        const float* thr = cs.thr;
        // Parameters: saturation, red/green/blue col, alpha col, red/green/blue threshold, alpha threshold,
        // invert, inv src, inv dest, inv threshold, alpha mode, amount.
        const auto params = {std::pair<uint32_t, float>{0, cs.sat}, {1, cols[2]}, {2, cols[1]}, {3, cols[0]},
                             {5, thr[2]}, {6, thr[1]}, {7, thr[0]}, {9, inverted ? 1.0f : 0.0f},
                             {10, cs.invSrc}, {11, cs.invDest}, {12, cs.invThr}, {13, 0.0f}, {14, 1.0f}};
        const int strength = 255 - int(cs.sat * 255.0f);
        const int gain = int((cs.invSrc - 0.5f) * 510.0f);
        const float dest = (cs.invDest - 0.5f) * 3.0f * 255.0f, spread = (cs.invThr - 0.5f) * 3.0f;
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
