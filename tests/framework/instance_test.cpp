// Creating and destroying instances: accepted and refused formats, and no
// memory left behind.
#if defined(__linux__)
#include <malloc.h>
#endif

#include "plugin_test.h"

namespace {

using nymtest::plugin;

TEST(Instances, BitDepthCodes) {
    const auto& lib = plugin("NymChanOrder1");
    for (uint32_t depth : {0u, 3u, 0xFFFFFFFFu}) EXPECT_EQ(lib.instantiate(8, 8, depth), nullptr) << depth;
    for (uint32_t depth : {1u, 2u}) {
        void* inst = lib.instantiate(8, 8, depth);
        ASSERT_NE(inst, nullptr);
        // The pixel size follows the code: the frame call touches exactly that many bytes.
        const size_t bytes = 8 * 8 * (depth == 2 ? 4 : 3);
        nymtest::Frame f(bytes + 1, 0x42);
        EXPECT_EQ(lib.processFrame(inst, f.data()), 0u);
        EXPECT_EQ(f[bytes], 0x42);
        EXPECT_EQ(lib.deInstantiate(inst), 0u);
    }
}

TEST(Instances, NullOrAbsurdFormatsAreRefused) {
    const auto& lib = plugin("NymChanShift1");
    EXPECT_EQ(lib.callP(11, nullptr), host::kFail);
    struct Size {
        uint32_t w, h;
    };
    for (Size s : {Size{0xFFFFFFFFu, 0xFFFFFFFFu}, Size{65536, 65536}, Size{0x40000000u, 4}, Size{1u << 16, 1u << 15}})
        EXPECT_EQ(lib.instantiate(s.w, s.h, 2), nullptr) << s.w << "x" << s.h;
}

TEST(Instances, DeInstantiateOfNullIsRefused) { EXPECT_EQ(plugin("NymChanOrder1").callU(12, 0, nullptr), host::kFail); }

TEST(Instances, AThousandCyclesLeaveMemoryWhereItWas) {
#if !defined(__linux__)
    GTEST_SKIP() << "needs glibc's allocator statistics";
#else
    for (const std::string& name : nymtest::allPluginNames()) {
        SCOPED_TRACE(name);
        const auto& lib = plugin(name);
        auto cycle = [&] {
            void* inst = lib.instantiate(64, 48, 2);
            nymtest::Frame f(64 * 48 * 4, 9);
            lib.processFrame(inst, f.data());
            lib.deInstantiate(inst);
        };
        for (int i = 0; i < 10; ++i) cycle();  // warm up allocator caches
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i) cycle();
        // Each cycle also starts and joins the library's worker threads, which
        // leaves the allocator a few kilobytes of its own bookkeeping; a leak
        // of even one smallest block (32 bytes) per cycle would be 32 KiB.
        EXPECT_LE(mallinfo2().uordblks, before + 16384);
    }
#endif
}

}  // namespace
