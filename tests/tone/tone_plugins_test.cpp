// What the seven tone plug-ins share: their definitions, both pixel sizes,
// alpha, every entry point, the thread count, and frames of any shape.
#include <cstring>

#include "plugin_identities.h"
#include "plugin_test.h"
#include "tone_tables.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

// How each plug-in is checked: by its table-driven output, by its mix parameter, or by neither.
struct Definition {
    const char* name;
    bool mixed;   // the last parameter is the mix amount
    bool lookup;  // each colour byte goes through its own channel table
};

const Definition kDefinitions[] = {
    {"NymLevelsAdjust1", true, true}, {"NymLevelsAdjust2", true, true}, {"NymLevelsAdjust3", true, true},
    {"NymSheenCast1", true, true},    {"NymFewTones1", true, true},     {"NymGreyFading1", false, false},
    {"NymHueWasher1", false, false},
};

// The mix parameter's index, taken from the length of the plug-in's declared parameter list.
uint32_t lastParam(const Definition& d) { return uint32_t(nymtest::identityOf(d.name).params.size() - 1); }

TEST(TonePlugins, Definitions) {
    for (const Definition& d : kDefinitions) nymtest::expectIdentity(nymtest::identityOf(d.name));
}

// The mix parameter at 1, so a mixed plug-in's output colour bytes are its effect frame's.
void showEffect(const Definition& d, const Instance& inst) {
    // Unmixed plug-ins have no mix parameter and are left at their defaults.
    if (d.mixed) inst.set(lastParam(d), 1.0f);
}

// The same effect on 4-byte and 3-byte pixels: stripping alpha from the 4-byte output must give
// the 3-byte output, and each alpha byte must pass through.
TEST(TonePlugins, ThreeAndFourBytePixelsGiveTheSameColoursAndKeepAlpha) {
    for (const Definition& d : kDefinitions) {
        SCOPED_TRACE(d.name);
        Instance wide(d.name, 45, 19, nymtest::kDepth32), narrow(d.name, 45, 19, nymtest::kDepth24);
        showEffect(d, wide);
        showEffect(d, narrow);
        const Frame in4 = host::testFrame(45, 19, 4, 3);
        const Frame out4 = wide.process(in4);
        EXPECT_EQ(narrow.process(nymtest::withoutAlpha(in4)), nymtest::withoutAlpha(out4));
        // ASSERT stops at the first wrong alpha instead of reporting every pixel of the frame.
        for (size_t i = 3; i < in4.size(); i += 4) ASSERT_EQ(out4[i], in4[i]) << "alpha of pixel " << i / 4;
    }
}

TEST(TonePlugins, EveryEntryPointGivesTheSameFrame) {
    for (const Definition& d : kDefinitions)
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            SCOPED_TRACE(testing::Message() << d.name << " depth " << depth);
            Instance inst(d.name, 31, 17, depth);
            const Frame in = host::testFrame(31, 17, inst.bpp(), 5);
            const Frame inPlace = inst.process(in);
            // The defaults must change the test frame, or the comparisons below would also pass
            // for a plug-in that did nothing.
            EXPECT_NE(inPlace, in);
            // The copying and list entry points must agree with the in-place one on the same
            // instance.
            EXPECT_EQ(inst.processCopy(in), inPlace);
            EXPECT_EQ(inst.processList(in), inPlace);
        }
}

TEST(TonePlugins, SameBytesWithOneThreadOrMany) {
    for (const Definition& d : kDefinitions)
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            SCOPED_TRACE(testing::Message() << d.name << " depth " << depth);
            // Large enough to be spread over the worker threads.
            const Frame in = host::testFrame(403, 247, depth == nymtest::kDepth32 ? 4 : 3, 11);
            // Each call builds a fresh instance, so no state carries over from one thread count to
            // the next.
            nymtest::expectSameWithAnyThreadCount([&] { return Instance(d.name, 403, 247, depth).process(in); });
        }
}

// At mix 0 the frame must come back byte for byte, alpha included.
TEST(TonePlugins, MixedPluginsGiveTheInputAtAmountZero) {
    for (const Definition& d : kDefinitions) {
        if (!d.mixed) continue;
        SCOPED_TRACE(d.name);
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            Instance inst(d.name, 13, 9, depth);
            inst.set(lastParam(d), 0.0f);
            const Frame in = host::testFrame(13, 9, inst.bpp());
            EXPECT_EQ(inst.process(in), in);
        }
    }
}

// Tables probed once at 16 x 16 must predict frames of one pixel, a single row, a single column
// and an odd 33 x 17. The expected frame starts as a copy, so its alpha bytes stay as they were in
// the input.
TEST(TonePlugins, LookupPluginsMapEveryPixelOfAnyShape) {
    const struct {
        uint32_t w, h;
    } shapes[] = {{1, 1}, {7, 1}, {1, 9}, {33, 17}};
    for (const Definition& d : kDefinitions) {
        if (!d.lookup) continue;
        SCOPED_TRACE(d.name);
        const auto tables = tonetest::tablesOf(d.name);
        for (const auto& s : shapes)
            for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
                SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << " depth " << depth);
                Instance inst(d.name, s.w, s.h, depth);
                showEffect(d, inst);
                const Frame in = host::testFrame(s.w, s.h, inst.bpp(), 9);
                Frame expected = in;
                for (size_t p = 0; p < in.size(); p += inst.bpp())
                    for (int k = 0; k < 3; ++k) expected[p + k] = uint8_t(tables[k][in[p + k]]);
                EXPECT_EQ(inst.process(in), expected);
            }
    }
}

// Each case below sets only the parameters listed and leaves the rest at their defaults.
TEST(TonePlugins, DirectWritersShareOneBufferForInputAndOutput) {
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, float>> params;
    } cases[] = {
        {"NymGreyFading1", {{0, 0.1f}, {1, 0.1f}}}, {"NymGreyFading1", {{0, 0.3f}, {1, 0.5f}}},
        {"NymGreyFading1", {{0, 0.0f}, {1, 0.9f}}}, {"NymHueWasher1", {}},
        {"NymHueWasher1", {{3, 0.6f}}},
    };
    for (const auto& c : cases)
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            SCOPED_TRACE(testing::Message() << c.name << " depth " << depth);
            Instance inst(c.name, 57, 29, depth);
            for (const auto& [i, v] : c.params) inst.set(i, v);
            const Frame in = host::testFrame(57, 29, inst.bpp(), 13);
            const Frame separate = inst.processList(in);
            Frame shared = in;
            // The list's input and output entries both point at this one slot over the shared
            // buffer, so the plug-in reads and writes the same bytes.
            host::FrameSlot slot{1001, inst.bpp(), shared.data(), 57, 29, nullptr, 0, 0};
            host::MultiFrameList list{1, {&slot}, 1, {&slot}};
            EXPECT_EQ(inst.lib().processFrameMulti(inst.id(), &list), 0u);
            // The in-place result must match processList run on separate buffers, and the call
            // must return 0.
            EXPECT_EQ(shared, separate);
        }
}

}  // namespace
