// What a host sees of the area-shading plug-in as a whole: its identity, the
// final mix, alpha, the parameters that must change nothing, pixel sizes and
// threads.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "area_shader_fixture.h"
#include "plugin_identities.h"

namespace areatest {
namespace {

TEST(AreaShaderIdentity, DefinitionValues) { nymtest::expectIdentity(nymtest::identityOf(kPlugin)); }

// Input blue 200 under an effect blue of 100: a fresh accumulator is loaded
// from a white frame, then frozen, and area blue 101 paints (101 x 254) >> 8.
struct MixCase {
    uint32_t depth;
    float amount, alphaMode;
    Pixel expected;
    int alpha;  // expected output alpha, -1 for 3-byte frames
};

TEST(AreaShaderMix, AtopForFourBytesOverForThree) {
    const MixCase cases[] = {
        {kDepth32, 0.0f, 0.0f, {0, 0, 0}, 77},   // atop at amount 0 clears every colour byte
        {kDepth32, 0.0f, 1.0f, {0, 0, 0}, 255},
        {kDepth32, byteParam(127), 0.0f, {75, 25, 12}, 77},
        {kDepth32, 1.0f, 0.0f, {100, 0, 0}, 77},
        {kDepth24, 0.0f, 0.0f, {200, 100, 50}, -1},
        {kDepth24, byteParam(127), 0.0f, {125, 50, 25}, -1},
        {kDepth24, 1.0f, 0.0f, {100, 0, 0}, -1},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(std::string(c.depth == kDepth32 ? "4 bytes" : "3 bytes") + ", amount " +
                     std::to_string(c.amount) + ", alpha mode " + std::to_string(c.alphaMode));
        Instance inst(kPlugin, 4, 3, c.depth);
        showAccumulator(inst);
        inst.set({{kAreaBlue, byteParam(101)}, {kAreaGreen, 0.0f}, {kAreaRed, 0.0f}});
        inst.set({{kFxAmount, c.amount}, {kAlphaMode, c.alphaMode}});
        const Frame out = shadeWithAccumulator(inst, std::vector<int>(12, 254),
                                               nymtest::solidFrame(12, inst.bpp(), {200, 100, 50, 77}));
        for (size_t i = 0; i < 12; ++i) {
            ASSERT_EQ(colourOf(out, i, inst.bpp()), c.expected) << "pixel " << i;
            if (c.alpha >= 0) {
                ASSERT_EQ(out[i * 4 + 3], c.alpha) << "pixel " << i;
            }
        }
    }
}

// A few frames of a varied picture through one fresh instance, with
// "Feedback" high enough that every pixel class turns up.
std::vector<Frame> runFrames(uint32_t depth, const std::vector<std::pair<uint32_t, float>>& settings,
                             uint32_t width = 64, uint32_t height = 24) {
    Instance inst(kPlugin, width, height, depth);
    inst.set(kFeedback, 0.75f);
    for (const auto& [i, v] : settings) inst.set(i, v);
    std::vector<Frame> outs;
    for (uint32_t seed = 1; seed <= 3; ++seed) outs.push_back(inst.process(host::testFrame(width, height, inst.bpp(), seed)));
    return outs;
}

TEST(AreaShaderOutput, ParametersWithoutEffectChangeNoByte) {
    for (uint32_t depth : {kDepth32, kDepth24}) {
        const std::vector<Frame> base = runFrames(depth, {});
        for (uint32_t p : {kAreaAlpha, kBorderAlpha, kBkgrAlpha, kBkgrInput, kInvertLimit})
            for (float v : {0.0f, 1.0f}) {
                SCOPED_TRACE("parameter " + std::to_string(p) + " at " + std::to_string(v));
                EXPECT_EQ(runFrames(depth, {{p, v}}), base);
            }
    }
}

TEST(AreaShaderOutput, AlphaModeOnlyAtOneSetsAlpha255) {
    const std::vector<Frame> base = runFrames(kDepth32, {});
    for (float mode : {0.49f, 0.5f, 0.99f}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(runFrames(kDepth32, {{kAlphaMode, mode}}), base);
    }
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const Frame input = host::testFrame(64, 24, 4, seed);
        for (size_t i = 3; i < input.size(); i += 4) ASSERT_EQ(base[seed - 1][i], input[i]) << "byte " << i;
    }
    const std::vector<Frame> opaque = runFrames(kDepth32, {{kAlphaMode, 1.0f}});
    for (size_t n = 0; n < opaque.size(); ++n)
        for (size_t i = 0; i < opaque[n].size(); ++i) {
            const int expected = i % 4 == 3 ? 255 : base[n][i];
            ASSERT_EQ(opaque[n][i], expected) << "frame " << n << ", byte " << i;
        }
}

TEST(AreaShaderOutput, ThreeAndFourByteFramesGiveTheSameEffect) {
    // At "FX Amount" 1 both composites give the effect frame's colour bytes.
    const std::vector<Frame> four = runFrames(kDepth32, {{kFxAmount, 1.0f}});
    const std::vector<Frame> three = runFrames(kDepth24, {{kFxAmount, 1.0f}});
    for (size_t n = 0; n < four.size(); ++n) EXPECT_EQ(nymtest::withoutAlpha(four[n]), three[n]) << "frame " << n;
}

TEST(AreaShaderOutput, SameBytesWithAnyThreadCount) {
    for (uint32_t depth : {kDepth32, kDepth24}) {
        SCOPED_TRACE(depth == kDepth32 ? "4 bytes" : "3 bytes");
        nymtest::expectSameWithAnyThreadCount([&] {
            const uint32_t w = 403, h = 247;  // large enough to be spread over threads
            Instance inst(kPlugin, w, h, depth);
            std::vector<Frame> outs;
            const std::vector<std::pair<uint32_t, float>> settings[] = {
                {},
                {{kContrast, 0.3f}, {kInvert, 0.9f}, {kFeedback, 1.0f}},
                {{kLimit, 0.2f}, {kCutBrightness, 0.7f}, {kCutRange, 0.1f}, {kBorderFade, 0.6f}},
            };
            uint32_t seed = 1;
            for (const auto& s : settings) {
                for (const auto& [i, v] : s) inst.set(i, v);
                const Frame input = host::testFrame(w, h, inst.bpp(), seed++);
                outs.push_back(inst.process(input));
                outs.push_back(inst.processCopy(input));
                outs.push_back(inst.processList(input));
            }
            return outs;
        });
    }
}

}  // namespace
}  // namespace areatest
