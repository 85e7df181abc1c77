// What each variation makes of a pixel: worked values, whole tables shown
// through a frame of every byte value, and the edge cases of each rule. Every
// case runs on both members of its pair and at both pixel sizes.
#include <functional>

#include "wave_support.h"

namespace {

using wavetest::effectOf;
using wavetest::Frame;
using wavetest::Settings;

// A pixel (blue, green, red) and the colour bytes it becomes; -1 leaves a byte unchecked.
struct PixelCheck {
    uint8_t in[3];
    int out[3];
};

struct PixelCase {
    const char* what;
    int variation;
    Settings settings;
    std::vector<PixelCheck> pixels;
};

const PixelCase kPixelCases[] = {
    {"variation 1 defaults: the blue table's first and last entries", 1, {},
     {{{0, 0, 0}, {39, -1, -1}}, {{1, 1, 1}, {40, -1, -1}}, {{2, 2, 2}, {41, -1, -1}}, {{3, 3, 3}, {42, -1, -1}},
      {{253, 253, 253}, {176, -1, -1}}, {{254, 254, 254}, {174, -1, -1}}, {{255, 255, 255}, {172, -1, -1}}}},
    // Single-precision products in the order (parameter x 255) x blend; red
    // would be 101 with (parameter x blend) first, blue 78 with either other order.
    {"variation 1 start offsets are formed in the written order", 1,
     {{"Blend", 0.625f}, {"Red", 0.64f}, {"Nr Folds", 0}}, {{{0, 0, 0}, {-1, -1, 102}}}},
    {"variation 1 start offsets are formed in the written order, other blend", 1,
     {{"Blend", 0.4453125f}, {"Blue", 0.6957f}, {"Nr Folds", 0}}, {{{0, 0, 0}, {79, -1, -1}}}},
    {"variation 1, blend 1 without folds: the blue ramp tops out, then falls and wraps", 1,
     {{"Blend", 1}, {"Blue", 0.67f}, {"Blue Inv", 0.67f}, {"Nr Folds", 0}},
     {{{0, 0, 0}, {170, -1, -1}}, {{85, 85, 85}, {255, -1, -1}}, {{86, 86, 86}, {246, -1, -1}},
      {{255, 255, 255}, {168, -1, -1}}}},

    {"variation 2 defaults: the blue byte alone decides", 2, {},
     {{{0, 0, 0}, {193, 249, 226}}, {{0, 77, 201}, {193, 249, 226}}, {{100, 100, 100}, {34, 40, 108}},
      {{100, 3, 250}, {34, 40, 108}}}},
    {"variation 2 without folds: twice through the bare ramps from 86, 67 and 73", 2, {{"Nr Folds", 0}},
     {{{0, 0, 0}, {172, 134, 146}}}},

    // (0.45 x 12) x 25 truncates to 134 (0.45 x (12 x 25) would give 135):
    // entry 0 is 134, and entry 134 is 268 folded to 244.
    {"variation 2 second-triple values are formed in the written order", 2,
     {{"Blend", 0.1f}, {"Blue Add 1", 0.45f}, {"Nr Folds", 0}}, {{{0, 0, 0}, {244, -1, -1}}}},

    {"variation 3 defaults: entry 0 of each table", 3, {}, {{{0, 0, 0}, {99, 89, 99}}}},
    {"variation 3, steepest red fold: rises by one per two entries, falls by 12 and wraps", 3,
     {{"Blend", 1}, {"Red", 1}, {"Red Inv", 1}, {"Nr Folds", 0}},
     {{{0, 0, 0}, {-1, -1, 191}}, {{127, 127, 127}, {-1, -1, 255}}, {{128, 128, 128}, {-1, -1, 255}},
      {{129, 129, 129}, {-1, -1, 243}}, {{130, 130, 130}, {-1, -1, 243}}, {{131, 131, 131}, {-1, -1, 231}},
      {{132, 132, 132}, {-1, -1, 231}}, {{250, 250, 250}, {-1, -1, 35}}, {{253, 253, 253}, {-1, -1, 11}},
      {{254, 254, 254}, {-1, -1, 11}}, {{255, 255, 255}, {-1, -1, 255}}}},

    {"variation 4 defaults: black and white", 4, {},
     {{{0, 0, 0}, {102, 36, 100}}, {{255, 255, 255}, {127, 126, 127}}}},
    {"variation 4 without table frequency: every table holds 64", 4, {{"Nr Folds 1", 0}},
     {{{0, 0, 0}, {64, 64, 64}}, {{255, 255, 255}, {64, 64, 64}}, {{10, 200, 77}, {64, 64, 64}}}},

    {"variation 5 defaults: black and white, and white's brightness entry shared", 5, {},
     {{{0, 0, 0}, {126, 135, 52}}, {{255, 255, 255}, {218, 186, 34}}, {{255, 254, 254}, {218, 186, 34}},
      {{253, 255, 255}, {218, 186, 34}}}},
    {"variation 5 without frequencies: half the height of 255, halved", 5,
     {{"Nr Folds 1", 0}, {"Nr Folds 2", 0}, {"Blend", 0.8f}},
     {{{0, 0, 0}, {63, 63, 63}}, {{255, 255, 255}, {63, 63, 63}}, {{9, 140, 31}, {63, 63, 63}}}},
    {"variation 5, blend 0 and half the red amplitude", 5, {{"Nr Folds 1", 0}, {"Blend", 0}, {"Red Add", 0.5f}},
     {{{0, 0, 0}, {63, 63, 31}}, {{200, 100, 0}, {63, 63, 31}}}},
    {"variation 5, an Add of 1 blacks out its channel", 5, {{"Red Add", 1}, {"Blue Add", 1}},
     {{{0, 0, 0}, {0, 135, 0}}, {{255, 255, 255}, {0, 186, 0}}, {{30, 90, 120}, {0, -1, 0}}}},
};

TEST(WaveColourVariations, PixelsBecomeTheirWorkedValues) {
    for (const PixelCase& c : kPixelCases) {
        Frame frame;
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            const uint8_t* p = c.pixels[i].in;
            frame.insert(frame.end(), {p[0], p[1], p[2], uint8_t(40 + 31 * i)});
        }
        for (const std::string& member : {wavetest::opaqueMember(c.variation), wavetest::alphaMember(c.variation)}) {
            SCOPED_TRACE(member + ": " + c.what);
            const Frame out = effectOf(member, c.settings, frame);
            for (size_t i = 0; i < c.pixels.size(); ++i)
                for (int b = 0; b < 3; ++b)
                    if (c.pixels[i].out[b] >= 0) {
                        EXPECT_EQ(out[4 * i + b], c.pixels[i].out[b]) << "pixel " << i << " byte " << b;
                    }
        }
    }
}

