#include "frame_list.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

namespace ff {

namespace {

// Below this a copy is not worth waking the worker threads for. Chunks are
// handed out one at a time, like the kernels' row bands.
constexpr size_t kParallelCopyBytes = size_t(1) << 20;
constexpr size_t kCopyChunk = size_t(1) << 16;

FrameSlot* newSlot() {
    FrameSlot* slot = new (std::nothrow) FrameSlot{};
    if (slot) slot->format = kFormatUnset;
    return slot;
}

}  // namespace

void copyFrameBytes(uint8_t* dst, const uint8_t* src, size_t n) {
    if (n < kParallelCopyBytes) {
        std::memcpy(dst, src, n);
        return;
    }
    const long chunks = long((n + kCopyChunk - 1) / kCopyChunk);
#pragma omp parallel for schedule(dynamic, 1)
    for (long c = 0; c < chunks; ++c) {
        const size_t off = size_t(c) * kCopyChunk;
        std::memcpy(dst + off, src + off, n - off < kCopyChunk ? n - off : kCopyChunk);
    }
}

void clearFrameBytes(uint8_t* dst, size_t n) {
    if (n < kParallelCopyBytes) {
        std::memset(dst, 0, n);
        return;
    }
    const long chunks = long((n + kCopyChunk - 1) / kCopyChunk);
#pragma omp parallel for schedule(dynamic, 1)
    for (long c = 0; c < chunks; ++c) {
        const size_t off = size_t(c) * kCopyChunk;
        std::memset(dst + off, 0, n - off < kCopyChunk ? n - off : kCopyChunk);
    }
}

MultiFrameList* createFrameList() {
    MultiFrameList* list = new (std::nothrow) MultiFrameList{};
    if (!list) return nullptr;
    for (uint32_t i = 0; i < kMultiFrameSlots; ++i) {
        list->pInputs[i] = newSlot();
        list->pOutputs[i] = newSlot();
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

bool fillFrameSlot(FrameSlot& slot, const FrameFormat& format, const uint8_t* frame) {
    const size_t bytes = format.bytes();
    if (slot.width != format.width || slot.height != format.height ||
        slot.bytesPerPixel != format.bytesPerPixel || slot.pData == nullptr) {
        releaseFrameSlot(slot);
        // One byte at least, so a 0 x 0 frame still leaves the slot holding a frame.
        slot.pData = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
        if (!slot.pData) return false;
    }
    slot.bytesPerPixel = format.bytesPerPixel;
    slot.format = kFormatPacked8;
    slot.width = format.width;
    slot.height = format.height;
    copyFrameBytes(slot.pData, frame, bytes);
    slot.pData2 = nullptr;
    slot.reserved1 = 0;
    slot.reserved2 = 0;
    return true;
}

void releaseFrameSlot(FrameSlot& slot) {
    slot.format = kFormatUnset;
    if (slot.pData) {
        if (slot.pData != slot.pData2) std::free(slot.pData2);
        std::free(slot.pData);
    } else {
        std::free(slot.pData2);
    }
    slot.pData = nullptr;
    slot.pData2 = nullptr;
    slot.width = slot.height = slot.reserved1 = slot.reserved2 = slot.bytesPerPixel = 0;
}

bool loadFrameList(MultiFrameList& list, const FrameFormat& format, const uint8_t* input,
                   const uint8_t* output) {
    bool ok = true;
    list.numInputs = 1;
    for (uint32_t i = 0; i < kMultiFrameSlots; ++i) {
        if (i < list.numInputs) ok = fillFrameSlot(*list.pInputs[i], format, input) && ok;
        else releaseFrameSlot(*list.pInputs[i]);
    }
    list.numOutputs = 1;
    for (uint32_t i = 0; i < kMultiFrameSlots; ++i) {
        if (i < list.numOutputs) ok = fillFrameSlot(*list.pOutputs[i], format, output) && ok;
        else releaseFrameSlot(*list.pOutputs[i]);
    }
    return ok;
}

}  // namespace ff
