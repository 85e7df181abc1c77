// Hue tint: the mean grey tinted, and the blend back toward the input with
// its rounding toward minus infinity.
#include "plugin_test.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

constexpr char kHue[] = "NymHueWasher1";
// Indices as passed to Instance::set; the three levels set the tint of each channel and the blend
// sets how far the result moves back toward the source.
enum Param { kRed = 0, kGreen = 1, kBlue = 2, kBlend = 3 };

// One check: the parameters to set (the rest keep their defaults), one source pixel, and the pixel
// expected back.
struct TintCase {
    std::initializer_list<std::pair<uint32_t, float>> params;
    Frame source;  // blue, green, red
    Frame result;
};

TEST(HueWasher, TintedPixels) {
    // Taking the first row's bytes as the tint, blend 0.5 becomes 127 of 256: red 92 + floor(127 x
    // 108 / 256) = 145. Blend 1 becomes 255 of 256, so each byte lands one below its input: red 92
    // + floor(255 x 108 / 256) = 199.
    const TintCase cases[] = {
        {{}, {50, 100, 200}, {34, 80, 92}},
        {{{kBlend, 0.5f}}, {50, 100, 200}, {41, 89, 145}},
        {{{kBlend, 1.0f}}, {50, 100, 200}, {49, 99, 199}},
        // Below the tint the blend rounds toward minus infinity.
        {{{kBlend, 0.5f}}, {255, 0, 0}, {139, 29, 33}},
        {{{kRed, 1.0f}, {kGreen, 1.0f}, {kBlue, 1.0f}}, {255, 255, 255}, {254, 254, 254}},
        {{{kRed, 1.0f}, {kGreen, 0.0f}, {kBlue, 0.5f}}, {30, 60, 90}, {29, 0, 59}},
    };
    for (const TintCase& c : cases) {
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            Instance inst(kHue, 1, 1, depth);
            inst.set(c.params);
            Frame in = c.source, expected = c.result;
            // At 32 bits a fourth byte goes onto both frames, and it must come back unchanged.
            if (depth == nymtest::kDepth32) {
                in.push_back(77);
                expected.push_back(77);
            }
            EXPECT_EQ(inst.process(in), expected)
                << "source " << int(c.source[0]) << "," << int(c.source[1]) << "," << int(c.source[2]);
        }
    }
}

TEST(HueWasher, BlackStaysBlack) {
    const float values[] = {0.0f, 0.4f, 1.0f};
    for (float tint : values)
        for (float blend : values) {
            Instance inst(kHue, 3, 2, nymtest::kDepth32);
            // Black has mean 0, so the tint is 0 whatever the levels, and blending 0 toward 0
            // leaves 0; the alpha of 9 must survive as well.
            inst.set({{kRed, tint}, {kGreen, 1.0f - tint}, {kBlue, tint}, {kBlend, blend}});
            const Frame in = nymtest::solidFrame(6, 4, {0, 0, 0, 9});
            EXPECT_EQ(inst.process(in), in) << "tint " << tint << " blend " << blend;
        }
}

}  // namespace
