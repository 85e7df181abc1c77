// The frame list: up to 16 input and 16 output frames, each held in a slot.
// It is also the memory format of function code 16, so its layout is shared
// with hosts that build lists of their own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

namespace ff {

constexpr uint32_t kMultiFrameSlots = 16;
constexpr uint32_t kFormatUnset = 1;
constexpr uint32_t kFormatPacked8 = 1001;

struct FrameSlot {
    uint32_t format;
    uint32_t bytesPerPixel;
    uint8_t* pData;
    uint32_t width;
    uint32_t height;
    uint8_t* pData2;
    uint32_t reserved1;
    uint32_t reserved2;
};

struct MultiFrameList {
    uint32_t numInputs;
    FrameSlot* pInputs[kMultiFrameSlots];
    uint32_t numOutputs;
    FrameSlot* pOutputs[kMultiFrameSlots];
};

// A 32-bit caller of code 16 lays the list out with 4-byte pointers.
#if FF_TARGET_32BIT
static_assert(sizeof(FrameSlot) == 32 && offsetof(FrameSlot, bytesPerPixel) == 4 && offsetof(FrameSlot, pData) == 8 &&
                  offsetof(FrameSlot, width) == 12 && offsetof(FrameSlot, height) == 16 &&
                  offsetof(FrameSlot, pData2) == 20 && offsetof(FrameSlot, reserved1) == 24 &&
                  offsetof(FrameSlot, reserved2) == 28,
              "FrameSlot layout");
static_assert(sizeof(MultiFrameList) == 136 && offsetof(MultiFrameList, pInputs) == 4 &&
                  offsetof(MultiFrameList, numOutputs) == 68 && offsetof(MultiFrameList, pOutputs) == 72,
              "MultiFrameList layout");
#endif

// A frame's size as the instance knows it.
struct FrameFormat {
    uint32_t width;
    uint32_t height;
    uint32_t bytesPerPixel;
    size_t bytes() const { return size_t(width) * height * bytesPerPixel; }
};

// Creates a list with both counts 0 and 32 empty slots; null when memory runs out
// (nothing is left allocated then).
MultiFrameList* createFrameList();
// Releases every slot, frees the slots and the list.
void destroyFrameList(MultiFrameList* list);

// Empties `slot` and frees its buffers.
void releaseFrameSlot(FrameSlot& slot);

// Prepares the instance's own list for one processFrame or processFrameCopy
// call: input slot 0 describes `input`, output slot 0 describes `output`,
// every other slot is released. The two slots lend the host's frames for the
// length of the call and own nothing, so a frame is read and written where
// the host keeps it; `endFrameList` empties them again before the call
// returns.
void loadFrameList(MultiFrameList& list, const FrameFormat& format, const uint8_t* input, uint8_t* output);
void endFrameList(MultiFrameList& list);

// Fills n bytes with zero, spread over the worker threads when large.
void clearFrameBytes(uint8_t* dst, size_t n);

}  // namespace ff
