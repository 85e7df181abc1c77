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

// Runs work(offset, length) over n bytes, in parallel chunks when n is large.
template <class Work>
void forEachChunk(size_t n, Work work) {
    if (n < kParallelCopyBytes) {
        work(size_t(0), n);
        return;
    }
    const long chunks = long((n + kCopyChunk - 1) / kCopyChunk);
#pragma omp parallel for schedule(dynamic, 1)
    for (long c = 0; c < chunks; ++c) {
        const size_t off = size_t(c) * kCopyChunk;
        work(off, n - off < kCopyChunk ? n - off : kCopyChunk);
    }
}

}  // namespace

void copyFrameBytes(uint8_t* dst, const uint8_t* src, size_t n) {
    forEachChunk(n, [&](size_t off, size_t len) { std::memcpy(dst + off, src + off, len); });
}

void clearFrameBytes(uint8_t* dst, size_t n) {
    forEachChunk(n, [&](size_t off, size_t len) { std::memset(dst + off, 0, len); });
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

namespace {

// Gives the slot a buffer for `format` (keeping the one it has while the
// format stays) and the fields of a slot that holds such a frame.
bool prepareFrameSlot(FrameSlot& slot, const FrameFormat& format) {
    if (slot.width != format.width || slot.height != format.height ||
        slot.bytesPerPixel != format.bytesPerPixel || slot.pData == nullptr) {
        releaseFrameSlot(slot);
        // One byte at least, so a 0 x 0 frame still leaves the slot holding a frame.
        const size_t bytes = format.bytes();
        slot.pData = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
        if (!slot.pData) return false;
    }
    slot.bytesPerPixel = format.bytesPerPixel;
    slot.format = kFormatPacked8;
    slot.width = format.width;
    slot.height = format.height;
    slot.pData2 = nullptr;
    slot.reserved1 = 0;
    slot.reserved2 = 0;
    return true;
}

}  // namespace

bool fillFrameSlot(FrameSlot& slot, const FrameFormat& format, const uint8_t* frame) {
    if (!prepareFrameSlot(slot, format)) return false;
    copyFrameBytes(slot.pData, frame, format.bytes());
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
    list.numInputs = 1;
    list.numOutputs = 1;
    for (uint32_t i = 1; i < kMultiFrameSlots; ++i) {
        releaseFrameSlot(*list.pInputs[i]);
        releaseFrameSlot(*list.pOutputs[i]);
    }
    FrameSlot& in = *list.pInputs[0];
    FrameSlot& out = *list.pOutputs[0];
    if (!prepareFrameSlot(in, format) || !prepareFrameSlot(out, format)) return false;
    // Both copies in one pass: with processFrame the two frames are the same,
    // and each chunk is read from memory once.
    forEachChunk(format.bytes(), [&](size_t off, size_t len) {
        std::memcpy(in.pData + off, input + off, len);
        std::memcpy(out.pData + off, output + off, len);
    });
    return true;
}

}  // namespace ff
