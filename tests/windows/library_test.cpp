// What a host sees of a plug-in library as a whole on every platform, and
// what the 32-bit Windows build could get wrong: a library unloaded right
// after its last frame, and parameter values that must cross plugMain bit
// for bit (the x87 unit would quiet a signalling NaN on the way).
#include <cstdint>
#include <vector>

#include "plugin_test.h"

namespace {

// The libraries are opened here afresh, each on its own, and closed after one
// frame, while the OpenMP worker threads of that frame are still winding down.
TEST(Library, UnloadedRightAfterAFrameLeavesTheHostRunning) {
    const std::vector<std::string> names = nymtest::allPluginNames();
    ASSERT_FALSE(names.empty());
    for (int round = 0; round < 3; ++round) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            host::PluginLibrary lib;
            ASSERT_TRUE(lib.open(nymtest::pluginPath(name))) << lib.error();
            void* inst = lib.instantiate(64, 48, nymtest::kDepth32);
            ASSERT_NE(inst, nullptr);
            std::vector<uint8_t> frame = host::testFrame(64, 48, 4);
            EXPECT_EQ(lib.processFrame(inst, frame.data()), 0u);
            EXPECT_EQ(lib.deInstantiate(inst), 0u);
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
