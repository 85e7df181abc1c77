// The three brightness-and-contrast plug-ins: the tangent curve itself, the
// default tables of each, and the per-channel variants agreeing with the
// single-curve one when their channels are set alike.
#include <algorithm>
#include <cmath>

#include "plugin_test.h"
#include "tone_tables.h"

namespace {

using tonetest::kBlue;
using tonetest::kGreen;
using tonetest::kRed;
using tonetest::Lut;
using tonetest::tablesOf;

// Levels1 takes one contrast, gain and offset for all three channels; Levels2 takes a contrast per
// channel with a shared gain and offset; Levels3 takes all three settings per channel, as the
// parameter enums below lay out.
constexpr char kLevels1[] = "NymLevelsAdjust1";
constexpr char kLevels2[] = "NymLevelsAdjust2";
constexpr char kLevels3[] = "NymLevelsAdjust3";

enum Levels1Param { kContrast = 0, kBrightMul = 1, kBrightAdd = 2 };
enum Levels2Param { kRedContrast2 = 0, kGreenContrast2 = 1, kBlueContrast2 = 2, kBrightMul2 = 3, kBrightAdd2 = 4 };
enum Levels3Param {
    kRedContrast3 = 0, kGreenContrast3, kBlueContrast3,
    kRedMul3, kGreenMul3, kBlueMul3,
    kRedAdd3, kGreenAdd3, kBlueAdd3,
};

// Levels1 gives every channel the same table (DefaultTable checks this), so the blue one stands
// for all.
Lut levels1(float contrast, float mul, float add) {
    return tablesOf(kLevels1, {{kContrast, contrast}, {kBrightMul, mul}, {kBrightAdd, add}})[kBlue];
}

// The curve alone: "Bright Mul" 0.25 is unity gain and "Bright Add" 0.5 no offset.
Lut curve(float contrast) { return levels1(contrast, 0.25f, 0.5f); }

// A table with every entry equal, so that a flat result can be compared as a whole table.
Lut constant(int value) {
    Lut t;
    t.fill(value);
    return t;
}

// Returns -1 when no level maps to value, so a curve that never reaches 0 still compares with a
// row.
int lastLevelAt(const Lut& t, int value) {
    int last = -1;
    for (int v = 0; v < 256; ++v)
        if (t[v] == value) last = v;
    return last;
}
// Returns 256 when no level maps to value, so a curve that never reaches 255 still compares with a
// row.
int firstLevelAt(const Lut& t, int value) {
    for (int v = 0; v < 256; ++v)
        if (t[v] == value) return v;
    return 256;
}

struct CurveRow {
    float contrast;
    int c0, c64, c127, c128, c192, c255;
    int zeroUpTo;   // last level giving 0 (-1: none), shows the lower bound
    int fullFrom;   // first level giving 255 (256: none), shows the upper bound
};

// Contrast 0 puts the slope past pi/2 and every level at 255, and contrast 1 splits into a
// threshold at 127/128. For 0.66, 0.75 and 0.9 the zero and full columns are the bounds trunc(128
// - 128 t) and trunc(128 + 128 t) from the exact-math test; for example, t 0.591398 gives 52 and
// 203.
const CurveRow kCurveRows[] = {
    {0.0f, 255, 255, 255, 255, 255, 255, -1, 0},
    {0.1f, 108, 118, 128, 128, 138, 148, -1, 256},
    {0.25f, 75, 102, 128, 128, 154, 180, -1, 256},
    {0.5f, 0, 64, 127, 128, 192, 255, 0, 255},
    {0.66f, 0, 20, 127, 128, 236, 255, 52, 203},
    {0.75f, 0, 0, 126, 128, 255, 255, 74, 181},
    {0.9f, 0, 0, 122, 128, 255, 255, 107, 148},
    {1.0f, 0, 0, 0, 255, 255, 255, 127, 128},
};

TEST(ContrastCurve, ValuesAndBoundsByContrast) {
    for (const CurveRow& row : kCurveRows) {
        SCOPED_TRACE(row.contrast);
        const Lut c = curve(row.contrast);
        EXPECT_EQ(c[0], row.c0);
        EXPECT_EQ(c[64], row.c64);
        EXPECT_EQ(c[127], row.c127);
        EXPECT_EQ(c[128], row.c128);
        EXPECT_EQ(c[192], row.c192);
        EXPECT_EQ(c[255], row.c255);
        EXPECT_EQ(lastLevelAt(c, 0), row.zeroUpTo);
        EXPECT_EQ(firstLevelAt(c, 255), row.fullFrom);
        // Every curve, whether flat, identity or threshold, must never decrease from one level to
        // the next.
        for (int v = 1; v < 256; ++v) EXPECT_LE(c[v - 1], c[v]) << "level " << v;
    }
}

// With a slope of exactly 1 the bounds are 0 and 256, so no level is clamped and each maps to
// itself.
TEST(ContrastCurve, IdentityAtMidContrastWithUnityGain) {
    const Lut c = curve(0.5f);
    for (int v = 0; v < 256; ++v) EXPECT_EQ(c[v], v);
}

TEST(ContrastCurve, SlopePastHalfPiSaturatesEveryLevel) {
    // 1 - 2^-25 rounds to 1 in single precision: the angle passes pi/2, the
    // slope turns negative and both bounds leave the 32-bit range.
    for (float contrast : {0.0f, std::ldexp(1.0f, -25), std::ldexp(1.0f, -30)}) {
        SCOPED_TRACE(contrast);
        // The saturation holds whatever the gain, here unity and 0.33.
        EXPECT_EQ(curve(contrast), constant(255));
        EXPECT_EQ(levels1(contrast, 0.33f, 0.5f), constant(255));
    }
    // Just above that the slope is huge and positive: a flat mid-grey.
    EXPECT_EQ(curve(1e-6f), constant(128));
}

// Bright Mul becomes a gain in 256ths by x 1024: 0.25 gives 256, which is unity, 0.33 gives 337
// and 1.0 gives 1024. Bright Add becomes an offset of (add - 0.5) x 512. At gain 1024, level 63
// becomes 252 and level 64 becomes 256, the first level to clamp to 255.
TEST(ContrastCurve, GainAndOffsetApplyBeforeTheClamp) {
    EXPECT_EQ(levels1(0.5f, 0.0f, 0.5f), constant(0)) << "no gain, no offset";
    EXPECT_EQ(levels1(0.5f, 0.0f, 0.75f), constant(128)) << "no gain, offset 128";
    EXPECT_EQ(levels1(0.66f, 0.33f, 1.0f), constant(255)) << "offset 256";
    const Lut low = levels1(0.66f, 0.33f, 0.0f);
    EXPECT_EQ(*std::max_element(low.begin(), low.end()), 79) << "offset -256 at gain 337";
    const Lut fourfold = levels1(0.5f, 1.0f, 0.5f);
    EXPECT_EQ(fourfold[1], 4);
    EXPECT_EQ(fourfold[63], 252);
    EXPECT_EQ(firstLevelAt(fourfold, 255), 64);
    EXPECT_EQ(lastLevelAt(fourfold, 255), 255);
}

// Pins the default parameters through their table alone, so a change to any default shows up here
// as a moved bound.
TEST(LevelsAdjust1, DefaultTable) {
    const auto t = tablesOf(kLevels1);
    EXPECT_EQ(t[kGreen], t[kBlue]);
    EXPECT_EQ(t[kRed], t[kBlue]);
    const Lut& c = t[kBlue];
    EXPECT_EQ(lastLevelAt(c, 0), 52);
    EXPECT_EQ(c[128], 168);
    EXPECT_EQ(firstLevelAt(c, 255), 168);
    EXPECT_EQ(lastLevelAt(c, 255), 255);
    for (int v = 1; v < 256; ++v) EXPECT_LE(c[v - 1], c[v]) << "level " << v;
}

// One channel's default table, by where it leaves 0 and reaches 255.
struct DefaultTableRow {
    const char* plugin;
    int channel;
    int zeroUpTo;  // last level giving 0
    int at128;
    int fullFrom;  // first level giving 255 (256: none)
    int lastFull;  // last level giving 255 (-1: none)
    int top;       // the largest entry
};

// The Levels2 channels differ only in contrast, so they share 168 at level 128 while their zero
// and full bounds spread. Levels3's blue channel never reaches 255 (full columns 256 and -1) and
// peaks at 218.
TEST(LevelsAdjust, PerChannelDefaultTables) {
    const DefaultTableRow rows[] = {
        {kLevels2, kBlue, 35, 168, 176, 255, 255},  {kLevels2, kGreen, 57, 168, 165, 255, 255},
        {kLevels2, kRed, 74, 168, 156, 255, 255},   {kLevels3, kRed, 77, 255, 125, 255, 255},
        {kLevels3, kGreen, 76, 169, 155, 255, 255}, {kLevels3, kBlue, 106, 41, 256, -1, 218},
    };
    for (const DefaultTableRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.plugin << " channel " << row.channel);
        const Lut c = tablesOf(row.plugin)[row.channel];
        EXPECT_EQ(lastLevelAt(c, 0), row.zeroUpTo);
        EXPECT_EQ(c[128], row.at128);
        EXPECT_EQ(firstLevelAt(c, 255), row.fullFrom);
        EXPECT_EQ(lastLevelAt(c, 255), row.lastFull);
        EXPECT_EQ(*std::max_element(c.begin(), c.end()), row.top);
    }
}

