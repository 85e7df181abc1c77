// The three frame calls: what they read and write, and how they refuse bad
// frames and frame lists.
#include <cstring>

#include "plugin_test.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

constexpr uint32_t kW = 6, kH = 4;
const char* kPlugin = "NymChanOrder1";

TEST(ProcessFrame, ChangesTheFrameInPlaceAtTheDefaults) {
    Instance inst(kPlugin, kW, kH, nymtest::kDepth32);
    const Frame input = host::testFrame(kW, kH, 4);
    Frame f = input;
    EXPECT_EQ(inst.lib().processFrame(inst.id(), f.data()), 0u);
    EXPECT_NE(f, input);
}

TEST(ProcessFrame, NullFrameIsRefused) {
    Instance inst(kPlugin, kW, kH, nymtest::kDepth32);
    EXPECT_EQ(inst.lib().processFrame(inst.id(), nullptr), host::kFail);
}

TEST(ProcessFrameCopy, OnlyTheFirstInputIsRead) {
    Instance inst(kPlugin, kW, kH, nymtest::kDepth24);
    const Frame first = host::testFrame(kW, kH, 3, 1), second = host::testFrame(kW, kH, 3, 2);
    Frame out(first.size());
    void* inputs[2] = {const_cast<uint8_t*>(first.data()), const_cast<uint8_t*>(second.data())};
    host::ProcessFrameCopy pfc{2, inputs, out.data()};
    EXPECT_EQ(inst.lib().callP(14, &pfc, inst.id()), 0u);
    EXPECT_EQ(out, inst.process(first));
}

TEST(ProcessFrameCopy, MissingFramesAreRefusedWithoutTouchingAnything) {
    Instance inst(kPlugin, kW, kH, nymtest::kDepth32);
    Frame in = host::testFrame(kW, kH, 4), out(in.size(), 0xEE);
    void* inputs[1] = {in.data()};
    void* nullInputs[1] = {nullptr};
    const host::ProcessFrameCopy cases[] = {
        {0, inputs, out.data()},
        {1, nullptr, out.data()},
        {1, nullInputs, out.data()},
        {1, inputs, nullptr},
    };
    const std::string err = nymtest::stderrOf([&] {
        for (const auto& c : cases) EXPECT_EQ(inst.lib().callP(14, &c, inst.id()), host::kFail);
        EXPECT_EQ(inst.lib().callP(14, nullptr, inst.id()), host::kFail);
    });
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, Frame(in.size(), 0xEE));
}

// A caller's list over caller's buffers, in the shape a test case wants.
struct ListFixture {
    Frame in, out;
    host::FrameSlot inSlot, outSlot;
    host::MultiFrameList list{};
    ListFixture(uint32_t bpp, const Frame& input) : in(input), out(input.size(), 0xCD) {
        inSlot = {1001, bpp, in.data(), kW, kH, nullptr, 0, 0};
        outSlot = {1001, bpp, out.data(), kW, kH, nullptr, 0, 0};
        list.numInputs = 1;
        list.pInputs[0] = &inSlot;
        list.numOutputs = 1;
        list.pOutputs[0] = &outSlot;
    }
};

struct BadListCase {
    const char* what;
    void (*spoil)(ListFixture&);
};

// Slot 0's width, height and pixel size are all a caller tells of its
// buffers: a slot that declares another format than the instance's, or a
// count beyond the 16 slots a list holds, is refused before anything is
// read or written (a 32-bit instance used to write 4-byte pixels through an
// output slot of 3-byte ones, past the caller's buffer).
TEST(CallersFrameList, UnusableListsShowNoValidInputAndTouchNothing) {
    const BadListCase cases[] = {
        {"no outputs", [](ListFixture& f) { f.list.numOutputs = 0; }},
        {"no inputs", [](ListFixture& f) { f.list.numInputs = 0; }},
        {"more inputs than a list holds", [](ListFixture& f) { f.list.numInputs = 17; }},
        {"more outputs than a list holds", [](ListFixture& f) { f.list.numOutputs = 17; }},
        {"input count all bits set", [](ListFixture& f) { f.list.numInputs = 0xFFFFFFFFu; }},
        {"null input slot", [](ListFixture& f) { f.list.pInputs[0] = nullptr; }},
        {"null output slot", [](ListFixture& f) { f.list.pOutputs[0] = nullptr; }},
        {"input without data", [](ListFixture& f) { f.inSlot.pData = nullptr; }},
        {"output without data", [](ListFixture& f) { f.outSlot.pData = nullptr; }},
        {"input of another pixel size", [](ListFixture& f) { f.inSlot.bytesPerPixel ^= 7; }},
        {"output of another pixel size", [](ListFixture& f) { f.outSlot.bytesPerPixel ^= 7; }},
        {"narrower input", [](ListFixture& f) { f.inSlot.width = kW - 1; }},
        {"shorter output", [](ListFixture& f) { f.outSlot.height = kH - 1; }},
        {"wider output", [](ListFixture& f) { f.outSlot.width = kW + 1; }},
    };
    for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
        Instance inst(kPlugin, kW, kH, depth);
        const Frame input = host::testFrame(kW, kH, inst.bpp());
        for (const BadListCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << inst.bpp() << " bytes a pixel");
            ListFixture f(inst.bpp(), input);
            c.spoil(f);
            const std::string err =
                nymtest::stderrOf([&] { EXPECT_EQ(inst.lib().processFrameMulti(inst.id(), &f.list), host::kFail); });
            EXPECT_EQ(err, "Nym_Multi: Error: No valid input data present\n");
            EXPECT_EQ(f.out, Frame(input.size(), 0xCD));
            EXPECT_EQ(f.in, input);
        }
    }
}

TEST(CallersFrameList, NullListShowsItsMessage) {
    Instance inst(kPlugin, kW, kH, nymtest::kDepth24);
    const std::string err = nymtest::stderrOf([&] { EXPECT_EQ(inst.lib().processFrameMulti(inst.id(), nullptr), host::kFail); });
    EXPECT_EQ(err, "Nym_Multi: Error: pFrameData == NULL\n");
}

TEST(CallersFrameList, TheListStaysTheCallers) {
    Instance inst(kPlugin, kW, kH, nymtest::kDepth32);
    const Frame input = host::testFrame(kW, kH, 4);
    const Frame expected = inst.process(input);
    {
        ListFixture f(4, input);
        const host::MultiFrameList before = f.list;
        const host::FrameSlot inBefore = f.inSlot, outBefore = f.outSlot;
        ASSERT_EQ(inst.lib().processFrameMulti(inst.id(), &f.list), 0u);
        EXPECT_EQ(f.out, expected);
        EXPECT_EQ(std::memcmp(&before, &f.list, sizeof before), 0);
        EXPECT_EQ(std::memcmp(&inBefore, &f.inSlot, sizeof inBefore), 0);
        EXPECT_EQ(std::memcmp(&outBefore, &f.outSlot, sizeof outBefore), 0);
    }  // the caller frees its list and buffers at once
    EXPECT_EQ(inst.process(input), expected);
}

TEST(ProcessFrame, CopiesExactlyTheInstancesFrameSize) {
    // The instance's own size decides what is copied: 24-bit copies W x H x 3 bytes.
    Instance inst(kPlugin, kW, kH, nymtest::kDepth24);
    Frame f = host::testFrame(kW, kH, 3);
    f.resize(f.size() + 8, 0x11);
    ASSERT_EQ(inst.lib().processFrame(inst.id(), f.data()), 0u);
    for (size_t i = kW * kH * 3; i < f.size(); ++i) EXPECT_EQ(f[i], 0x11);
}

}  // namespace
