// The metallic sheen's per-channel tables: their shape, the pull of
// "Color Mul", and the clamps of the amplitude.
#include <algorithm>

#include "plugin_test.h"
#include "tone_tables.h"

namespace {

using tonetest::kBlue;
using tonetest::kGreen;
using tonetest::kRed;
using tonetest::Lut;
using tonetest::tablesOf;

constexpr char kSheen[] = "NymSheenCast1";
// Add is one offset per channel, Color Mul pulls each table toward the curve scaled by that
// channel's offset, and Amount is the mix, the last parameter.
enum Param { kRedAdd = 0, kGreenAdd = 1, kBlueAdd = 2, kColorMul = 3, kAmount = 4 };

// All three channels share the default shape, so one start sequence and one peak serve each of
// them.
TEST(SheenCast, DefaultTablesRiseFromBlackToTheirPeak) {
    const auto t = tablesOf(kSheen);
    const int start[] = {0, 0, 1, 2, 4, 5, 6, 8, 9, 11, 12, 14};
    for (int k : {kBlue, kGreen, kRed}) {
        SCOPED_TRACE(k);
        for (int j = 0; j < 12; ++j) EXPECT_EQ(t[k][j], start[j]) << "entry " << j;
        const auto peak = std::max_element(t[k].begin(), t[k].end());
        EXPECT_EQ(*peak, 177);
        EXPECT_EQ(peak - t[k].begin(), 161);
    }
}

// Across offsets from 0 to full and every pull, entry 0 and the ranges 64 to 127 and 192 to 255
// stay 0 whatever the scale.
TEST(SheenCast, BlackWhereTheSineIsNotPositive) {
    const float adds[] = {0.0f, 0.14f, 0.5f, 1.0f};
    const float muls[] = {0.0f, 0.5f, 1.0f};
    for (float add : adds)
        for (float mul : muls) {
            SCOPED_TRACE(testing::Message() << "add " << add << " mul " << mul);
            const auto t = tablesOf(kSheen, {{kRedAdd, add}, {kGreenAdd, add}, {kBlueAdd, add}, {kColorMul, mul}});
            for (int k : {kBlue, kGreen, kRed}) {
                EXPECT_EQ(t[k][0], 0);
                for (int j = 64; j < 128; ++j) EXPECT_EQ(t[k][j], 0) << "entry " << j;
                for (int j = 192; j < 256; ++j) EXPECT_EQ(t[k][j], 0) << "entry " << j;
            }
        }
}

// Offset 1 on red drives the amplitude over 255, and the clamp keeps every entry within 0 to 255.
TEST(SheenCast, AmplitudeClampsAtWhite) {
    const Lut t = tablesOf(kSheen, {{kRedAdd, 1.0f}})[kRed];
    EXPECT_EQ(t[151], 255) << "the product 255.57 clamps";
    EXPECT_EQ(*std::max_element(t.begin(), t.end()), 255);
    for (int v : t) EXPECT_GE(v, 0);
}

TEST(SheenCast, ColorMulPullsTowardTheScaledCurve) {
    // Offset 64 scales the curve by 64/128; pull 127 moves each entry
    // floor(127 * (floor(A / 2) - A) / 256) toward it.
    const Lut plain = tablesOf(kSheen, {{kGreenAdd, 0.5f}})[kGreen];
    const Lut pulled = tablesOf(kSheen, {{kGreenAdd, 0.5f}, {kColorMul, 0.5f}})[kGreen];
    bool anyMoved = false;
    for (int j = 0; j < 256; ++j) {
        const int a = plain[j];
        const int diff = a / 2 - a;  // never positive
        // Integer division truncates toward zero, so the floor of a negative share is taken as
        // minus the ceiling of its negation. For example, entry 9 has diff -5, 635 / 256 rounds up
        // to 3, and the step is -3, which is floor(-2.48).
        const int step = diff == 0 ? 0 : -((-127 * diff + 255) / 256);
        EXPECT_EQ(pulled[j], a + step) << "entry " << j;
        anyMoved |= pulled[j] != a;
    }
    // Entries of 0 or 1 have diff 0 and stay put, so this makes sure that some entry actually
    // moved.
    EXPECT_TRUE(anyMoved);
    // At offset 128 the scaled curve is the curve itself: no pull at all.
    EXPECT_EQ(tablesOf(kSheen, {{kBlueAdd, 1.0f}, {kColorMul, 1.0f}})[kBlue],
              tablesOf(kSheen, {{kBlueAdd, 1.0f}})[kBlue]);
}

// Color Mul is shared, so the pull reaches every channel; only the channel whose offset is 0 is
// emptied.
TEST(SheenCast, EachOffsetShapesOnlyItsOwnChannel) {
    const auto defaults = tablesOf(kSheen);
    const struct {
        uint32_t param;
        int channel;
    } cases[] = {{kRedAdd, kRed}, {kGreenAdd, kGreen}, {kBlueAdd, kBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // Offset 0 with the full pull empties the channel.
        const auto t = tablesOf(kSheen, {{c.param, 0.0f}, {kColorMul, 1.0f}});
        for (int k : {kBlue, kGreen, kRed}) {
            if (k == c.channel) {
                EXPECT_EQ(*std::max_element(t[k].begin(), t[k].end()), 0);
            } else {
                EXPECT_NE(t[k], defaults[k]) << "the pull still reaches the other channels";
                EXPECT_EQ(t[k], tablesOf(kSheen, {{kColorMul, 1.0f}})[k]);
            }
        }
    }
}

// Every offset at 0 with the full pull empties all channels, and the amount at 1 shows that effect
// frame. On 4-byte pixels, byte 3 of each pixel must come back as it went in.
TEST(SheenCast, AllOffsetsZeroAndFullPullGiveBlackKeepingAlpha) {
    for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
        nymtest::Instance inst(kSheen, 9, 5, depth);
        inst.set({{kRedAdd, 0.0f}, {kGreenAdd, 0.0f}, {kBlueAdd, 0.0f}, {kColorMul, 1.0f}, {kAmount, 1.0f}});
        const nymtest::Frame in = host::testFrame(9, 5, inst.bpp());
        const nymtest::Frame out = inst.process(in);
        for (size_t i = 0; i < out.size(); ++i) {
            if (inst.bpp() == 4 && i % 4 == 3) EXPECT_EQ(out[i], in[i]) << "byte " << i;
            else EXPECT_EQ(out[i], 0) << "byte " << i;
        }
    }
}

}  // namespace
