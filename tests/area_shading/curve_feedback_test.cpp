// The contrast curve and the brightness accumulator, read through the output:
// with every pixel an area pixel painted area blue 255, a pixel's blue byte is
// (255 x value) >> 8 of the value it was painted with.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "area_shader_fixture.h"

namespace areatest {
namespace {

using Entries = std::vector<std::pair<int, int>>;  // (accumulator value, curve entry)

// Pairs every accumulator value 0..254 with entry(v); 255 is left out because no luma, and so no
// accumulator value, exceeds 254.
Entries allOf(const std::function<int(int)>& entry) {
    Entries e;
    for (int v = 0; v < 255; ++v) e.emplace_back(v, entry(v));
    return e;
}

// Entries of the default curve ("Contrast" 0.8) known independently.
Entries defaultCurve(bool inverted) {
    // Checks the default curve only where it is known: 0..107 give 0 and 148..254 give 255, since
    // at contrast 0.8 the stretched part runs from lo 107 to hi 148, plus a few sampled points in
    // between; unlisted values are not checked.
    Entries e;
    for (int v = 0; v <= 107; ++v) e.emplace_back(v, 0);
    for (auto [v, x] : Entries{{108, 2}, {109, 9}, {110, 15}, {120, 78}, {124, 103}, {125, 110}, {128, 128},
                               {140, 203}, {147, 247}})
        e.emplace_back(v, x);
    for (int v = 148; v < 255; ++v) e.emplace_back(v, 255);
    // Inversion flips each expected entry to 255 minus it, so 128 stays 128 and 120 becomes 177.
    if (inverted)
        for (auto& p : e) p.second = 255 - p.second;
    return e;
}

// At contrast 1 the curve's lo and hi are both 128, and 128 itself lands on the high side, so
// step(128) is 255.
int step(int v) { return v < 128 ? 0 : 255; }

struct CurveCase {
    const char* what;
    float contrast, invert, invertLimit;
    Entries entries;
};

TEST(AreaShaderCurve, EntriesAtContrastsAndInversions) {
    const CurveCase cases[] = {
        {"default contrast", 0.8f, 0.25f, 0.75f, defaultCurve(false)},
        {"contrast 0 is nearly the identity", 0.0f, 0.25f, 0.75f,
         allOf([](int v) { return v == 0 ? 0 : v < 128 ? v + 1 : v == 128 ? 128 : v - 1; })},
        {"contrast 1 is a step at 128", 1.0f, 0.25f, 0.75f, allOf(step)},
        {"invert 0.5 does not invert", 1.0f, 0.5f, 0.75f, allOf(step)},
        {"invert above 0.5 inverts", 1.0f, 0.51f, 0.75f, allOf([](int v) { return 255 - step(v); })},
        {"invert 1 inverts the default curve", 0.8f, 1.0f, 0.75f, defaultCurve(true)},
        {"invert limit 0 changes nothing", 0.8f, 0.25f, 0.0f, defaultCurve(false)},
        {"invert limit 1 changes nothing", 0.8f, 0.25f, 1.0f, defaultCurve(false)},
    };
    // Two rows of width 255 that each hold every value 0..254 once, so pixel v of the second row
    // sits at index 255 + v and must show the same entry as the first row.
    std::vector<int> lumas;
    for (int row = 0; row < 2; ++row)
        for (int v = 0; v < 255; ++v) lumas.push_back(v);
    for (uint32_t depth : {kDepth32, kDepth24}) {
        for (const CurveCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (depth == kDepth32 ? ", 4 bytes" : ", 3 bytes"));
            Instance inst(kPlugin, 255, 2, depth);
            showAccumulator(inst);
            // A cut range of 255..255 remaps every area pixel (values stay below 255).
            inst.set({{kCutBrightness, 1.0f}, {kCutRange, 0.0f}, {kFeedback, 1.0f}});
            inst.set({{kContrast, c.contrast}, {kInvert, c.invert}, {kInvertLimit, c.invertLimit}});
            const Frame out = inst.process(lumaFrame(lumas, inst.bpp()));
            for (auto [v, entry] : c.entries) {
                // A pixel's blue byte comes first, so index v x bpp is pixel v's blue, which is
                // (255 x entry) >> 8.
                EXPECT_EQ(out[size_t(v) * inst.bpp()], seenAs(entry)) << "entry " << v;
                EXPECT_EQ(out[size_t(255 + v) * inst.bpp()], seenAs(entry)) << "entry " << v << ", second row";
            }
        }
    }
}

struct FeedbackStep {
    float feedback;
    Pixel input;
    int expected;  // every accumulator entry after the frame
};

const Pixel kWhite{255, 255, 255}, kBlack{0, 0, 0}, kBrown{200, 100, 50};  // lumas 254, 0, 94

// With K = int(0.45 x 256) = 115, a fresh accumulator moves to ((254 - 0) x 115) >> 8 = 114, then
// 114 + (140 x 115 >> 8) = 176, then 176 + (78 x 115 >> 8) = 211. The black step gives 94 + ((-94
// x 115) >> 8) = 94 - 43 = 51.
TEST(AreaShaderFeedback, AccumulatorFollowsTheFramesByTheFeedbackWeight) {
    const std::vector<std::pair<const char*, std::vector<FeedbackStep>>> sequences = {
        {"feedback 0.45, 1 and 0",
         {
             {0.45f, kWhite, 114},  // K = 115 from a dark start
             {0.45f, kWhite, 176},
             {0.45f, kWhite, 211},
             {1.0f, kBrown, 94},  // K = 256 takes the frame's luma
             {0.0f, kWhite, 94},  // K = 0 holds it
             {0.45f, kBlack, 51},  // moving down rounds toward minus infinity
         }},
        {"feedback 0 freezes a fresh accumulator at zero",
         {
             {0.0f, kWhite, 0},
             {0.0f, kWhite, 0},
             {1.0f, kWhite, 254},
         }},
    };
    for (uint32_t depth : {kDepth32, kDepth24}) {
        for (const auto& [what, steps] : sequences) {
            SCOPED_TRACE(std::string(what) + (depth == kDepth32 ? ", 4 bytes" : ", 3 bytes"));
            // Each sequence and depth gets a fresh 7 x 5 instance, so every sequence starts from
            // an accumulator of zeros.
            Instance inst(kPlugin, 7, 5, depth);
            showAccumulator(inst);
            for (size_t n = 0; n < steps.size(); ++n) {
                inst.set(kFeedback, steps[n].feedback);
                const Frame out = inst.process(nymtest::solidFrame(35, inst.bpp(), {steps[n].input[0],
                                                                                    steps[n].input[1],
                                                                                    steps[n].input[2], 99}));
                // ASSERT_EQ ends the sequence at the first wrong pixel.
                for (size_t i = 0; i < 35; ++i)
                    ASSERT_EQ(out[i * inst.bpp()], seenAs(steps[n].expected)) << "frame " << n << ", pixel " << i;
            }
        }
    }
}

// Feedback stays at its default 0.45 (K = 115). The four frames continue one sequence, 114, 176,
// 211 and then 211 + (43 x 115 >> 8) = 230, only if all three entry points move the same
// accumulator.
TEST(AreaShaderFeedback, FramesOfEveryEntryPointFeedOneAccumulator) {
    for (uint32_t depth : {kDepth32, kDepth24}) {
        SCOPED_TRACE(depth == kDepth32 ? "4 bytes" : "3 bytes");
        Instance inst(kPlugin, 6, 4, depth);
        showAccumulator(inst);
        const Frame white = nymtest::solidFrame(24, inst.bpp(), {255, 255, 255, 40});
        const std::pair<const char*, std::function<Frame()>> runs[] = {
            {"code 3", [&] { return inst.process(white); }},
            {"code 14", [&] { return inst.processCopy(white); }},
            {"code 16", [&] { return inst.processList(white); }},
            {"code 3 again", [&] { return inst.process(white); }},
        };
        const int expected[] = {114, 176, 211, 230};
        for (size_t n = 0; n < std::size(runs); ++n) {
            const Frame out = runs[n].second();
            for (size_t i = 0; i < 24; ++i) ASSERT_EQ(out[i * inst.bpp()], seenAs(expected[n])) << runs[n].first;
        }
    }
}

}  // namespace
}  // namespace areatest
