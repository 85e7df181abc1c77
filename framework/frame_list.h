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

// Puts a copy of `frame` into `slot`, reusing its buffer while the format stays.
// Answers false, with the slot released, when the buffer cannot be allocated.
bool fillFrameSlot(FrameSlot& slot, const FrameFormat& format, const uint8_t* frame);
// Empties `slot` and frees its buffers.
void releaseFrameSlot(FrameSlot& slot);
// Prepares the list for one processFrame or processFrameCopy call: input slot 0
// holds `input`, output slot 0 holds `output`, every other slot is released.
bool loadFrameList(MultiFrameList& list, const FrameFormat& format, const uint8_t* input,
                   const uint8_t* output);

// Copies n bytes, spreading large copies over the OpenMP threads.
void copyFrameBytes(uint8_t* dst, const uint8_t* src, size_t n);
// Fills n bytes with zero the same way.
void clearFrameBytes(uint8_t* dst, size_t n);

}  // namespace ff
