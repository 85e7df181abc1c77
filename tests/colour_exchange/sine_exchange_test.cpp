// NymTintSwap1: per-channel tables that pull each level toward a centre level
// by a sine-shaped share of the distance, then apply a gain and clamp or wrap.
#include "exchange_frames.h"
#include "plugin_identities.h"

namespace {

using cxtest::Params;

constexpr const char* kPlugin = "NymTintSwap1";

enum Param { kRedScale, kGreenScale, kBlueScale, kMix, kContrast, kChop, kAlphaMode, kFxAmount };
enum Byte { kBlue, kGreen, kRed };

TEST(SineExchange, Identity) { nymtest::expectIdentity(nymtest::identityOf(kPlugin)); }

struct EntryCase {
    const char* what;
    Params params;  // on top of the defaults
    std::vector<std::pair<int, uint8_t>> entries;  // level, entry (same in every channel)
};

const Params kScalesZero = {{kRedScale, 0.0f}, {kGreenScale, 0.0f}, {kBlueScale, 0.0f}};

const EntryCase kEntryCases[] = {
    // Centre 51, gain 563 (odd), pull just above 51.2, clamped.
    {"defaults", {}, {{0, 10}, {1, 12}, {2, 14}, {51, 111}, {179, 255}, {255, 255}}},
    // The whole way to the centre at a distance of 128.
    {"Mix 1, Contrast 0", {{kMix, 1.0f}, {kContrast, 0.0f}}, {{0, 29}, {51, 51}, {179, 51}, {255, 133}}},
    // Gain 257 in single precision (256 in double): odd, so level 1 drops to 0.
    {"gain in single precision", {{kMix, 0.0f}, {kContrast, 0.0009765622671693563f}}, {{1, 0}, {128, 128}, {255, 255}}},
    // Gain about level 0 with an odd gain puts level 0 at -1.
    {"centre 0, odd gain, clamped", kScalesZero, {{0, 0}}},
    {"centre 0, odd gain, wrapped", {{kRedScale, 0.0f}, {kGreenScale, 0.0f}, {kBlueScale, 0.0f}, {kChop, 1.0f}},
     {{0, 255}}},
};

TEST(SineExchange, WorkedTableEntries) {
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.what);
        const cxtest::Mapping m = cxtest::levelMapping(kPlugin, c.params);
        for (int ch = 0; ch < 3; ++ch)
            for (const auto& [level, entry] : c.entries)
                EXPECT_EQ(m[ch][level], entry) << "channel " << ch << " level " << level;
    }
}

// Without pull the tables are the gain alone: whole tables with a simple rule.
TEST(SineExchange, WholeTablesWithoutPull) {
    struct GainCase {
        const char* what;
        Params params;
        int (*entry)(int);
    };
    const GainCase cases[] = {
        {"Mix 0, Contrast 0: identity", {{kMix, 0.0f}, {kContrast, 0.0f}}, [](int i) { return i; }},
        {"Contrast 1, clamped", {{kMix, 0.0f}, {kContrast, 1.0f}}, [](int i) { return 5 * i > 255 ? 255 : 5 * i; }},
        {"Contrast 1, Chop exactly 0.5 clamps",
         {{kMix, 0.0f}, {kContrast, 1.0f}, {kChop, 0.5f}},
         [](int i) { return 5 * i > 255 ? 255 : 5 * i; }},
        {"Contrast 1, wrapped", {{kMix, 0.0f}, {kContrast, 1.0f}, {kChop, 1.0f}}, [](int i) { return 5 * i % 256; }},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(c.what);
        const cxtest::Mapping m = cxtest::levelMapping(kPlugin, c.params);
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < 256; ++i) ASSERT_EQ(m[ch][i], c.entry(i)) << "channel " << ch << " level " << i;
    }
    // The worked wrap: 5 x 55 = 275 keeps its low byte.
    EXPECT_EQ(cxtest::levelMapping(kPlugin, {{kMix, 0.0f}, {kContrast, 1.0f}, {kChop, 1.0f}})[kRed][55], 19);
}

// At full pull and unit gain a table maps its centre to itself and the level
// 128 away from it to the centre too, which shows each channel's centre.
TEST(SineExchange, EachChannelHasItsOwnCentre) {
    const cxtest::Mapping m = cxtest::levelMapping(
        kPlugin, {{kMix, 1.0f}, {kContrast, 0.0f}, {kRedScale, 0.0f}, {kGreenScale, 0.2f}, {kBlueScale, 1.0f}});
    EXPECT_EQ(m[kRed][0], 0);
    EXPECT_EQ(m[kRed][128], 0);
    EXPECT_EQ(m[kGreen][51], 51);
    EXPECT_EQ(m[kGreen][179], 51);
    EXPECT_EQ(m[kBlue][255], 255);
    EXPECT_EQ(m[kBlue][127], 255);
    // Same settings, channels swapped: only the channel's own scale counts.
    const cxtest::Mapping s = cxtest::levelMapping(
        kPlugin, {{kMix, 1.0f}, {kContrast, 0.0f}, {kRedScale, 1.0f}, {kGreenScale, 0.2f}, {kBlueScale, 0.0f}});
    EXPECT_EQ(s[kRed], m[kBlue]);
    EXPECT_EQ(s[kBlue], m[kRed]);
    EXPECT_EQ(s[kGreen], m[kGreen]);
}

TEST(SineExchange, AlphaBytes) {
    struct AlphaCase {
        float alphaMode;
        bool opaque;
    };
    for (const AlphaCase& c : {AlphaCase{0.0f, false}, AlphaCase{0.5f, false}, AlphaCase{0.99f, false},
                               AlphaCase{1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "Alpha Mode " << c.alphaMode);
        cxtest::expectAlpha(kPlugin, {{kAlphaMode, c.alphaMode}}, c.opaque);
    }
}

TEST(SineExchange, FxAmountZeroGivesTheInput) {
    nymtest::Instance inst(kPlugin, 256, 1, nymtest::kDepth32);
    inst.set(kFxAmount, 0.0f);
    const nymtest::Frame in = cxtest::everyLevel(4);
    EXPECT_EQ(inst.process(in), in);
}

const Params kVariants[] = {
    {},
    {{kMix, 0.8f}, {kContrast, 0.7f}, {kChop, 1.0f}, {kRedScale, 0.9f}, {kBlueScale, 0.05f}},
};

TEST(SineExchange, PixelByPixelAtBothDepths) {
    for (const Params& p : kVariants) {
        cxtest::expectPixelwise(kPlugin, p, nymtest::kDepth32);
        cxtest::expectPixelwise(kPlugin, p, nymtest::kDepth24);
        cxtest::expectSameAtBothDepths(kPlugin, p);
    }
}

TEST(SineExchange, SameBytesWithAnyThreadCount) {
    for (const Params& p : kVariants) {
        cxtest::expectSameEverywhere(kPlugin, p, nymtest::kDepth32);
        cxtest::expectSameEverywhere(kPlugin, p, nymtest::kDepth24);
    }
    // The tables themselves, built by parallel loops.
    nymtest::expectSameWithAnyThreadCount([] { return cxtest::levelMapping(kPlugin, {}); });
}

}  // namespace
