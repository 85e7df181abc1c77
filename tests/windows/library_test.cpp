// What a host sees of a plug-in library as a whole on every platform, and
// what the 32-bit Windows build could get wrong: a library unloaded right
// after its last frame, and parameter values that must cross plugMain bit
// for bit (the x87 unit would quiet a signalling NaN on the way).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plugin_test.h"

namespace {

// A host loads a library, plays frames through it, destroys its instances
// and unloads it, then loads it again. The libraries are opened here afresh,
// each on its own; frames are large enough to wake the worker threads, which
// must be gone with the last instance so the library really unloads, and the
// reloaded library gives the same bytes.
TEST(Library, UnloadsOnceItsInstancesAreGoneAndReloads) {
    const std::vector<std::string> names = nymtest::allPluginNames();
    ASSERT_FALSE(names.empty());
    constexpr uint32_t kW = 640, kH = 360;
    std::map<std::string, std::vector<nymtest::Frame>> firstRound;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& name : names) {
            SCOPED_TRACE(testing::Message() << name << " round " << round);
            const std::string path = nymtest::pluginPath(name);
            // Another test of this process may hold the library open.
            const bool heldElsewhere = host::isLoaded(path);
            std::vector<nymtest::Frame> outputs;
            {
                host::PluginLibrary lib;
                ASSERT_TRUE(lib.open(path)) << lib.error();
                ASSERT_TRUE(host::isLoaded(path));
                for (uint32_t depth : {nymtest::kDepth32, nymtest::kDepth24}) {
                    void* a = lib.instantiate(kW, kH, depth);
                    void* b = lib.instantiate(kW, kH, depth);
                    ASSERT_NE(a, nullptr);
                    ASSERT_NE(b, nullptr);
                    nymtest::Frame frame = host::testFrame(kW, kH, depth == nymtest::kDepth32 ? 4 : 3, 9);
                    EXPECT_EQ(lib.processFrame(a, frame.data()), 0u);
                    EXPECT_EQ(lib.processFrame(b, frame.data()), 0u);
                    outputs.push_back(frame);
                    EXPECT_EQ(lib.deInstantiate(a), 0u);
                    EXPECT_EQ(lib.deInstantiate(b), 0u);
                }
            }
            if (!heldElsewhere) {
                EXPECT_FALSE(host::isLoaded(path));
            }
            if (round == 0) firstRound[name] = outputs;
            else EXPECT_EQ(outputs, firstRound[name]);
        }
    }
}

TEST(Library, ParameterBitsCrossPlugMainUnchanged) {
    const uint32_t patterns[] = {
        0x7F800001u,  // signalling NaN
        0xFFA00000u,  // negative signalling NaN
        0x7FC00000u,  // quiet NaN
        0x00000001u,  // smallest subnormal
        0x80000000u,  // -0
        0x3F7FFFFFu,  // largest float below 1
    };
    for (const std::string& name : nymtest::allPluginNames()) {
        SCOPED_TRACE(name);
        const host::PluginLibrary& lib = nymtest::plugin(name);
        void* inst = lib.instantiate(4, 4, nymtest::kDepth32);
        ASSERT_NE(inst, nullptr);
        const uint32_t last = lib.numParameters() - 1;
        for (uint32_t bits : patterns) {
            host::SetParameter set{last, host::u32(bits)};
            EXPECT_EQ(lib.callP(8, &set, inst), 0u);
            EXPECT_EQ(lib.call(9, host::u32(last), inst).UIntValue, bits) << std::hex << bits;
        }
        lib.deInstantiate(inst);
    }
}

}  // namespace
