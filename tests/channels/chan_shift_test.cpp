// NymChanShift1: each colour channel read from its own offset position,
// running linearly through the frame and wrapping, then mixed by "Blend".
#include "plugin_test.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

enum { kRedX, kRedY, kGreenX, kGreenY, kBlueX, kBlueY, kBlend };

// Expected output with "Blend" 1 on a 4-byte frame: channel c of pixel k from pixel (k + start[c]) mod T.
Frame shifted(const Frame& in, size_t pixels, const size_t start[3]) {
    Frame out = in;
    for (size_t k = 0; k < pixels; ++k)
        for (int c = 0; c < 3; ++c) out[k * 4 + c] = in[((k + start[c]) % pixels) * 4 + c];
    return out;
}

TEST(ChanShift, DefaultsReadEightRowsAndTwelvePixelsEarlier) {
    const uint32_t w = 640, h = 480;
    Instance inst("NymChanShift1", w, h, nymtest::kDepth32);
    const Frame input = host::testFrame(w, h, 4);
    const size_t s = 628 + size_t(640) * 471;
    const size_t starts[3] = {s, s, s};
    EXPECT_EQ(inst.process(input), shifted(input, size_t(w) * h, starts));
}

struct OffsetCase {
    const char* what;
    float redX;
    size_t redStart;
};

TEST(ChanShift, RedXOffsetsOnASmallFrame) {
    const OffsetCase cases[] = {
        {"0.25 reads one pixel on", 0.25f, 1},
        {"0.75 reads three pixels on (dx -1 wraps to 3)", 0.75f, 3},
        {"0 reads half a row on", 0.0f, 2},
        {"1 reads half a row on too", 1.0f, 2},
        {"0.5 is no offset", 0.5f, 0},
    };
    const Frame input = host::testFrame(4, 2, 4);
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        Instance inst("NymChanShift1", 4, 2, nymtest::kDepth32);
        inst.set({{kRedX, c.redX}, {kRedY, 0.5f}, {kGreenX, 0.5f}, {kGreenY, 0.5f}, {kBlueX, 0.5f}, {kBlueY, 0.5f}});
        const size_t starts[3] = {0, 0, c.redStart};
        EXPECT_EQ(inst.process(input), shifted(input, 8, starts));
    }
}

TEST(ChanShift, ChannelsMoveIndependentlyInBothDirections) {
    const uint32_t w = 10, h = 6;
    Instance inst("NymChanShift1", w, h, nymtest::kDepth32);
    // In single precision: blue dx = trunc(-1.0000002) = -1 -> 9, dy = trunc(1.1999999) = 1;
    // green dx = trunc(1.9999999) = 1, dy = trunc(-0.6) = 0; red none.
    inst.set({{kBlueX, 0.6f}, {kBlueY, 0.3f}, {kGreenX, 0.3f}, {kGreenY, 0.6f}, {kRedX, 0.5f}, {kRedY, 0.5f}});
    const Frame input = host::testFrame(w, h, 4);
    const size_t starts[3] = {9 + 10 * 1, 1, 0};
    EXPECT_EQ(inst.process(input), shifted(input, w * h, starts));
}

TEST(ChanShift, NoOffsetGivesTheInputForAnyBlendOnFourByteFrames) {
    const Frame input = host::testFrame(17, 9, 4);
    for (float blend : {0.0f, 0.3f, 0.77f, 1.0f}) {
        Instance inst("NymChanShift1", 17, 9, nymtest::kDepth32);
        for (uint32_t i = 0; i < 6; ++i) inst.set(i, 0.5f);
        inst.set(kBlend, blend);
        EXPECT_EQ(inst.process(input), input) << blend;
    }
}

TEST(ChanShift, BlendZeroGivesTheInputAndThreeByteFramesUseOver) {
    const Frame input = host::testFrame(17, 9, 3);
    Instance none("NymChanShift1", 17, 9, nymtest::kDepth24);
    none.set(kBlend, 0.0f);
    EXPECT_EQ(none.process(input), input);
    // With no offset the effect equals the input; the over operator still darkens it between 0 and 255.
    Instance half("NymChanShift1", 17, 9, nymtest::kDepth24);
    for (uint32_t i = 0; i < 6; ++i) half.set(i, 0.5f);
    half.set(kBlend, 0.5f);  // amount 127
    const Frame out = half.process(input);
    for (size_t i = 0; i < input.size(); ++i) {
        const uint64_t num = uint64_t(255) * 128 * input[i] + uint64_t(127) * 127 * input[i];
        ASSERT_EQ(out[i], (2 * num + 65025) / (2 * 65025)) << i;
    }
}

}  // namespace
