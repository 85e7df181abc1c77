// NymTintSwap2: each colour byte moves toward the pixel's inverted luminance,
// the more the further it lies from its channel's target; the inverted variant
// first passes the source through a signed gain.
#include <functional>

#include "exchange_frames.h"
#include "plugin_identities.h"

namespace {

using cxtest::Params;
using cxtest::Pixel;

constexpr const char* kPlugin = "NymTintSwap2";

enum Param {
    kSaturation,
    kRedCol,
    kGreenCol,
    kBlueCol,
    kAlphaCol,
    kRedThreshold,
    kGreenThreshold,
    kBlueThreshold,
    kAlphaThreshold,
    kInvert,
    kInvSrc,
    kInvDest,
    kInvThreshold,
    kAlphaMode,
    kFxAmount,
};

TEST(ColourKey, Identity) { nymtest::expectIdentity(nymtest::identityOf(kPlugin)); }

struct PixelCase {
    const char* what;
    Params params;  // on top of the defaults
    Pixel in, out;  // blue, green, red
};

const Params kPlain = {{kInvert, 0.0f}};
const Params kNoThresholds = {{kRedThreshold, 0.0f}, {kGreenThreshold, 0.0f}, {kBlueThreshold, 0.0f}};
// Blue alone keyed, to target 127 with the steepest threshold.
const Params kBlueSteep = {{kInvert, 0.0f},        {kBlueCol, 0.5f},        {kBlueThreshold, 1.0f},
                           {kGreenThreshold, 0.0f}, {kRedThreshold, 0.0f}};

Params with(Params base, const Params& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const PixelCase kPixelCases[] = {
    // Defaults: inverted, gain -142, targets 57/174/179, negative thresholds.
    {"defaults", {}, {10, 128, 240}, {83, 89, 83}},
    {"plain variant", kPlain, {10, 128, 240}, {107, 108, 108}},
    {"Invert exactly 0.5 is plain", {{kInvert, 0.5f}}, {10, 128, 240}, {107, 108, 108}},
    {"plain, bytes at their targets", kPlain, {63, 193, 198}, {63, 193, 198}},
    {"plain, Saturation 1", with(kPlain, {{kSaturation, 1.0f}}), {10, 128, 240}, {10, 128, 240}},
    {"inverted, Saturation 1 leaves the gained source", {{kSaturation, 1.0f}}, {10, 128, 240}, {249, 184, 121}},
    {"plain, thresholds 0", with(kPlain, kNoThresholds), {10, 128, 240}, {10, 128, 240}},
    {"inverted, thresholds 0", kNoThresholds, {10, 128, 240}, {249, 184, 121}},
    {"inverted, Inv Threshold 0.5", {{kInvThreshold, 0.5f}}, {10, 128, 240}, {249, 184, 121}},
    // Black stays black only while every target is 0.
    {"inverted black", {}, {0, 0, 0}, {254, 254, 254}},
    {"inverted black, Inv Dest 0.5", {{kInvDest, 0.5f}}, {0, 0, 0}, {0, 0, 0}},
    // Inv Src 0.5: every working byte is 0, so every pixel comes out alike.
    {"Inv Src 0.5", {{kInvSrc, 0.5f}}, {200, 30, 90}, {254, 254, 254}},
    // Threshold 1: weight 32 per level of distance, full from 8 levels on.
    {"threshold 1, at the target", kBlueSteep, {127, 0, 0}, {127, 0, 0}},
    {"threshold 1, one level above", kBlueSteep, {128, 0, 0}, {141, 0, 0}},
    {"threshold 1, one level below", kBlueSteep, {126, 0, 0}, {139, 0, 0}},
    {"threshold 1, seven levels above", kBlueSteep, {134, 0, 0}, {225, 0, 0}},
    {"threshold 1, eight levels above", kBlueSteep, {135, 0, 0}, {239, 0, 0}},
    {"threshold 1, eight levels below", kBlueSteep, {119, 0, 0}, {241, 0, 0}},
    {"threshold 1, far above", kBlueSteep, {200, 0, 0}, {232, 0, 0}},
    // The weight is shifted before its absolute value is taken; the other
    // order gives one more in these.
    {"plain, weight rounds with its sign", with(kPlain, {{kBlueThreshold, 0.0f}, {kGreenThreshold, 0.0f}}),
     {0, 255, 202}, {0, 255, 135}},
    {"inverted, weight rounds with its sign", {}, {138, 138, 138}, {78, 140, 168}},
    // Per-frame quantities in their own precision: these values land one
    // level apart when the products are formed in the other one.
    {"inverted target in single precision",
     {{kBlueCol, 0.6840957999229431f}, {kInvSrc, 1.0f}, {kGreenThreshold, 0.0f}, {kRedThreshold, 0.0f}},
     {158, 0, 0}, {157, 0, 0}},
    {"inverted threshold factor in double precision",
     {{kBlueThreshold, 0.7228806614875793f}, {kInvSrc, 1.0f}, {kGreenThreshold, 0.0f}, {kRedThreshold, 0.0f}},
     {66, 0, 0}, {178, 0, 0}},
};

TEST(ColourKey, WorkedPixels) {
    for (const uint32_t depth : {nymtest::kDepth32, nymtest::kDepth24}) {
        for (const PixelCase& c : kPixelCases) {
            SCOPED_TRACE(testing::Message() << c.what << (depth == nymtest::kDepth32 ? ", 4-byte" : ", 3-byte"));
            // Surround the pixel with others so a mix-up between pixels shows.
            const std::vector<Pixel> in = {{0, 0, 0}, c.in, {255, 255, 255}};
            EXPECT_EQ(cxtest::runPixels(kPlugin, c.params, in, depth)[1], c.out);
        }
    }
}

// With every threshold at 0 the weights vanish and the output shows the
// working bytes, so a frame of every level shows the inverted variant's gain.
TEST(ColourKey, SourceGainOfTheInvertedVariant) {
    struct GainCase {
        float invSrc;
        std::function<int(int)> working;
    };
    const GainCase cases[] = {
        {0.0f, [](int s) { return s == 0 ? 0 : 255 - s; }},  // gain -255
        {0.5f, [](int) { return 0; }},                        // gain 0
        {1.0f, [](int s) { return s == 0 ? 0 : s - 1; }},    // gain 255
        // Gain -254: the difference from 0.5 is taken in single precision.
        {0.0019607844296842813f, [](int s) { return s == 0 ? 0 : 255 - (254 * s + 255) / 256; }},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Inv Src " << c.invSrc);
        const cxtest::Mapping m = cxtest::levelMapping(kPlugin, with(kNoThresholds, {{kInvSrc, c.invSrc}}));
        for (int ch = 0; ch < 3; ++ch)
            for (int s = 0; s < 256; ++s) ASSERT_EQ(m[ch][s], c.working(s)) << "channel " << ch << " level " << s;
    }
    // The Inv Threshold 0.5 route to zero weights gives the same bytes.
    EXPECT_EQ(cxtest::levelMapping(kPlugin, {{kInvSrc, 0.0f}, {kInvThreshold, 0.5f}}),
              cxtest::levelMapping(kPlugin, with(kNoThresholds, {{kInvSrc, 0.0f}})));
}

TEST(ColourKey, AlphaParametersChangeNothing) {
    const auto base = cxtest::levelMapping(kPlugin, {});
    EXPECT_EQ(cxtest::levelMapping(kPlugin, {{kAlphaCol, 0.0f}, {kAlphaThreshold, 1.0f}}), base);
}

TEST(ColourKey, AlphaBytes) {
    struct AlphaCase {
        float alphaMode;
        bool opaque;
    };
    for (const AlphaCase& c : {AlphaCase{1.0f, true}, AlphaCase{0.99f, false}, AlphaCase{0.5f, false},
                               AlphaCase{0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "Alpha Mode " << c.alphaMode);
        cxtest::expectAlpha(kPlugin, {{kAlphaMode, c.alphaMode}}, c.opaque);
        cxtest::expectAlpha(kPlugin, {{kAlphaMode, c.alphaMode}, {kInvert, 0.0f}}, c.opaque);
    }
}

TEST(ColourKey, FxAmountZeroGivesTheInput) {
    nymtest::Instance inst(kPlugin, 256, 1, nymtest::kDepth32);
    inst.set({{kFxAmount, 0.0f}, {kAlphaMode, 0.0f}});
    const nymtest::Frame in = cxtest::everyLevel(4);
    EXPECT_EQ(inst.process(in), in);
}

const Params kVariants[] = {{}, kPlain, {{kSaturation, 0.4f}, {kInvSrc, 0.9f}, {kInvThreshold, 0.95f}}};

TEST(ColourKey, PixelByPixelAtBothDepths) {
    for (const Params& p : kVariants) {
        cxtest::expectPixelwise(kPlugin, p, nymtest::kDepth32);
        cxtest::expectPixelwise(kPlugin, p, nymtest::kDepth24);
        cxtest::expectSameAtBothDepths(kPlugin, p);
    }
}

TEST(ColourKey, SameBytesWithAnyThreadCount) {
    for (const Params& p : kVariants) {
        cxtest::expectSameEverywhere(kPlugin, p, nymtest::kDepth32);
        cxtest::expectSameEverywhere(kPlugin, p, nymtest::kDepth24);
    }
}

}  // namespace
