// Parameter values as a host sets, reads and shows them, and how a frame
// forces them into [0,1].
#include <cstring>
#include <limits>

#include "plugin_test.h"

namespace {

using nymtest::Instance;

const char* kPlugin = "NymChanShift1";  // 7 parameters, index 6 is "Blend"

// The frame holds 4×4 pixels at 4 bytes each, the size of every 4×4 32-bit instance made in this
// file.
void runOneFrame(const Instance& inst) {
    nymtest::Frame f(4 * 4 * 4, 100);
    inst.process(f);
}

// One row of the table: the value handed to setParameter, the bits expected once a frame has run,
// and the display text before and after that frame.
struct ClampCase {
    uint32_t index;
    float stored;
    float afterFrame;
    const char* displayBefore;  // null: not checked
    const char* displayAfter;
};

// Bits are compared rather than floats, so -0.0 must stay -0.0 and a NaN, which never equals
// itself under ==, can still be checked as stored.
TEST(Parameters, StoredUncheckedThenClampedByTheNextFrame) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ClampCase cases[] = {
        {2, 2.0f, 1.0f, "2.000000", "1.000000"},     {2, -0.5f, 0.0f, "-0.500000", "0.000000"},
        {2, 0.4f, 0.4f, "0.400000", "0.400000"},     {2, 1000.0f, 1.0f, "1000.000000", "1.000000"},
        {2, inf, 1.0f, "inf", "1.000000"},           {2, -inf, 0.0f, "-inf", "0.000000"},
        {2, -0.0f, -0.0f, "-0.000000", "-0.000000"},
        // Passes both bounds; C libraries spell a NaN differently.
        {6, nan, 0.0f, nullptr, "0.000000"},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.index << " set to " << c.stored);
        // A fresh instance per case, so a value clamped by an earlier frame cannot carry over.
        Instance inst(kPlugin, 4, 4, nymtest::kDepth32);
        EXPECT_EQ(inst.lib().setParameter(inst.id(), c.index, c.stored), 0u);
        EXPECT_EQ(host::bitsOf(inst.get(c.index)), host::bitsOf(c.stored)) << "stored bit for bit";
        if (c.displayBefore) {
            EXPECT_EQ(inst.lib().parameterDisplay(inst.id(), c.index), c.displayBefore);
        }
        // Only after this frame is the value expected inside [0,1]: 2.0 becomes 1.0, -inf becomes
        // 0.0, 0.4 is kept.
        runOneFrame(inst);
        EXPECT_EQ(host::bitsOf(inst.get(c.index)), host::bitsOf(c.afterFrame));
        EXPECT_EQ(inst.lib().parameterDisplay(inst.id(), c.index), c.displayAfter);
    }
}

// Code 7 answers a pointer to a 16-byte field holding eight characters, a NUL and seven spaces;
// asking twice must give the same address.
TEST(Parameters, DisplayFieldLayoutAndAddress) {
    Instance inst(kPlugin, 4, 4, nymtest::kDepth32);
    inst.set(6, 1.0f);
    const char* first = static_cast<const char*>(inst.lib().call(7, host::u32(6), inst.id()).PointerValue);
    const char expected[16] = {'1', '.', '0', '0', '0', '0', '0', '0', '\0', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(std::memcmp(first, expected, 16), 0);
    const char* second = static_cast<const char*>(inst.lib().call(7, host::u32(6), inst.id()).PointerValue);
    EXPECT_EQ(first, second);
}

TEST(Parameters, DisplayOfHugeValuesStaysInsideTheField) {
    // The field sits between other parameters' fields; a long text must not run into them.
    Instance inst(kPlugin, 4, 4, nymtest::kDepth32);
    inst.set(3, 0.25f);
    const std::string neighbour = inst.lib().parameterDisplay(inst.id(), 3);
    // strnlen below 16 means a NUL among the first 16 bytes; at six decimals, as in "2.000000",
    // 1e30 alone would need far more.
    for (float v : {1e30f, -1e30f, 123456789.0f, -12345678.0f, std::numeric_limits<float>::max()}) {
        inst.set(2, v);
        const char* text = static_cast<const char*>(inst.lib().call(7, host::u32(2), inst.id()).PointerValue);
        EXPECT_LT(strnlen(text, 16), 16u) << v;
        EXPECT_EQ(inst.lib().parameterDisplay(inst.id(), 3), neighbour);
    }
}

TEST(Parameters, IndicesAtOrAboveTheCountAreRefused) {
    Instance inst(kPlugin, 4, 4, nymtest::kDepth32);
    const auto& lib = inst.lib();
    // 7 is the first index past the last; the largest index must be refused too.
    for (uint32_t index : {7u, 8u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(lib.callU(5, index), host::kFail);
        EXPECT_EQ(lib.callU(6, index), host::kFail);
        EXPECT_EQ(lib.call(7, host::u32(index), inst.id()).UIntValue, host::kFail);
        EXPECT_EQ(lib.setParameter(inst.id(), index, 0.5f), host::kFail);
        EXPECT_EQ(lib.call(9, host::u32(index), inst.id()).UIntValue, host::kFail);
    }
    // Nothing was written: every value is still its default.
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(host::bitsOf(inst.get(i)), lib.callU(6, i));
}

TEST(Parameters, UpperBytesOfIntegerInputsAreIgnored) {
    // 64-bit hosts may leave garbage above the 32-bit index.
    Instance inst(kPlugin, 4, 4, nymtest::kDepth32);
    const auto& lib = inst.lib();
    host::FFMixed index;
    // Index 6 with other bits above it; on a 32-bit build the cast keeps only the low 32 bits.
    index.PointerValue = reinterpret_cast<void*>(uintptr_t(0xDEADBEEF00000006ull));
    // Parameter 6 defaults to 1.0, and an untouched instance still holds it.
    EXPECT_EQ(lib.call(6, index).UIntValue, host::bitsOf(1.0f));
    EXPECT_EQ(lib.call(9, index, inst.id()).UIntValue, host::bitsOf(1.0f));
    index.PointerValue = reinterpret_cast<void*>(uintptr_t(0xDEADBEEF00000015ull));
    EXPECT_EQ(lib.call(10, index).UIntValue, 65535u);
    // Integer answers clear the whole value.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lib.call(4, index).PointerValue), 7u);
}

TEST(Parameters, SetParameterWithoutARecordIsRefused) {
    Instance inst(kPlugin, 4, 4, nymtest::kDepth32);
    // Code 8 takes a pointer to a record; a null one is refused even though the instance exists.
    EXPECT_EQ(inst.lib().callP(8, nullptr, inst.id()), host::kFail);
}

}  // namespace
