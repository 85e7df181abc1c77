/*
 * Keeps the slots of a multi-frame list: it builds and frees a list's 32 slots, lends a host's
 * input and output frames to slot 0 for one call and takes them back, and frees buffers a slot
 * owns. It also zero-fills a frame in chunks over the worker threads. Each loadFrameList must be
 * followed by endFrameList before the call returns.
 */
#include "frame_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "workers.h"

namespace ff {

namespace {

// 64 KiB per chunk: n = 150000 gives 3 chunks, the last of 150000 - 131072 = 18928 bytes.
constexpr size_t kChunkBytes = size_t(1) << 16;

FrameSlot* newSlot() {
    FrameSlot* slot = new (std::nothrow) FrameSlot{};
    // The braces zero every field, so only the format needs setting to mark the slot empty.
    if (slot) slot->format = kFormatUnset;
    return slot;
}

// The host's frame, lent to a slot: the slot describes it and owns nothing.
void lendFrameSlot(FrameSlot& slot, const FrameFormat& format, const uint8_t* frame) {
    slot.format = kFormatPacked8;
    slot.bytesPerPixel = format.bytesPerPixel;
    slot.pData = const_cast<uint8_t*>(frame);
    slot.width = format.width;
    slot.height = format.height;
    slot.pData2 = nullptr;
    slot.reserved1 = 0;
    slot.reserved2 = 0;
}

// Back to a released slot, without freeing what was only lent.
void forgetFrameSlot(FrameSlot& slot) {
    // Resetting instead of releasing drops the host's pointer without freeing memory the slot
    // never owned.
    slot = FrameSlot{};
    slot.format = kFormatUnset;
}

}  // namespace

void clearFrameBytes(uint8_t* dst, size_t n) {
    const uint32_t chunks = uint32_t((n + kChunkBytes - 1) / kChunkBytes);
    auto chunk = [&](uint32_t c, uint32_t) {
        const size_t off = size_t(c) * kChunkBytes;
        std::memset(dst + off, 0, std::min(kChunkBytes, n - off));
    };
    // Work spreads over the threads only from kSpreadBytes up.
    runBands(chunks, n >= kSpreadBytes, chunk);
}

MultiFrameList* createFrameList() {
    MultiFrameList* list = new (std::nothrow) MultiFrameList{};
    if (!list) return nullptr;
    for (uint32_t i = 0; i < kMultiFrameSlots; ++i) {
        list->pInputs[i] = newSlot();
        list->pOutputs[i] = newSlot();
        // destroyFrameList skips the null slots, so a partly built list is freed whole.
        if (!list->pInputs[i] || !list->pOutputs[i]) {
            destroyFrameList(list);
            return nullptr;
        }
    }
    return list;
}

void destroyFrameList(MultiFrameList* list) {
    if (!list) return;
    for (uint32_t i = 0; i < kMultiFrameSlots; ++i) {
        for (FrameSlot* slot : {list->pInputs[i], list->pOutputs[i]}) {
            if (!slot) continue;
            releaseFrameSlot(*slot);
            delete slot;
        }
    }
    delete list;
}

void releaseFrameSlot(FrameSlot& slot) {
    slot.format = kFormatUnset;
    if (slot.pData) {
        // One buffer held in both pointers is freed only once.
        if (slot.pData != slot.pData2) std::free(slot.pData2);
        std::free(slot.pData);
    } else {
        std::free(slot.pData2);
    }
    slot.pData = nullptr;
    slot.pData2 = nullptr;
    slot.width = slot.height = slot.reserved1 = slot.reserved2 = slot.bytesPerPixel = 0;
}

void loadFrameList(MultiFrameList& list, const FrameFormat& format, const uint8_t* input, uint8_t* output) {
    list.numInputs = 1;
    list.numOutputs = 1;
    // Releasing the other slots frees any buffers they own and leaves slot 0 as the only one in
    // use.
    for (uint32_t i = 1; i < kMultiFrameSlots; ++i) {
        releaseFrameSlot(*list.pInputs[i]);
        releaseFrameSlot(*list.pOutputs[i]);
    }
    lendFrameSlot(*list.pInputs[0], format, input);
    lendFrameSlot(*list.pOutputs[0], format, output);
}

void endFrameList(MultiFrameList& list) {
    forgetFrameSlot(*list.pInputs[0]);
    forgetFrameSlot(*list.pOutputs[0]);
    list.numInputs = 0;
    list.numOutputs = 0;
}

}  // namespace ff
