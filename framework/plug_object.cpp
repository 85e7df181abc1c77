#include "plug_object.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "workers.h"

namespace ff {

namespace {

template <class T>
T* allocate(size_t count, bool clear) {
    void* p = clear ? std::calloc(count ? count : 1, sizeof(T)) : std::malloc((count ? count : 1) * sizeof(T));
    return static_cast<T*>(p);
}

// Rows per band: a band of a few tens of kilobytes stays in cache from the
// kernel's write to the mix's read, and a 1080p frame still has hundreds of
// bands to share out between threads.
constexpr size_t kBandBytes = size_t(32) << 10;

void releaseBuffers(PlugObject& obj) {
    std::free(obj.fEffectFrame);
    std::free(obj.fBandScratch);
    std::free(obj.fBrightnessAcc);
    std::free(obj.fContrastCurve);
    obj.fEffectFrame = nullptr;
    obj.fBandScratch = nullptr;
    obj.fBrightnessAcc = nullptr;
    obj.fContrastCurve = nullptr;
}

bool makeBuffers(PlugObject& obj) {
    const uint32_t want = obj.def->buffers;
    const size_t pixels = size_t(obj.fWidth) * obj.fHeight;
    const uint64_t rowBytes = uint64_t(obj.fWidth) * obj.bytesPerPixel();
    const uint64_t bandRows = std::min<uint64_t>(kBandBytes / std::max<uint64_t>(rowBytes, 1), 1024);
    obj.fBandRows = uint32_t(std::max<uint64_t>(bandRows, 1));
    // Where the kernel's result goes: a kernel whose rows read other rows
    // needs a whole frame of its own, since the output may be the input;
    // any other kernel whose result is mixed needs one band per thread; the
    // rest write the output directly.
    if (!obj.def->kernel->rowLocal) {
        obj.fEffectFrame = allocate<uint8_t>(pixels * obj.bytesPerPixel(), true);
        if (!obj.fEffectFrame) return false;
    } else if (obj.def->mix.op4 != MixOperator::kNone) {
        // A frame of no rows may have rows of any width: nothing is ever written to them.
        obj.fBandScratchBytes = obj.fHeight == 0 ? 0 : size_t(rowBytes * std::min(obj.fBandRows, obj.fHeight));
        obj.fBandScratch = allocate<uint8_t>(obj.fBandScratchBytes * workerSlots(), false);
        if (!obj.fBandScratch) return false;
    }
    if (want & kBufferContrastCurve) {
        obj.fContrastCurve = allocate<int16_t>(256, false);
        if (!obj.fContrastCurve) return false;
    }
    if (want & kBufferBrightnessAcc) {
        obj.fBrightnessAcc = allocate<int32_t>(pixels, true);
        if (!obj.fBrightnessAcc) return false;
    }
    return true;
}

}  // namespace

PlugObject* instantiate(const PluginDefinition& def, const VideoInfoStruct& info) {
    if (def.numParams > kMaxParameters) return nullptr;
    if (info.bitDepth != kBitDepth24 && info.bitDepth != kBitDepth32) return nullptr;
    // Every buffer, the 4-byte accumulator included, must stay within the limit.
    if (uint64_t(info.frameWidth) * info.frameHeight * 4 > kMaxFrameBytes) return nullptr;

    PlugObject* obj = new (std::nothrow) PlugObject{};
    if (!obj) return nullptr;
    obj->fMultiReady = false;
    obj->fWidth = info.frameWidth;
    obj->fHeight = info.frameHeight;
    obj->fBitDepth = info.bitDepth;
    obj->fOrientation = info.orientation;
    obj->fBitDepthCopy = info.bitDepth;
    obj->def = &def;
    for (uint32_t i = 0; i < def.numParams; ++i) obj->fParams[i].value = def.paramDefs[i].defaultValue;
    retainWorkers();
    obj->fHoldsWorkers = true;
    obj->fMulti = createFrameList();
    if (!obj->fMulti || !makeBuffers(*obj)) {
        deInstantiate(obj);
        return nullptr;
    }
    obj->fMultiReady = true;
    return obj;
}

void deInstantiate(PlugObject* obj) {
    if (!obj) return;
    releaseBuffers(*obj);
    destroyFrameList(obj->fMulti);
    obj->fMulti = nullptr;
    obj->fMultiReady = false;
    if (obj->fHoldsWorkers) releaseWorkers();
    delete obj;
}

}  // namespace ff
