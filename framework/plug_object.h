// The instance record: what one instantiate call creates and deInstantiate
// frees. Its address is the host's instance identifier.
#pragma once

#include <cstdint>

#include "ff_types.h"
#include "frame_list.h"
#include "plugin_definition.h"

namespace ff {

struct ParamEntry {
    float value;
    char display[16];
};

struct PlugObject {
    bool fMultiReady;
    MultiFrameList* fMulti;
    ParamEntry fParams[kMaxParameters];
    uint32_t fWidth;
    uint32_t fHeight;
    uint32_t fBitDepth;
    uint32_t fOrientation;
    uint32_t fBitDepthCopy;
    const PluginDefinition* def;
    // Plug-in buffers; null where the kernel needs none. A kernel that reads
    // only its own rows gets, for a result that is mixed, one band of rows per
    // worker thread (fBandScratch) instead of a whole effect frame: the band
    // is mixed while it is still in cache.
    uint8_t* fEffectFrame;
    uint8_t* fBandScratch;
    size_t fBandScratchBytes;  // one thread's share of fBandScratch
    uint32_t fBandRows;        // rows per band of every frame loop
    bool fHoldsWorkers;
    // The kernel's tables and the parameter values they were prepared for.
    bool fTablesValid;
    uint32_t fTablesParams[kMaxParameters];
    alignas(64) unsigned char fTables[kMaxTablesBytes];
    int32_t* fBrightnessAcc;
    int16_t* fContrastCurve;

    float param(uint32_t i) const { return fParams[i].value; }
    uint32_t bytesPerPixel() const { return fBitDepth == kBitDepth32 ? 4 : 3; }
    FrameFormat format() const { return FrameFormat{fWidth, fHeight, bytesPerPixel()}; }
};

// Largest buffer an instance makes, in bytes: frames beyond it are refused.
constexpr uint64_t kMaxFrameBytes = uint64_t(1) << 30;

// Answers the new instance, or null for a refused format or when memory runs out.
PlugObject* instantiate(const PluginDefinition& def, const VideoInfoStruct& info);
void deInstantiate(PlugObject* obj);

}  // namespace ff
