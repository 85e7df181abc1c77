// Slot states, buffer ownership and reuse: what no host can see but every
// frame call depends on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ff_types.h"
#include "framework/frame_entry.h"
#include "framework/frame_list.h"
#include "framework/plug_object.h"
#include "test_definition.h"

// The plug-in's single entry point: a function code, an argument packed as FFMixed, and the
// instance pointer (null when instantiating). The tests call it exactly as a host would.
extern "C" ff::FFMixed FF_CALL plugMain(uint32_t, ff::FFMixed, void*);

namespace {

// Instantiates through the entry point for a w by h frame at the given depth, with the fourth
// field left 0, and takes the new instance from the result's pointer field.
ff::PlugObject* newInstance(uint32_t w, uint32_t h, uint32_t depth) {
    ff::VideoInfoStruct vi{w, h, depth, 0};
    return static_cast<ff::PlugObject*>(plugMain(ff::kInstantiate, ff::mixedFromPointer(&vi), nullptr).PointerValue);
}

// The state a slot must be in when it owns nothing: format unset, and every size, pointer and
// reserved field zero.
void expectReleased(const ff::FrameSlot& s) {
    EXPECT_EQ(s.format, ff::kFormatUnset);
    EXPECT_EQ(s.bytesPerPixel, 0u);
    EXPECT_EQ(s.pData, nullptr);
    EXPECT_EQ(s.pData2, nullptr);
    EXPECT_EQ(s.width, 0u);
    EXPECT_EQ(s.height, 0u);
    EXPECT_EQ(s.reserved1, 0u);
    EXPECT_EQ(s.reserved2, 0u);
}

// A fresh instance must already have its frame list marked ready, with no inputs or outputs
// counted and all kMultiFrameSlots slots on each side released.
TEST(FrameList, NewInstanceHasAReadyListOfReleasedSlots) {
    ff::PlugObject* obj = newInstance(64, 48, ff::kBitDepth32);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->fMultiReady);
    EXPECT_EQ(obj->fMulti->numInputs, 0u);
    EXPECT_EQ(obj->fMulti->numOutputs, 0u);
    for (uint32_t i = 0; i < ff::kMultiFrameSlots; ++i) {
        expectReleased(*obj->fMulti->pInputs[i]);
        expectReleased(*obj->fMulti->pOutputs[i]);
    }
    // A kernel that reads only its own rows gets band scratch, not a whole effect frame.
    EXPECT_EQ(obj->fEffectFrame, nullptr);
    EXPECT_NE(obj->fBandScratch, nullptr);
    plugMain(ff::kDeInstantiate, ff::mixedFromUInt(0), obj);
}

// kProcessFrame works in place, so slot 0 on both sides must point at the host's one frame.
// kProcessFrameCopy points the input slot at the copy struct's input and the output slot at its
// destination. In both calls the slots must describe 64 by 48 packed 4-byte pixels with no second
// buffer.
TEST(FrameList, SlotZeroLendsTheHostsFramesForTheLengthOfTheCall) {
    ff::PlugObject* obj = newInstance(64, 48, ff::kBitDepth32);
    std::vector<uint8_t> frame(64 * 48 * 4, 7), out(frame.size());
    void* inputs[1] = {frame.data()};
    ff::ProcessFrameCopyStruct copy{1, inputs, out.data()};
    struct Case {
        uint32_t code;
        void* arg;
        const uint8_t* in;
        const uint8_t* out;
    };
    for (const Case& c : {Case{ff::kProcessFrame, frame.data(), frame.data(), frame.data()},
                          Case{ff::kProcessFrameCopy, &copy, frame.data(), out.data()}}) {
        ASSERT_EQ(plugMain(c.code, ff::mixedFromPointer(c.arg), obj).UIntValue, 0u);
        // The test plug-in's kernel takes this snapshot on its first band, because by the time
        // plugMain returns the instance's own slots are released again.
        const ff::MultiFrameList& seen = unittest::listSeenByKernel();
        EXPECT_EQ(seen.numInputs, 1u);
        EXPECT_EQ(seen.numOutputs, 1u);
        const ff::FrameSlot* slots[2] = {seen.pInputs[0], seen.pOutputs[0]};
        for (const ff::FrameSlot* s : slots) {
            EXPECT_EQ(s->format, ff::kFormatPacked8);
            EXPECT_EQ(s->bytesPerPixel, 4u);
            EXPECT_EQ(s->width, 64u);
            EXPECT_EQ(s->height, 48u);
            EXPECT_EQ(s->pData2, nullptr);
        }
        EXPECT_EQ(slots[0]->pData, c.in);
        EXPECT_EQ(slots[1]->pData, c.out);
        // Nothing of the host's stays with the instance.
        for (uint32_t i = 0; i < ff::kMultiFrameSlots; ++i) {
            expectReleased(*obj->fMulti->pInputs[i]);
            expectReleased(*obj->fMulti->pOutputs[i]);
        }
    }
    plugMain(ff::kDeInstantiate, ff::mixedFromUInt(0), obj);
}

