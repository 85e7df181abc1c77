// The tone kernels' whole-pixel and vector paths give, on every lane and
// tail, what a plain pixel-by-pixel loop gives.
#include "pixel_runs.h"

namespace {

using nymtest::PixelRule;

// Table plug-ins: each colour byte through its channel's table, the tables
// read off a frame of every level (the mix parameter, last, at 1).
TEST(TonePixelRuns, TablePluginsMapEveryByteOfEveryWidth) {
    const char* plugins[] = {"NymLevelsAdjust1", "NymLevelsAdjust2", "NymLevelsAdjust3", "NymSheenCast1",
                             "NymFewTones1"};
    for (const char* name : plugins) {
        const uint32_t mixParam = nymtest::Instance(name, 1, 1, nymtest::kDepth32).lib().numParameters() - 1;
        // Contrast and colour settings away from the defaults, so the three tables differ.
        const auto t = nymtest::probeTables(name, {{0, 0.3f}, {1, 0.7f}, {2, 0.45f}, {mixParam, 1.0f}});
        nymtest::expectRule(name, {{0, 0.3f}, {1, 0.7f}, {2, 0.45f}, {mixParam, 1.0f}}, [&](uint32_t) {
            return PixelRule([&](int b, int g, int r) { return std::array<int, 3>{t[0][b], t[1][g], t[2][r]}; });
        });
    }
}

TEST(TonePixelRuns, GreyFadingEveryReference) {
    for (float mode : {0.1f, 0.5f, 0.9f}) {
        const int d = 255 - int(0.3f * 255.0f);
        nymtest::expectRule("NymGreyFading1", {{0, 0.3f}, {1, mode}}, [&](uint32_t) {
            return PixelRule([=](int b, int g, int r) {
                int ref;
                if (mode < 0.33f) ref = b;
                else if (mode < 0.66f) ref = (b + g + r) / 3;
                else ref = ((r * 4899) >> 14) + ((g * 9617) >> 14) + ((b * 1869) >> 14);
                const int c[3] = {b, g, r};
                std::array<int, 3> o{};
                for (int k = 0; k < 3; ++k) o[k] = uint8_t(c[k] + (((ref - c[k]) * d) >> 8));
                return o;
            });
        });
    }
}

TEST(TonePixelRuns, HueWasher) {
    const float red = 0.8f, green = 0.35f, blue = 0.6f, blend = 0.4f;
    const int level[3] = {int(blue * 255.0f), int(green * 255.0f), int(red * 255.0f)};
    const int bl = int(blend * 255.0f);
    nymtest::expectRule("NymHueWasher1", {{0, red}, {1, green}, {2, blue}, {3, blend}}, [&](uint32_t) {
        return PixelRule([&](int b, int g, int r) {
            const int m = (b + g + r) / 3;
            const int c[3] = {b, g, r};
            std::array<int, 3> o{};
            for (int k = 0; k < 3; ++k) {
                const int t = (m * level[k] * 256) >> 16;
                o[k] = uint8_t(t + ((bl * (c[k] - t)) >> 8));
            }
            return o;
        });
    });
}

}  // namespace