// Entry j of a ramp from i = start + j that folds down past 255 by k/256 per
// entry, rounded down, and wraps to its low byte.
int foldedRamp(int i, int k) {
    const int g = i <= 255 ? i : 255 - (k * (i - 255) + 255) / 256;
    return ((g % 256) + 256) % 256;
}

// A whole table, read off a frame holding every byte value: expected(c, j)
// is colour byte c of the output for input byte j, or -1 to skip it.
struct TableCase {
    const char* what;
    int variation;
    Settings settings;
    std::function<int(int c, int j)> expected;
};

const TableCase kTableCases[] = {
    {"variation 1 without folds shows the default start offsets and fold slopes", 1, {{"Nr Folds", 0}},
     [](int c, int j) {
         const int start[3] = {40, 29, 40}, k[3] = {490, 592, 248};
         return foldedRamp(start[c] + j, k[c]);
     }},
    {"variation 1, blend 1: red starts at 170 and folds by 1044/256", 1,
     {{"Blend", 1}, {"Red", 0.67f}, {"Red Inv", 0.34f}, {"Nr Folds", 0}},
     [](int c, int j) { return c == 2 ? foldedRamp(170 + j, 1044) : -1; }},
    {"variation 1, blend 1: blue starts at 170 and folds by 2058/256", 1,
     {{"Blend", 1}, {"Blue", 0.67f}, {"Blue Inv", 0.67f}, {"Nr Folds", 0}},
     [](int c, int j) { return c == 0 ? foldedRamp(170 + j, 2058) : -1; }},
    {"variation 1, a fold slope of 0 holds 255 past the top", 1,
     {{"Blend", 1}, {"Green", 1}, {"Green Inv", 0}, {"Nr Folds", 0}},
     [](int c, int) { return c == 1 ? 255 : -1; }},
    // start 255 and F = pi/2 make the sine gain exactly 1: g doubles, past 255
    // at entry 0 and far below 0 at the end.
    {"variation 1, a gain of exactly 2 wraps above and below", 1,
     {{"Blend", 1}, {"Blue", 1}, {"Blue Inv", 1}, {"Nr Folds", 0.0078125f}},
     [](int c, int j) { return c == 0 ? ((510 - 24 * j) % 256 + 256) % 256 : -1; }},
    // Just off pi/2 the sine is 1 - 4.5e-12: in double precision g x s then
    // truncates one step toward zero (a float product would round to g).
    {"variation 1, the sine gain is applied in double precision", 1,
     {{"Blend", 1}, {"Blue", 1}, {"Blue Inv", 1}, {"Nr Folds", 0.0078125f + 0x1p-26f}},
     [](int c, int j) {
         const int g = 255 - 12 * j;
         return c == 0 ? ((2 * g - (g > 0 ? 1 : -1)) % 256 + 256) % 256 : -1;
     }},

    // The same gain of 1 on a ramp from 3072: v = 6144 + 2j folds to -2j
    // modulo 256 (6654 gives 2), and twice through the table that is 4j.
    {"variation 2, the largest values fold into the table", 2,
     {{"Blend", 1}, {"Blue", 1}, {"Blue Add 1", 1}, {"Nr Folds", 0.0625f}},
     [](int c, int j) { return c == 0 ? 4 * j % 256 : -1; }},
    // sin(8 pi) is a hair below 0: too small to move any entry.
    {"variation 2, green phase 255 at 8 pi leaves the bare ramp", 2,
     {{"Blend", 1}, {"Green", 1}, {"Green Add 1", 0}, {"Nr Folds", 1}},
     [](int c, int j) { return c == 1 ? j : -1; }},
    {"variation 2, blend 0 gives a grey picture of the blue byte", 2, {{"Blend", 0}, {"Nr Folds", 1}},
     [](int, int j) { return j; }},

    {"variation 3, blend 0 without folds: 64 plus half the byte", 3, {{"Blend", 0}, {"Nr Folds", 0}},
     [](int, int j) { return 64 + (j >> 1); }},
    {"variation 3 without folds: half-slope ramps from the default start offsets", 3, {{"Nr Folds", 0}},
     [](int c, int j) {
         const int start[3] = {71, 51, 71};
         return 64 + ((start[c] + j) >> 1);
     }},
    {"variation 3, a fold slope of 0 holds 255 past the top", 3,
     {{"Blend", 1}, {"Red", 1}, {"Red Inv", 0}, {"Nr Folds", 0}},
     [](int c, int j) { return c == 2 ? std::min(255, 64 + ((255 + j) >> 1)) : -1; }},
};

