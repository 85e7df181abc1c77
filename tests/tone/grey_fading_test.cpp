// Fade to grey: worked pixels, the "Mode" ranges, and the fade rule checked
// against references computed here from each pixel.
#include "plugin_test.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

// The library name used for each Instance below.
constexpr char kGrey[] = "NymGreyFading1";
// Indices follow the plug-in's two-entry parameter table.
enum Param { kSaturation = 0, kMode = 1 };

// A fresh 1×1 instance per call, so no state carries over from an earlier case. Parameters are set
// before the single frame is processed.
Frame fadeOnePixel(float saturation, float mode, std::initializer_list<uint8_t> bgr) {
    Instance inst(kGrey, 1, 1, nymtest::kDepth24);
    inst.set({{kSaturation, saturation}, {kMode, mode}});
    return inst.process(Frame(bgr));
}

struct Worked {
    Frame source;
    float saturation, mode;
    Frame result;
};

TEST(GreyFading, WorkedPixels) {
    // Saturation 1.0 leaves the pixel unchanged in every mode. Take {0,0,255} at mode 1: the luma
    // is (255×4899)>>14 = 76. The two bytes below it end at 75 and the byte above lands on 76. At
    // mode 0.5, {1,1,0} has mean 0, so every byte ends at 0.
    const Worked cases[] = {
        {{100, 150, 200}, 0.0f, 0.0f, {100, 100, 100}}, {{200, 150, 100}, 0.0f, 0.0f, {200, 199, 199}},
        {{10, 20, 40}, 0.1f, 0.0f, {10, 11, 13}},       {{10, 20, 40}, 0.0f, 0.5f, {22, 22, 23}},
        {{10, 20, 40}, 0.1f, 0.5f, {21, 22, 24}},       {{0, 0, 255}, 0.0f, 1.0f, {75, 75, 76}},
        {{255, 0, 0}, 0.0f, 1.0f, {29, 28, 28}},        {{255, 255, 255}, 0.0f, 1.0f, {254, 254, 254}},
        {{1, 1, 0}, 0.0f, 0.5f, {0, 0, 0}},             {{255, 255, 255}, 0.0f, 0.5f, {255, 255, 255}},
        {{7, 200, 93}, 1.0f, 0.0f, {7, 200, 93}},       {{7, 200, 93}, 1.0f, 0.5f, {7, 200, 93}},
        {{7, 200, 93}, 1.0f, 1.0f, {7, 200, 93}},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.source[0]) << "," << int(c.source[1]) << "," << int(c.source[2])
                                        << " saturation " << c.saturation << " mode " << c.mode);
        EXPECT_EQ(fadeOnePixel(c.saturation, c.mode, {c.source[0], c.source[1], c.source[2]}), c.result);
    }
}

TEST(GreyFading, ModeRanges) {
    // Only red lit: byte 0 is 0, the mean 85 and the luma 76, so the three
    // references give three different greys.
    const Frame byte0 = {0, 0, 0}, mean = {84, 84, 85}, luma = {75, 75, 76};
    const struct {
        float mode;
        Frame result;
    } cases[] = {
        {0.0f, byte0}, {0.3299f, byte0}, {0.33f, mean}, {0.5f, mean}, {0.6599f, mean}, {0.66f, luma}, {1.0f, luma},
    };
    for (const auto& c : cases) EXPECT_EQ(fadeOnePixel(0.0f, c.mode, {0, 0, 255}), c.result) << "mode " << c.mode;
}

// The float mode is compared as a double. 0.33f and 0.66f promote to values just above 0.33 and
// 0.66, so each falls into the upper range, as ModeRanges expects.
int referenceOf(float mode, int b, int g, int r) {
    if (double(mode) < 0.33) return b;
    if (double(mode) < 0.66) return (b + g + r) / 3;
    // Each term is shifted on its own, so it truncates separately. White therefore gives 76 + 149
    // + 29 = 254, not 255, as in WorkedPixels.
    return ((r * 4899) >> 14) + ((g * 9617) >> 14) + ((b * 1869) >> 14);
}

TEST(GreyFading, FullFadeEndsAtOrJustBelowTheReference) {
    // At "Saturation" 0 the fade is 255/256 of the way: a byte above its
    // reference lands on it, a byte below ends one short of it.
    for (float mode : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(mode);
        Instance inst(kGrey, 64, 32, nymtest::kDepth32);
        inst.set({{kSaturation, 0.0f}, {kMode, mode}});
        const Frame in = host::testFrame(64, 32, 4, 7);
        const Frame out = inst.process(in);
        for (size_t p = 0; p < in.size(); p += 4) {
            const int r = referenceOf(mode, in[p], in[p + 1], in[p + 2]);
            for (int k = 0; k < 3; ++k) {
                const int c = in[p + k];
                // A byte equal to its reference also lands on it, because only c < r takes the
                // one-short value.
                EXPECT_EQ(out[p + k], c < r ? r - 1 : r) << "pixel " << p / 4 << " byte " << k;
            }
            // The alpha byte of 32-bit pixels passes through untouched.
            EXPECT_EQ(out[p + 3], in[p + 3]);
        }
    }
}

TEST(GreyFading, FullSaturationLeavesEveryFrameUnchanged) {
    for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32})
        for (float mode : {0.0f, 0.5f, 1.0f}) {
            Instance inst(kGrey, 37, 21, depth);
            inst.set({{kSaturation, 1.0f}, {kMode, mode}});
            const Frame in = host::testFrame(37, 21, inst.bpp());
            // The whole frame is compared, alpha bytes included at 32 bits.
            EXPECT_EQ(inst.process(in), in) << "depth " << depth << " mode " << mode;
        }
}

// Below Mode 0.33 the reference is byte 0 itself, so that byte has nowhere to move at any
// saturation. A single instance is reused, with its parameters changed between frames.
TEST(GreyFading, ByteZeroReferenceKeepsByteZero) {
    Instance inst(kGrey, 40, 10, nymtest::kDepth24);
    const Frame in = host::testFrame(40, 10, 3);
    for (float saturation : {0.0f, 0.1f, 0.7f}) {
        inst.set({{kSaturation, saturation}, {kMode, 0.2f}});
        const Frame out = inst.process(in);
        for (size_t p = 0; p < in.size(); p += 3) EXPECT_EQ(out[p], in[p]) << "pixel " << p / 3;
    }
}

}  // namespace
