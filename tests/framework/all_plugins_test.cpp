// Properties every plug-in must have, whatever its effect: the three frame
// calls agree, thread count and shared buffers change no byte, and a frame of
// one pixel size never disturbs the bytes around it.
#include <algorithm>

#include "plugin_test.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;
using nymtest::setNonDefault;

constexpr uint32_t kW = 67, kH = 41;  // odd sizes: bands and vector blocks end mid-way

struct PluginRun {
    std::string plugin;
    uint32_t depth;
};

std::vector<PluginRun> allRuns() {
    std::vector<PluginRun> runs;
    for (const auto& name : nymtest::allPluginNames())
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) runs.push_back({name, depth});
    return runs;
}

TEST(AllPlugins, FrameCallsAgreeOnFreshInstances) {
    for (const PluginRun& r : allRuns()) {
        SCOPED_TRACE(r.plugin + (r.depth == 2 ? " 32-bit" : " 24-bit"));
        const uint32_t bpp = r.depth == 2 ? 4 : 3;
        const Frame input = host::testFrame(kW, kH, bpp, 7);
        Instance a(r.plugin, kW, kH, r.depth), b(r.plugin, kW, kH, r.depth), c(r.plugin, kW, kH, r.depth);
        ASSERT_NE(a.id(), nullptr);
        for (const Instance* inst : {&a, &b, &c}) setNonDefault(*inst);
        const Frame viaCode3 = a.process(input);
        EXPECT_EQ(b.processCopy(input), viaCode3);
        EXPECT_EQ(c.processList(input), viaCode3);
    }
}

// An instance keeps its tables from frame to frame while the parameters stay:
// a value changed between frames, any of them, must show in the next frame
// exactly as if it had been set on a new instance.
TEST(AllPlugins, AParameterChangedBetweenFramesTakesEffectAtTheNextFrame) {
    for (const PluginRun& r : allRuns()) {
        SCOPED_TRACE(r.plugin + (r.depth == 2 ? " 32-bit" : " 24-bit"));
        const Frame input = host::testFrame(kW, kH, r.depth == 2 ? 4 : 3, 5);
        Instance played(r.plugin, kW, kH, r.depth);
        const uint32_t n = played.lib().numParameters();
        std::vector<std::pair<uint32_t, float>> settings;
        // The area shader remembers brightness across frames unless its
        // feedback takes the whole current frame.
        uint32_t memory = n;
        for (uint32_t i = 0; i < n; ++i)
            if (played.lib().parameterName(i) == "Feedback") memory = i;
        if (memory < n) settings.push_back({memory, 1.0f});
        for (const auto& [i, v] : settings) played.set(i, v);
        played.process(input);
        for (uint32_t i = 0; i < n; ++i) {
            if (i == memory) continue;
            SCOPED_TRACE(played.lib().parameterName(i));
            settings.push_back({i, float((i * 53 + 29) % 100) / 100.0f});
            played.set(i, settings.back().second);
            Instance fresh(r.plugin, kW, kH, r.depth);
            for (const auto& [j, v] : settings) fresh.set(j, v);
            EXPECT_EQ(played.process(input), fresh.process(input));
        }
    }
}

TEST(AllPlugins, OneThreadAndManyGiveTheSameBytes) {
    for (const PluginRun& r : allRuns()) {
        SCOPED_TRACE(r.plugin + (r.depth == 2 ? " 32-bit" : " 24-bit"));
        const uint32_t bpp = r.depth == 2 ? 4 : 3;
        // Large enough to be spread over the worker threads.
        const Frame input = host::testFrame(403, 247, bpp, 3);
        for (bool defaults : {true, false}) {
            nymtest::expectSameWithAnyThreadCount([&] {
                Instance inst(r.plugin, 403, 247, r.depth);
                if (!defaults) setNonDefault(inst);
                // Two frames, so state carried between frames is covered too.
                Frame out = inst.process(input);
                return inst.process(out);
            });
        }
    }
}

TEST(AllPlugins, ListWhoseInputAndOutputShareABufferGivesTheSameResult) {
    for (const PluginRun& r : allRuns()) {
        SCOPED_TRACE(r.plugin + (r.depth == 2 ? " 32-bit" : " 24-bit"));
        const uint32_t bpp = r.depth == 2 ? 4 : 3;
        const Frame input = host::testFrame(kW, kH, bpp, 5);
        Instance separate(r.plugin, kW, kH, r.depth), shared(r.plugin, kW, kH, r.depth);
        setNonDefault(separate);
        setNonDefault(shared);
        const Frame expected = separate.processList(input);
        Frame buffer = input;
        host::FrameSlot slot{1001, bpp, buffer.data(), kW, kH, nullptr, 0, 0};
        host::MultiFrameList list{1, {&slot}, 1, {&slot}};
        ASSERT_EQ(shared.lib().processFrameMulti(shared.id(), &list), 0u);
        EXPECT_EQ(buffer, expected);
    }
}

TEST(AllPlugins, FramesAreReadAndWrittenExactlyToTheirSize) {
    // Guard bytes around the host's frames must survive every call.
    for (const PluginRun& r : allRuns()) {
        SCOPED_TRACE(r.plugin + (r.depth == 2 ? " 32-bit" : " 24-bit"));
        const uint32_t bpp = r.depth == 2 ? 4 : 3;
        const size_t bytes = size_t(kW) * kH * bpp, guard = 64;
        Instance inst(r.plugin, kW, kH, r.depth);
        Frame host(bytes + 2 * guard, 0xA5);
        const Frame input = host::testFrame(kW, kH, bpp, 9);
        std::copy(input.begin(), input.end(), host.begin() + guard);
        ASSERT_EQ(inst.lib().processFrame(inst.id(), host.data() + guard), 0u);
        Frame out(bytes + 2 * guard, 0x5A);
        ASSERT_EQ(inst.lib().processFrameCopy(inst.id(), input.data(), out.data() + guard), 0u);
        for (size_t i = 0; i < guard; ++i) {
            EXPECT_EQ(host[i], 0xA5);
            EXPECT_EQ(host[guard + bytes + i], 0xA5);
            EXPECT_EQ(out[i], 0x5A);
            EXPECT_EQ(out[guard + bytes + i], 0x5A);
        }
    }
}

TEST(AllPlugins, EmptyFramesAreValidFormats) {
    for (const PluginRun& r : allRuns()) {
        SCOPED_TRACE(r.plugin);
        for (auto [w, h] : {std::pair<uint32_t, uint32_t>{0, 0}, {0, 5}, {5, 0}}) {
            Instance inst(r.plugin, w, h, r.depth);
            ASSERT_NE(inst.id(), nullptr);
            uint8_t byte = 0x77;
            EXPECT_EQ(inst.lib().processFrame(inst.id(), &byte), 0u);
            EXPECT_EQ(byte, 0x77);
            uint8_t out = 0x66;
            EXPECT_EQ(inst.lib().processFrameCopy(inst.id(), &byte, &out), 0u);
            EXPECT_EQ(out, 0x66);
        }
    }
}

TEST(AllPlugins, NewInstanceHoldsTheDefaults) {
    for (const std::string& name : nymtest::allPluginNames()) {
        SCOPED_TRACE(name);
        Instance inst(name, 8, 8, nymtest::kDepth32);
        for (uint32_t i = 0; i < inst.lib().numParameters(); ++i)
            EXPECT_EQ(host::bitsOf(inst.get(i)), inst.lib().callU(6, i)) << "parameter " << i;
    }
}

}  // namespace
