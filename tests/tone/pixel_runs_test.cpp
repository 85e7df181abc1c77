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

// Every reference, the fade at its ends too (saturation 0: at the reference
// or one below it; 1: unchanged).
TEST(TonePixelRuns, GreyFadingEveryReference) {
    for (float sat : {0.3f, 0.0f, 1.0f}) {
        for (float mode : {0.1f, 0.5f, 0.9f}) {
            const int d = 255 - int(sat * 255.0f);
            nymtest::expectRule("NymGreyFading1", {{0, sat}, {1, mode}}, [&](uint32_t) {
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
}

// Levels and blend inside and at the ends of their ranges.
TEST(TonePixelRuns, HueWasher) {
    struct Case {
        float red, green, blue, blend;
    };
    const Case cases[] = {{0.8f, 0.35f, 0.6f, 0.4f}, {1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        const int level[3] = {int(c.blue * 255.0f), int(c.green * 255.0f), int(c.red * 255.0f)};
        const int bl = int(c.blend * 255.0f);
        nymtest::expectRule("NymHueWasher1", {{0, c.red}, {1, c.green}, {2, c.blue}, {3, c.blend}}, [&](uint32_t) {
            return PixelRule([&](int b, int g, int r) {
                const int m = (b + g + r) / 3;
                const int px[3] = {b, g, r};
                std::array<int, 3> o{};
                for (int k = 0; k < 3; ++k) {
                    const int t = (m * level[k] * 256) >> 16;
                    o[k] = uint8_t(t + ((bl * (px[k] - t)) >> 8));
                }
                return o;
            });
        });
    }
}

}  // namespace