struct Setting {
    float contrast, mul, add;
};

// The settings include the edges: contrast 0, 1 and 1e-6, the identity 0.5/0.25/0.5, a zero offset
// and a gain above unity. This way the per-channel code is matched on saturating, threshold and
// clamped tables too.
const Setting kSettings[] = {
    {0.66f, 0.33f, 0.5f}, {0.5f, 0.25f, 0.5f}, {0.0f, 0.33f, 0.5f}, {1.0f, 0.25f, 0.5f}, {0.1f, 1.0f, 0.2f},
    {0.37f, 0.6f, 0.9f},  {1e-6f, 0.3f, 0.45f}, {0.95f, 0.05f, 0.0f}, {0.83f, 0.71f, 0.62f},
};

// Setting each channel's contrast to one value must reproduce Levels1's table on every channel,
// bit for bit.
TEST(LevelsAdjust2, EqualChannelsMatchTheSingleCurve) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(testing::Message() << s.contrast << " " << s.mul << " " << s.add);
        const Lut expected = levels1(s.contrast, s.mul, s.add);
        const auto t = tablesOf(kLevels2, {{kRedContrast2, s.contrast},
                                           {kGreenContrast2, s.contrast},
                                           {kBlueContrast2, s.contrast},
                                           {kBrightMul2, s.mul},
                                           {kBrightAdd2, s.add}});
        for (int k : {kBlue, kGreen, kRed}) EXPECT_EQ(t[k], expected) << "channel " << k;
    }
}