TEST(WaveColourVariations, WholeTablesFollowTheirRules) {
    const Frame ramp = wavetest::rampFrame();
    for (const TableCase& c : kTableCases) {
        for (const std::string& member : {wavetest::opaqueMember(c.variation), wavetest::alphaMember(c.variation)}) {
            SCOPED_TRACE(member + ": " + c.what);
            const Frame out = effectOf(member, c.settings, ramp);
            for (int j = 0; j < 256; ++j)
                for (int b = 0; b < 3; ++b) {
                    const int want = c.expected(b, j);
                    if (want >= 0) {
                        EXPECT_EQ(out[4 * j + b], want) << "entry " << j << " byte " << b;
                    }
                }
        }
    }
}

// Pixels (b, x, y) with other bytes varying, for properties that compare pixels.
Frame mixedFrame() {
    Frame f;
    for (int j = 0; j < 256; ++j) f.insert(f.end(), {uint8_t(j), uint8_t(j * 7 + 3), uint8_t(255 - j * 3), uint8_t(j)});
    return f;
}

TEST(WaveColourVariations, Variation2ReadsOnlyTheBlueByte) {
    const Frame mixed = mixedFrame(), ramp = wavetest::rampFrame();
    for (const Settings& s : {Settings{}, Settings{{"Blend", 0.9f}, {"Nr Folds", 0.7f}, {"Red", 0.2f}}}) {
        const Frame fromMixed = effectOf("NymUndular2", s, mixed);
        const Frame fromGrey = effectOf("NymUndular2", s, ramp);
        EXPECT_EQ(nymtest::withoutAlpha(fromMixed), nymtest::withoutAlpha(fromGrey));
    }
}

