#include "plug_object.h"

#include <cstdlib>
#include <new>

namespace ff {

namespace {

template <class T>
T* allocate(size_t count, bool clear) {
    void* p = clear ? std::calloc(count ? count : 1, sizeof(T)) : std::malloc((count ? count : 1) * sizeof(T));
    return static_cast<T*>(p);
}

void releaseBuffers(PlugObject& obj) {
    std::free(obj.fEffectFrame);
    std::free(obj.fBrightnessAcc);
    std::free(obj.fContrastCurve);
    std::free(obj.fThirdsTable8);
    std::free(obj.fThirdsTable32);
    obj.fEffectFrame = nullptr;
    obj.fBrightnessAcc = nullptr;
    obj.fContrastCurve = nullptr;
    obj.fThirdsTable8 = nullptr;
    obj.fThirdsTable32 = nullptr;
}

bool makeBuffers(PlugObject& obj) {
    const uint32_t want = obj.def->buffers;
    const size_t pixels = size_t(obj.fWidth) * obj.fHeight;
    if (want & kBufferEffectFrame) {
        obj.fEffectFrame = allocate<uint8_t>(pixels * obj.bytesPerPixel(), true);
        if (!obj.fEffectFrame) return false;
    }
    if (want & kBufferContrastCurve) {
        obj.fContrastCurve = allocate<int16_t>(256, false);
        if (!obj.fContrastCurve) return false;
    }
    if (want & kBufferBrightnessAcc) {
        obj.fBrightnessAcc = allocate<int32_t>(pixels, true);
        if (!obj.fBrightnessAcc) return false;
    }
    if (want & kBufferThirds32) {
        int32_t* table = allocate<int32_t>(768, false);
        if (!table) return false;
#pragma omp parallel for schedule(static)
        for (int i = 0; i < 768; ++i) table[i] = i / 3;
        obj.fThirdsTable32 = table;
    }
    if (want & kBufferThirds8) {
        obj.fThirdsTable8 = allocate<uint8_t>(768, false);
        if (!obj.fThirdsTable8) return false;
        for (int i = 0; i < 768; ++i) obj.fThirdsTable8[i] = uint8_t(i / 3);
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
    delete obj;
}

}  // namespace ff