// The same check as for Levels2, with the gain and offset also repeated per channel.
TEST(LevelsAdjust3, EqualChannelsMatchTheSingleCurve) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(testing::Message() << s.contrast << " " << s.mul << " " << s.add);
        const Lut expected = levels1(s.contrast, s.mul, s.add);
        const auto t = tablesOf(kLevels3, {{kRedContrast3, s.contrast},
                                           {kGreenContrast3, s.contrast},
                                           {kBlueContrast3, s.contrast},
                                           {kRedMul3, s.mul},
                                           {kGreenMul3, s.mul},
                                           {kBlueMul3, s.mul},
                                           {kRedAdd3, s.add},
                                           {kGreenAdd3, s.add},
                                           {kBlueAdd3, s.add}});
        for (int k : {kBlue, kGreen, kRed}) EXPECT_EQ(t[k], expected) << "channel " << k;
    }
}

// Contrast 0 (all 255) and contrast 1 (a threshold at 127/128) are applied to one channel at a
// time, and the other two channels must keep their default tables.
TEST(LevelsAdjust2, EachContrastShapesOnlyItsOwnChannel) {
    const auto defaults = tablesOf(kLevels2);
    const struct {
        uint32_t param;
        int channel;
    } cases[] = {{kRedContrast2, kRed}, {kGreenContrast2, kGreen}, {kBlueContrast2, kBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const auto allFull = tablesOf(kLevels2, {{c.param, 0.0f}});
        const auto threshold = tablesOf(kLevels2, {{c.param, 1.0f}});
        for (int k : {kBlue, kGreen, kRed}) {
            if (k == c.channel) continue;
            EXPECT_EQ(allFull[k], defaults[k]);
            EXPECT_EQ(threshold[k], defaults[k]);
        }
        EXPECT_EQ(allFull[c.channel], constant(255));
        EXPECT_EQ(lastLevelAt(threshold[c.channel], 0), 127);
        EXPECT_EQ(firstLevelAt(threshold[c.channel], 255), 128);
    }
}

// One gain and one offset drive all three channels: gain 0 flattens each channel to 0, and offset
// 1 flattens each to 255.
TEST(LevelsAdjust2, SharedGainAndOffset) {
    const auto noGain = tablesOf(kLevels2, {{kBrightMul2, 0.0f}});
    const auto full = tablesOf(kLevels2, {{kBrightAdd2, 1.0f}});
    for (int k : {kBlue, kGreen, kRed}) {
        EXPECT_EQ(noGain[k], constant(0));
        EXPECT_EQ(full[k], constant(255));
    }
}

// Each channel's own gain and offset are varied, and the other channels must stay at their
// defaults whatever is set.
TEST(LevelsAdjust3, EachChannelsGainAndOffsetChangeOnlyItsByte) {
    const auto defaults = tablesOf(kLevels3);
    const struct {
        uint32_t mul, add;
        int channel;
    } cases[] = {{kRedMul3, kRedAdd3, kRed}, {kGreenMul3, kGreenAdd3, kGreen}, {kBlueMul3, kBlueAdd3, kBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const auto noGain = tablesOf(kLevels3, {{c.mul, 0.0f}});
        const auto flatOffset = tablesOf(kLevels3, {{c.mul, 0.0f}, {c.add, 0.75f}});
        const auto full = tablesOf(kLevels3, {{c.add, 1.0f}});
        const auto lowered = tablesOf(kLevels3, {{c.mul, 1.0f}, {c.add, 0.0f}});
        for (int k : {kBlue, kGreen, kRed}) {
            if (k == c.channel) continue;
            EXPECT_EQ(noGain[k], defaults[k]);
            EXPECT_EQ(full[k], defaults[k]);
            EXPECT_EQ(lowered[k], defaults[k]);
        }
        EXPECT_EQ(noGain[c.channel], constant(0)) << "every default offset is negative";
        // Gain 0 with offset 0.75 leaves only the +128 offset.
        EXPECT_EQ(flatOffset[c.channel], constant(128));
        EXPECT_EQ(full[c.channel], constant(255));
        // Gain 1024 lifts the top of the curve to 1020; 256 below that is still full.
        EXPECT_EQ(lowered[c.channel][255], 255);
        EXPECT_EQ(lowered[c.channel][0], 0);
    }
}

// The Levels1 identity setting, repeated on all nine parameters, must map every level to itself on
// each channel.
TEST(LevelsAdjust3, IdentityTables) {
    const auto t = tablesOf(kLevels3, {{kRedContrast3, 0.5f}, {kGreenContrast3, 0.5f}, {kBlueContrast3, 0.5f},
                                       {kRedMul3, 0.25f}, {kGreenMul3, 0.25f}, {kBlueMul3, 0.25f},
                                       {kRedAdd3, 0.5f}, {kGreenAdd3, 0.5f}, {kBlueAdd3, 0.5f}});
    for (int k : {kBlue, kGreen, kRed})
        for (int v = 0; v < 256; ++v) EXPECT_EQ(t[k][v], v);
}

}  // namespace