TEST(WaveColourVariations, Variation4IndexOffsetsWrapRatherThanClamp) {
    // With blend 1 an Add of 1 is an offset of 3072, a whole number of turns.
    const Settings base{{"Blend", 1}, {"Red", 0}, {"Green", 0}, {"Blue", 0}, {"Nr Folds 1", 0.9f}, {"Nr Folds 2", 0.4f}};
    Settings full = base, none = base;
    for (const char* add : {"Red Add", "Green Add", "Blue Add"}) {
        full.push_back({add, 1});
        none.push_back({add, 0});
    }
    const Frame input = mixedFrame();
    EXPECT_EQ(effectOf("NymUndular4", full, input), effectOf("NymUndular4", none, input));
}

TEST(WaveColourVariations, Variation4WithoutBrightnessWaveMapsEachByteOnItsOwn) {
    // "Nr Folds 2" 0 makes the gain the same for every pixel: a byte's result
    // no longer depends on the other two bytes.
    const Settings s{{"Nr Folds 2", 0}, {"Nr Folds 1", 0.8f}};
    const Frame fromMixed = effectOf("NymUndular4", s, mixedFrame());
    const Frame fromGrey = effectOf("NymUndular4", s, wavetest::rampFrame());
    for (int j = 0; j < 256; ++j) EXPECT_EQ(fromMixed[4 * j], fromGrey[4 * j]) << "blue byte " << j;
    // With the brightness wave the same blue byte gives other results.
    const Frame waved = effectOf("NymUndular4", {{"Nr Folds 1", 0.8f}, {"Nr Folds 2", 0.6f}}, mixedFrame());
    const Frame wavedGrey = effectOf("NymUndular4", {{"Nr Folds 1", 0.8f}, {"Nr Folds 2", 0.6f}}, wavetest::rampFrame());
    EXPECT_NE(nymtest::withoutAlpha(waved), nymtest::withoutAlpha(wavedGrey));
}

TEST(WaveColourVariations, Variation4And5BlendZeroTreatsTheChannelsAlike) {
    for (int v : {4, 5}) {
        SCOPED_TRACE(v);
        const Frame out = effectOf(wavetest::opaqueMember(v), {{"Blend", 0}}, wavetest::rampFrame());
        for (int j = 0; j < 256; ++j) {
            EXPECT_EQ(out[4 * j + 1], out[4 * j]) << "grey " << j;
            EXPECT_EQ(out[4 * j + 2], out[4 * j]) << "grey " << j;
        }
    }
}

TEST(WaveColourVariations, BrightnessIndexOfVariations4And5NeverReaches255) {
    // At "Nr Folds 2" (variation 4) or "Nr Folds 3" (variation 5) of 1 the
    // wave's entries 254 and 255 differ (54 and 63, 62 and 63). Sums 763 to 765 all read
    // entry 254, so white and near-white pixels with the same blue byte agree;
    // reading entry 255 for white would set it apart.
    const Frame frame = {255, 255, 255, 0, 255, 254, 254, 0, 255, 253, 255, 0};
    {
        const Frame out = effectOf("NymUndular4", {{"Nr Folds 2", 1}, {"Nr Folds 1", 0.7f}}, frame);
        EXPECT_EQ(out[0], out[4]);
        EXPECT_EQ(out[0], out[8]);
    }
    {
        const Frame out = effectOf("NymUndular5", {{"Nr Folds 3", 1}}, frame);
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(out[b], out[4 + b]);
            EXPECT_EQ(out[b], out[8 + b]);
        }
    }
}

TEST(WaveColourVariations, Variation5ColourFollowsTheByteSumAlone) {
    // Equal sums, equal colours; black always reads the wave's entry 0.
    const Frame frame = {10, 20, 30, 0, 30, 20, 10, 0, 20, 20, 20, 0, 60, 0, 0, 0, 0, 0, 0, 0};
    for (const Settings& s : {Settings{}, Settings{{"Nr Folds 3", 0.9f}, {"Blend", 0.7f}}}) {
        const Frame out = effectOf("NymUndular5", s, frame);
        for (int p = 1; p < 4; ++p)
            for (int b = 0; b < 3; ++b) EXPECT_EQ(out[4 * p + b], out[b]) << "pixel " << p;
    }
    const Frame noWave = effectOf("NymUndular5", {{"Nr Folds 3", 0}}, frame);
    const Frame waved = effectOf("NymUndular5", {{"Nr Folds 3", 0.9f}}, frame);
    // Without a wave every pixel takes entry 64, which black reads anyway.
    for (int p = 0; p < 5; ++p)
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(noWave[4 * p + b], noWave[16 + b]) << "pixel " << p;
            EXPECT_EQ(waved[16 + b], noWave[16 + b]);
        }
}

}  // namespace
