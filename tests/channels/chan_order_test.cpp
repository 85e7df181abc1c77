// NymChanOrder1: one of six channel orders, cross-faded with the next,
// blended back toward the input; it writes the output frame itself.
#include "plugin_test.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

// Checks NymChanOrder1's three parameters, indexed by this enum. It runs worked single pixels at
// both depths, checks that blend 0 returns the input for several orders, and checks that a 3-byte
// run equals the 4-byte run with alpha dropped. Each check builds a fresh Instance, sets its
// parameters, then processes one frame.
enum { kOrder, kOrderBlend, kBlend };

struct OrderCase {
    const char* what;
    float order, orderBlend, blend;
    uint8_t b, g, r;           // input pixel
    uint8_t wantB, wantG, wantR;
};

TEST(ChanOrder, WorkedPixels) {
    // Defaults worked: w = int(0.86 * 256) = 220, so blue = (36 * 200 + 220 * 50) >> 8 = 71, green
    // = (36 * 100 + 220 * 200) >> 8 = 185 and red = (36 * 50 + 220 * 100) >> 8 = 92.
    const OrderCase cases[] = {
        {"defaults: order 3 faded 220/256 toward order 4", 0.73f, 0.86f, 1.0f, 50, 100, 200, 71, 185, 92},
        {"order 0 exactly copies", 0.0f, 0.0f, 1.0f, 50, 100, 200, 50, 100, 200},
        {"order 1 swaps green and blue", 0.2f, 0.0f, 1.0f, 50, 100, 200, 100, 50, 200},
        {"order 0.19 is still order 0", 0.19f, 0.0f, 1.0f, 50, 100, 200, 50, 100, 200},
        {"order 2: red from green, green from blue, blue from red", 0.4f, 0.0f, 1.0f, 50, 100, 200, 200, 50, 100},
        {"order 3 with full fade is order 4", 0.6f, 1.0f, 1.0f, 50, 100, 200, 50, 200, 100},
        {"order 5 fades toward order 0", 1.0f, 1.0f, 1.0f, 50, 100, 200, 50, 100, 200},
        {"order 5 alone", 1.0f, 0.0f, 1.0f, 50, 100, 200, 100, 200, 50},
        {"blend 0 leaves the pixel", 0.73f, 0.86f, 0.0f, 50, 100, 200, 50, 100, 200},
        // Blend 0.5 (k = 128): red 200 + floor((92 - 200) * 128 / 256) = 146; blue 50 + floor(21 * 0.5) = 60.
        {"half blend floors toward minus infinity", 0.73f, 0.86f, 0.5f, 50, 100, 200, 60, 142, 146},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is checked at both depths against the same expected bytes, so the 3-byte and
        // 4-byte paths must agree pixel for pixel.
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            Instance inst("NymChanOrder1", 1, 1, depth);
            inst.set({{kOrder, c.order}, {kOrderBlend, c.orderBlend}, {kBlend, c.blend}});
            // The fourth value 33 gives the 4-byte run an alpha byte to check.
            const Frame out = inst.process(nymtest::solidFrame(1, inst.bpp(), {c.b, c.g, c.r, 33}));
            EXPECT_EQ(out[0], c.wantB);
            EXPECT_EQ(out[1], c.wantG);
            EXPECT_EQ(out[2], c.wantR);
            if (depth == nymtest::kDepth32) {
                EXPECT_EQ(out[3], 33) << "alpha is the input's";
            }
        }
    }
}

TEST(ChanOrder, BlendZeroIsTheIdentityForAnyOrder) {
    const Frame input = host::testFrame(31, 7, 4);
    for (float order : {0.0f, 0.3f, 0.5f, 0.9f}) {
        Instance inst("NymChanOrder1", 31, 7, nymtest::kDepth32);
        inst.set({{kOrder, order}, {kOrderBlend, 0.37f}, {kBlend, 0.0f}});
        // Compares whole frames, alpha bytes included, so blend 0 must leave every byte untouched.
        EXPECT_EQ(inst.process(input), input) << order;
    }
}

TEST(ChanOrder, ThreeByteFramesWriteThreeBytesPerPixel) {
    Instance i3("NymChanOrder1", 13, 5, nymtest::kDepth24), i4("NymChanOrder1", 13, 5, nymtest::kDepth32);
    const Frame in4 = host::testFrame(13, 5, 4);
    // The same frame is fed to both depths; the 3-byte output must equal the 4-byte output with
    // alpha removed.
    EXPECT_EQ(i3.process(nymtest::withoutAlpha(in4)), nymtest::withoutAlpha(i4.process(in4)));
}

}  // namespace
