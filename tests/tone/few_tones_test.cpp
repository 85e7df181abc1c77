// The palette reduction's tables: level counts by scale, and the gain,
// including the inverting gains below 0.5.
#include <algorithm>
#include <set>

#include "plugin_test.h"
#include "tone_tables.h"

namespace {

using tonetest::kBlue;
using tonetest::kGreen;
using tonetest::kRed;
using tonetest::Lut;
using tonetest::tablesOf;

// The library name passed to tablesOf and to Instance.
constexpr char kFewTones[] = "NymFewTones1";
// Indices must follow NymFewTones1's parameter table in order: Red Scale is 0 and FX Amount is 9.
enum Param {
    kRedScale = 0, kGreenScale, kBlueScale, kAlphaScale,
    kRedMul, kGreenMul, kBlueMul, kAlphaMul, kAlphaMode, kAmount,
};

// The distinct output levels in ascending order, collected through a std::set. The default tables
// give 11 of them.
std::vector<int> valuesOf(const Lut& t) {
    const std::set<int> s(t.begin(), t.end());
    return {s.begin(), s.end()};
}

// Only the red scale and gain are set; everything else keeps its default. Only the red table is
// kept.
Lut redTable(float scale, float mul) { return tablesOf(kFewTones, {{kRedScale, scale}, {kRedMul, mul}})[kRed]; }

TEST(FewTones, DefaultsGiveElevenLevels) {
    const auto t = tablesOf(kFewTones);
    // Levels are about 23.2 apart. 232, the value at input 255, is also the top listed for scale
    // 0.2 in LevelCountFollowsScale.
    const std::vector<int> levels = {0, 23, 46, 69, 93, 116, 139, 162, 186, 209, 232};
    for (int k : {kBlue, kGreen, kRed}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(valuesOf(t[k]), levels);
        // Inputs 0 to 23 stay at level 0 and 24 is the first to reach 23, which matches
        // firstNonZero 24 for scale 0.2.
        EXPECT_EQ(t[k][23], 0);
        EXPECT_EQ(t[k][24], 23);
        EXPECT_EQ(t[k][255], 232);
        for (int v = 1; v < 256; ++v) EXPECT_LE(t[k][v - 1], t[k][v]);
    }
}

struct ScaleCase {
    float scale;
    size_t levels;
    int top;           // value of input 255 at unity gain
    int firstNonZero;  // first input leaving level 0 (256: none)
};

TEST(FewTones, LevelCountFollowsScale) {
    const ScaleCase cases[] = {
        {0.0f, 1, 0, 256}, {0.03f, 2, 128, 128}, {0.2f, 11, 232, 24}, {1.0f, 52, 251, 5},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.scale);
        const Lut t = redTable(c.scale, 0.75f);
        EXPECT_EQ(valuesOf(t).size(), c.levels);
        EXPECT_EQ(t[255], c.top);
        EXPECT_EQ(t[0], 0);
        const auto first = std::find_if(t.begin(), t.end(), [](int v) { return v != 0; });
        EXPECT_EQ(first - t.begin(), c.firstNonZero);
    }
}

TEST(FewTones, TwoLevelsAtEachGain) {
    const struct {
        float mul;
        int upper;
    } cases[] = {{0.75f, 128}, {1.0f, 255}, {0.25f, 127}, {0.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mul);
        const Lut t = redTable(0.03f, c.mul);
        for (int v = 0; v < 128; ++v) EXPECT_EQ(t[v], 0) << "input " << v;
        for (int v = 128; v < 256; ++v) EXPECT_EQ(t[v], c.upper) << "input " << v;
    }
}

TEST(FewTones, GainScalesOrInvertsTheLevels) {
    for (float scale : {0.2f, 0.55f, 1.0f}) {
        SCOPED_TRACE(scale);
        const Lut unity = redTable(scale, 0.75f);
        const Lut doubled = redTable(scale, 1.0f);
        const Lut zero = redTable(scale, 0.5f);
        const Lut inverted = redTable(scale, 0.25f);
        const Lut invertedDouble = redTable(scale, 0.0f);
        for (int k = 0; k < 256; ++k) {
            SCOPED_TRACE(k);
            const int v = unity[k];
            // For example, a level of 232 doubles to 464 and is held at 255.
            EXPECT_EQ(doubled[k], std::min(255, 2 * v));
            EXPECT_EQ(zero[k], 0);
            // The lowest level stays black; the others count down from white.
            EXPECT_EQ(inverted[k], v == 0 ? 0 : 255 - v);
            // For example, a level of 128 gives 255 - 256, which is held at 0.
            EXPECT_EQ(invertedDouble[k], v == 0 ? 0 : std::max(0, 255 - 2 * v));
        }
    }
}

TEST(FewTones, EachChannelHasItsOwnScaleAndGain) {
    // Green keeps its default scale, so gain 1.0 doubles its level 23 at input 24 to 46 and clamps
    // 232 at input 255 to 255.
    const auto t = tablesOf(kFewTones, {{kBlueScale, 0.0f}, {kGreenMul, 1.0f}, {kRedScale, 1.0f}});
    EXPECT_EQ(valuesOf(t[kBlue]), std::vector<int>{0});
    EXPECT_EQ(t[kGreen][255], 255);
    EXPECT_EQ(t[kGreen][24], 46);
    EXPECT_EQ(valuesOf(t[kRed]).size(), 52u);
}

TEST(FewTones, AlphaParametersChangeNothing) {
    for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
        // The whole frame is compared at both depths, so in 32-bit frames the alpha bytes are
        // covered too. altered is reused across values with the three alpha parameters changed
        // between runs.
        nymtest::Instance plain(kFewTones, 23, 11, depth), altered(kFewTones, 23, 11, depth);
        const nymtest::Frame in = host::testFrame(23, 11, plain.bpp());
        const nymtest::Frame expected = plain.process(in);
        for (float v : {0.0f, 0.5f, 1.0f}) {
            altered.set({{kAlphaScale, v}, {kAlphaMul, v}, {kAlphaMode, v}});
            EXPECT_EQ(altered.process(in), expected) << "alpha parameters at " << v;
        }
    }
}

}  // namespace
