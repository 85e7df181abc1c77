// What the seven tone plug-ins share: their definitions, both pixel sizes,
// alpha, every entry point, the thread count, and frames of any shape.
#include <cstring>

#include "plugin_test.h"
#include "tone_tables.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

struct Definition {
    const char* name;
    const char* id;
    uint32_t minor;
    const char* description;
    bool mixed;      // the last parameter is the mix amount
    bool lookup;     // each colour byte goes through its own channel table
    std::vector<std::pair<const char*, float>> params;
};

const Definition kDefinitions[] = {
    {"NymLevelsAdjust1", "nq16", 907, "Brightness & contrast adjustment of input", true, true,
     {{"Contrast", 0.66f}, {"Bright Mul", 0.33f}, {"Bright Add", 0.5f}, {"FX Amount", 1.0f}}},
    {"NymLevelsAdjust2", "nq04", 910, "Brightness & contrast adjustment of input", true, true,
     {{"Red Contrast", 0.75f}, {"Green Contrast", 0.68f}, {"Blue Contrast", 0.6f}, {"Bright Mul", 0.33f},
      {"Bright Add", 0.5f}, {"FX Amount", 1.0f}}},
    {"NymLevelsAdjust3", "nq08", 903, "Brightness & contrast adjustment of input", true, true,
     {{"Red Contrast", 0.75f}, {"Green Contrast", 0.68f}, {"Blue Contrast", 0.6f}, {"Red Mul", 0.55f},
      {"Green Mul", 0.45f}, {"Blue Mul", 0.35f}, {"Red Add", 0.48f}, {"Green Add", 0.38f}, {"Blue Add", 0.23f},
      {"FX Amount", 1.0f}}},
    {"NymSheenCast1", "nq13", 885, "Makes color seem more metallic, experimental", true, true,
     {{"Red Add", 0.14f}, {"Green Add", 0.14f}, {"Blue Add", 0.14f}, {"Color Mul", 0.0f}, {"FX Amount", 1.0f}}},
    {"NymFewTones1", "nq18", 961, "Reduces input's amount of different colors, smaller palette", true, true,
     {{"Red Scale", 0.2f}, {"Green Scale", 0.2f}, {"Blue Scale", 0.2f}, {"Alpha Scale", 1.0f}, {"Red Mul", 0.75f},
      {"Green Mul", 0.75f}, {"Blue Mul", 0.75f}, {"Alpha Mul", 1.0f}, {"Alpha Mode", 0.75f}, {"FX Amount", 0.9f}}},
    {"NymGreyFading1", "nq20", 888, "Control/fade input from colored to gray-scale, desaturate", false, false,
     {{"Saturation", 0.1f}, {"Mode", 0.5f}}},
    {"NymHueWasher1", "nq21", 878, "Tints the input with a certain hue", false, false,
     {{"Red", 0.8f}, {"Green", 0.7f}, {"Blue", 0.3f}, {"Blend", 0.0f}}},
};

TEST(TonePlugins, Definitions) {
    for (const Definition& d : kDefinitions) {
        SCOPED_TRACE(d.name);
        const host::PluginLibrary& lib = nymtest::plugin(d.name);
        EXPECT_EQ(std::string(lib.info()->id, 4), d.id);
        EXPECT_EQ(lib.name(), d.name);
        EXPECT_EQ(lib.extendedInfo()->minor, d.minor);
        EXPECT_STREQ(lib.extendedInfo()->description, d.description);
        EXPECT_EQ(lib.caps(15), 3u);
        EXPECT_EQ(lib.callU(15, 0), 10u);
        ASSERT_EQ(lib.numParameters(), d.params.size());
        for (uint32_t i = 0; i < d.params.size(); ++i) {
            EXPECT_EQ(lib.parameterName(i), d.params[i].first);
            EXPECT_EQ(lib.parameterDefault(i), d.params[i].second) << d.params[i].first;
        }
    }
    EXPECT_EQ(std::string(nymtest::plugin("NymLevelsAdjust3").extendedInfo()->about).find("Version 3."),
              std::string::npos) << "the per-channel edition names its edition instead";
}

// The mix parameter at 1, so a mixed plug-in's output colour bytes are its effect frame's.
void showEffect(const Definition& d, const Instance& inst) {
    if (d.mixed) inst.set(uint32_t(d.params.size() - 1), 1.0f);
}

TEST(TonePlugins, ThreeAndFourBytePixelsGiveTheSameColoursAndKeepAlpha) {
    for (const Definition& d : kDefinitions) {
        SCOPED_TRACE(d.name);
        Instance wide(d.name, 45, 19, nymtest::kDepth32), narrow(d.name, 45, 19, nymtest::kDepth24);
        showEffect(d, wide);
        showEffect(d, narrow);
        const Frame in4 = host::testFrame(45, 19, 4, 3);
        const Frame out4 = wide.process(in4);
        EXPECT_EQ(narrow.process(nymtest::withoutAlpha(in4)), nymtest::withoutAlpha(out4));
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
            EXPECT_NE(inPlace, in);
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
            nymtest::expectSameWithAnyThreadCount([&] { return Instance(d.name, 403, 247, depth).process(in); });
        }
}

TEST(TonePlugins, MixedPluginsGiveTheInputAtAmountZero) {
    for (const Definition& d : kDefinitions) {
        if (!d.mixed) continue;
        SCOPED_TRACE(d.name);
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            Instance inst(d.name, 13, 9, depth);
            inst.set(uint32_t(d.params.size() - 1), 0.0f);
            const Frame in = host::testFrame(13, 9, inst.bpp());
            EXPECT_EQ(inst.process(in), in);
        }
    }
}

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
            host::FrameSlot slot{1001, inst.bpp(), shared.data(), 57, 29, nullptr, 0, 0};
            host::MultiFrameList list{1, {&slot}, 1, {&slot}};
            EXPECT_EQ(inst.lib().processFrameMulti(inst.id(), &list), 0u);
            EXPECT_EQ(shared, separate);
        }
}

}  // namespace
