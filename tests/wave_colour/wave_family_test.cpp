// What all ten wave-colour plug-ins share: "Blend" 0, the alpha members
// against their opaque twins, the mix amount, and threads.
#include "wave_support.h"

namespace {

using wavetest::Frame;
using wavetest::Instance;
using wavetest::Settings;

// Every test here except the thread test works on a 37 by 19 frame.
constexpr uint32_t kW = 37, kH = 19;

// Makes a fresh instance for each call and applies the settings by parameter name before its one
// frame, so no state carries over between runs.
Frame runFrame(const std::string& plugin, uint32_t depth, const Settings& s, const Frame& input) {
    Instance inst(plugin, kW, kH, depth);
    wavetest::applySettings(inst, s);
    return inst.process(input);
}

// With Blend at 0, variation 1 must return its input and variation 2 a grey picture of each
// pixel's blue byte. Variations 3 to 5 must change the picture, at both depths.
TEST(WaveColourFamily, BlendZeroIsTheIdentityOnlyInVariations1And2) {
    // Other parameters far from their defaults, so only "Blend" can make the identity.
    const Settings s{{"Blend", 0}, {"Red", 0.9f}, {"Green", 0.3f}, {"Blue", 0.8f}};
    for (int v = 1; v <= 5; ++v) {
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            SCOPED_TRACE(wavetest::opaqueMember(v) + (depth == nymtest::kDepth32 ? " 32-bit" : " 24-bit"));
            const uint32_t bpp = depth == nymtest::kDepth32 ? 4 : 3;
            const Frame input = host::testFrame(kW, kH, bpp, 11);
            Settings all = s;
            // The fold parameters are set to 0.77 as well, so they cannot make the identity
            // either.
            for (const auto& f : wavetest::allFolds(wavetest::opaqueMember(v), 0.77f)) all.push_back(f);
            const Frame out = runFrame(wavetest::opaqueMember(v), depth, all, input);
            if (v == 1) {
                EXPECT_EQ(out, input);
            } else if (v == 2) {
                // A grey picture of the blue byte.
                for (size_t p = 0; p < input.size(); p += bpp)
                    for (uint32_t b = 0; b < 3; ++b) ASSERT_EQ(out[p + b], input[p]) << "pixel " << p / bpp;
            } else {
                EXPECT_NE(out, input);
            }
        }
    }
}

// Parameter values off their defaults for every parameter the opaque member has.
Settings sharedSettings(int variation) {
    // Each value comes from (i·37 + 11) mod 100, divided by 100: parameter 0 gets 0.11 and
    // parameter 1 gets 0.48. FX Amount is held at 0.6.
    const host::PluginLibrary& lib = nymtest::plugin(wavetest::opaqueMember(variation));
    Settings s;
    for (uint32_t i = 0; i < lib.numParameters(); ++i) {
        const std::string name = lib.parameterName(i);
        s.push_back({name, name == "FX Amount" ? 0.6f : float((i * 37 + 11) % 100) / 100.0f});
    }
    return s;
}

// An alpha member given its twin's shared settings must give its twin's bytes, whatever its own
// parameters are set to.
TEST(WaveColourFamily, AlphaMembersGiveTheirTwinsOutputWhateverTheirAlphaParameters) {
    for (int v = 1; v <= 5; ++v) {
        const std::string opaque = wavetest::opaqueMember(v), alpha = wavetest::alphaMember(v);
        const Settings shared = sharedSettings(v);
        // The alpha member's own parameters: those its twin lacks.
        std::vector<uint32_t> own;
        const host::PluginLibrary& lib = nymtest::plugin(alpha);
        // A parameter belongs to the alpha member alone when no shared setting has its name.
        for (uint32_t i = 0; i < lib.numParameters(); ++i) {
            bool inTwin = false;
            for (const auto& s : shared) inTwin = inTwin || lib.parameterName(i) == s.name;
            if (!inTwin) own.push_back(i);
        }
        // Variation 2's alpha member must have four such parameters; the others must have three.
        ASSERT_EQ(own.size(), v == 2 ? 4u : 3u) << alpha;
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            SCOPED_TRACE(alpha + (depth == nymtest::kDepth32 ? " 32-bit" : " 24-bit"));
            const Frame input = host::testFrame(kW, kH, depth == nymtest::kDepth32 ? 4 : 3, 2);
            const Frame twin = runFrame(opaque, depth, shared, input);
            // If the shared settings gave the same picture as the defaults, matching the twin
            // would prove less.
            EXPECT_NE(twin, runFrame(opaque, depth, {}, input)) << "the shared settings change the picture";
            for (float ownValue : {0.0f, 1.0f, 0.37f}) {
                Instance inst(alpha, kW, kH, depth);
                wavetest::applySettings(inst, shared);
                for (uint32_t i : own) inst.set(i, ownValue);
                EXPECT_EQ(inst.process(input), twin) << "own parameters at " << ownValue;
            }
        }
    }
}

// FX Amount 0 must return the input unchanged, for all ten members at 32 bits.
TEST(WaveColourFamily, FxAmountZeroGivesTheInput) {
    for (int v = 1; v <= 5; ++v)
        for (const std::string& member : {wavetest::opaqueMember(v), wavetest::alphaMember(v)}) {
            SCOPED_TRACE(member);
            const Frame input = host::testFrame(kW, kH, 4, 4);
            EXPECT_EQ(runFrame(member, nymtest::kDepth32, {{"FX Amount", 0}}, input), input);
        }
    // NymUndular2A's mix amount is not its last parameter: moving the last one changes nothing.
    const Frame input = host::testFrame(kW, kH, 4, 6);
    const Frame expected = runFrame("NymUndular2A", nymtest::kDepth32, {}, input);
    for (float last : {1.0f, 0.5f}) {
        Instance inst("NymUndular2A", kW, kH, nymtest::kDepth32);
        // Parameter 12 is set to 1.0 and then 0.5; each time the output must equal what the
        // defaults give.
        inst.set(12, last);
        EXPECT_EQ(inst.process(input), expected);
    }
}

// Each member, with strong settings and every fold at 0.9, must give the same bytes whatever the
// thread count.
TEST(WaveColourFamily, OneThreadAndManyGiveTheSameBytes) {
    // High frequencies and offsets, so every table is busy.
    const Settings strong{{"Blend", 0.93f}, {"Red", 0.81f}, {"Green", 0.62f}, {"Blue", 0.47f}, {"FX Amount", 0.7f}};
    for (int v = 1; v <= 5; ++v)
        for (const std::string& member : {wavetest::opaqueMember(v), wavetest::alphaMember(v)}) {
            SCOPED_TRACE(member);
            const Frame input = host::testFrame(411, 247, 4, 8);
            // The lambda builds its own instance on each call, so no run starts from another run's
            // state.
            nymtest::expectSameWithAnyThreadCount([&] {
                Instance inst(member, 411, 247, nymtest::kDepth32);
                wavetest::applySettings(inst, strong);
                wavetest::applySettings(inst, wavetest::allFolds(member, 0.9f));
                return inst.process(input);
            });
        }
}

}  // namespace