TEST(FrameList, ReleaseFreesASharedSecondBufferOnce) {
    // The trailing fields are set to 5 and 6, not zero, so the test also shows that release zeroes
    // them.
    ff::FrameSlot slot{ff::kFormatPacked8, 4, nullptr, 2, 2, nullptr, 5, 6};
    slot.pData = static_cast<uint8_t*>(std::malloc(16));
    // Both buffer pointers name one 16-byte block, so release must free it a single time and still
    // null both pointers.
    slot.pData2 = slot.pData;
    ff::releaseFrameSlot(slot);  // a double free would trip the sanitizer build
    expectReleased(slot);
}

// kProcessFrameMulti with a list the caller built must run on that list. It must leave the
// instance's own list, and the instance's slot 0, byte for byte as they were.
TEST(FrameList, CallersListLeavesTheInstancesOwnSlotsAsTheyWere) {
    ff::PlugObject* obj = newInstance(4, 4, ff::kBitDepth24);
    std::vector<uint8_t> frame(4 * 4 * 3, 1), in(frame.size(), 2), out(frame.size());
    // One ordinary frame call first, so the instance's list has been through a fill and a release
    // before it is captured.
    plugMain(ff::kProcessFrame, ff::mixedFromPointer(frame.data()), obj);
    // Copies the list struct itself, slot pointers included, so the memcmp below also catches a
    // slot pointer swapped for one of the caller's.
    const ff::MultiFrameList before = *obj->fMulti;
    const ff::FrameSlot inBefore = *before.pInputs[0];
    ff::FrameSlot a{ff::kFormatPacked8, 3, in.data(), 4, 4, nullptr, 0, 0};
    ff::FrameSlot b{ff::kFormatPacked8, 3, out.data(), 4, 4, nullptr, 0, 0};
    ff::MultiFrameList caller{};
    caller.numInputs = caller.numOutputs = 1;
    caller.pInputs[0] = &a;
    caller.pOutputs[0] = &b;
    ASSERT_EQ(plugMain(ff::kProcessFrameMulti, ff::mixedFromPointer(&caller), obj).UIntValue, 0u);
    EXPECT_EQ(std::memcmp(&before, obj->fMulti, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&inBefore, obj->fMulti->pInputs[0], sizeof inBefore), 0);
    plugMain(ff::kDeInstantiate, ff::mixedFromUInt(0), obj);
}

struct NotReadyCase {
    uint32_t code;
    const char* message;
};

// With fMultiReady false, each frame call must return FF_FAIL, print its own exact message to
// stderr and leave the frame bytes untouched.
TEST(FrameEntry, AnInstanceWhoseListIsNotReadySaysSo) {
    const NotReadyCase cases[] = {
        {ff::kProcessFrame, "processFrame Error: pPlugObj->fMultiReady is false, setup for processing hasn't been done.\n"},
        {ff::kProcessFrameCopy,
         "processFrameCopy Error: pPlugObj->fMultiReady is false, setup for processing hasn't been done.\n"},
        {ff::kProcessFrameMulti, "Nym_Multi: Error: fMultiReady == false\n"},
    };
    ff::PlugObject* obj = newInstance(4, 4, ff::kBitDepth32);
    std::vector<uint8_t> frame(64, 9);
    void* inputs[1] = {frame.data()};
    ff::ProcessFrameCopyStruct copy{1, inputs, frame.data()};
    obj->fMultiReady = false;
    for (const NotReadyCase& c : cases) {
        // Each code gets the argument it expects: the frame itself, the copy struct, or the
        // instance's own list.
        void* arg = c.code == ff::kProcessFrame ? static_cast<void*>(frame.data())
                    : c.code == ff::kProcessFrameCopy ? static_cast<void*>(&copy)
                                                      : static_cast<void*>(obj->fMulti);
        testing::internal::CaptureStderr();
        EXPECT_EQ(plugMain(c.code, ff::mixedFromPointer(arg), obj).UIntValue, ff::FF_FAIL);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(frame, std::vector<uint8_t>(64, 9));
    }
    obj->fMultiReady = true;
    ff::MultiFrameList* list = obj->fMulti;
    // Ready but with no list: kProcessFrameMulti must fail with a message of its own. The list is
    // put back before deinstantiation.
    obj->fMulti = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(plugMain(ff::kProcessFrameMulti, ff::mixedFromPointer(list), obj).UIntValue, ff::FF_FAIL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nym_Multi: Error: fMulti == NULL\n");
    obj->fMulti = list;
    plugMain(ff::kDeInstantiate, ff::mixedFromUInt(0), obj);
}

// Buffers a definition asks for by flag are built at instantiation. Here the brightness
// accumulator must hold zero for each of the 320 by 240 pixels, the contrast curve must exist, and
// no effect frame is made.
TEST(InstanceBuffers, TheAccumulatorStartsAtZero) {
    // Built by the instance for kernels that ask for it; this definition does not, so ask here.
    ff::PluginDefinition def = kPluginDefinition;
    def.buffers = ff::kBufferBrightnessAcc | ff::kBufferContrastCurve;
    ff::VideoInfoStruct vi{320, 240, ff::kBitDepth32, 0};
    ff::PlugObject* obj = ff::instantiate(def, vi);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->fEffectFrame, nullptr);
    // That is 320 × 240 = 76800 entries; ASSERT stops the test at the first nonzero one.
    for (int i = 0; i < 320 * 240; ++i) ASSERT_EQ(obj->fBrightnessAcc[i], 0);
    EXPECT_NE(obj->fContrastCurve, nullptr);
    ff::deInstantiate(obj);
}

}  // namespace
