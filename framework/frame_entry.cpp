#include "frame_entry.h"

#include <algorithm>

#include "mix.h"
#include "parameters.h"

namespace ff {

namespace {

constexpr const char* kNotReady = "pPlugObj->fMultiReady is false, setup for processing hasn't been done.";
constexpr const char* kMultiCaption = "Nym_Multi";

// Rows per band: small enough that a band of the effect frame is still in
// cache when it is mixed, large enough to keep scheduling cheap. Bands are
// handed out one at a time rather than in fixed shares: on a host busy with
// its own threads a worker may lose its core for a whole time slice, and the
// others then take over its bands instead of waiting for it at the join.
// Every band is computed the same way wherever it runs, so the bytes do not
// depend on the schedule.
constexpr uint32_t kBandRows = 8;

// The checks every kernel run starts with. Answers the job to run, or false
// after showing why there is none.
bool prepareFrameMulti(PlugObject& obj, MultiFrameList* pFrameData, FrameJob& job, uint8_t*& dst) {
    clampParameters(obj);
    if (!obj.fMultiReady) {
        showMessage("Error: fMultiReady == false", kMultiCaption);
        return false;
    }
    if (!obj.fMulti) {
        showMessage("Error: fMulti == NULL", kMultiCaption);
        return false;
    }
    if (!pFrameData) {
        showMessage("Error: pFrameData == NULL", kMultiCaption);
        return false;
    }
    // A caller's list is only read; the instance keeps no pointer into it.
    const MultiFrameList& list = *pFrameData;
    const FrameSlot* in = list.numInputs >= 1 ? list.pInputs[0] : nullptr;
    const FrameSlot* out = list.numOutputs >= 1 ? list.pOutputs[0] : nullptr;
    // A slot of another pixel size than the instance's would make the kernel
    // and the mix run past the instance's own buffers.
    if (!in || !out || !in->pData || !out->pData || in->bytesPerPixel != obj.bytesPerPixel()) {
        showMessage("Error: No valid input data present", kMultiCaption);
        return false;
    }
    job.src = in->pData;
    job.width = obj.fWidth;
    job.height = obj.fHeight;
    job.bpp = in->bytesPerPixel;
    dst = out->pData;
    return true;
}

}  // namespace

uint32_t processFrameMulti(PlugObject& obj, MultiFrameList* pFrameData) {
    FrameJob job{};
    uint8_t* dst = nullptr;
    if (!prepareFrameMulti(obj, pFrameData, job, dst)) return FF_FAIL;
    const PluginDefinition& def = *obj.def;
    const bool mixed = def.mix.op4 != MixOperator::kNone;
    uint8_t* effect = dst;
    int32_t amount = 0;
    bool keepAlpha = true;
    if (mixed) {
        effect = obj.fEffectFrame;
        amount = scaled(obj.param(def.mix.amountParam), 255.0f);
        keepAlpha = def.mix.alphaModeParam < 0 || scaled(obj.param(uint32_t(def.mix.alphaModeParam)), 2.0f) < 2;
    }

    alignas(64) unsigned char tables[kMaxTablesBytes];
    const Kernel& kernel = *def.kernel;
    kernel.prepare(obj, job, tables);
    if (job.width == 0 || job.height == 0) return FF_SUCCESS;

    // A row-local kernel's band is mixed while it is still in cache; any
    // other kernel may still read input rows the mix would overwrite (the
    // output may be the input's buffer), so its mix waits for every row.
    const bool mixEachBand = mixed && kernel.rowLocal;
    const MixWeights weights = mixWeights(job.bpp, def.mix.op4, amount, keepAlpha);
    const int32_t bands = int32_t((job.height + kBandRows - 1) / kBandRows);
    const size_t rowBytes = job.rowBytes();
#pragma omp parallel for schedule(dynamic, 1)
    for (int32_t b = 0; b < bands; ++b) {
        const uint32_t y0 = uint32_t(b) * kBandRows;
        const uint32_t y1 = std::min(job.height, y0 + kBandRows);
        const size_t off = y0 * rowBytes;
        kernel.rows(obj, tables, job, y0, y1, effect + off);
        if (mixEachBand) {
            mixPixels(dst + off, job.src + off, effect + off, size_t(y1 - y0) * job.width, job.bpp, weights);
        }
    }
    if (mixed && !mixEachBand) {
        mixByAmount(dst, job.src, effect, int32_t(job.width), int32_t(job.height), int32_t(job.bpp), amount,
                    keepAlpha, def.mix.op4);
    }
    return FF_SUCCESS;
}

uint32_t processFrame(PlugObject& obj, void* frame) {
    if (!obj.fMultiReady) {
        showMessage(kNotReady, "processFrame Error");
        return FF_FAIL;
    }
    if (!frame) return FF_FAIL;
    clampParameters(obj);
    uint8_t* host = static_cast<uint8_t*>(frame);
    const FrameFormat format = obj.format();
    if (!loadFrameList(*obj.fMulti, format, host, host)) return FF_FAIL;
    const uint32_t r = processFrameMulti(obj, obj.fMulti);
    if (r != FF_SUCCESS) return r;
    const uint8_t* result = obj.fMulti->pOutputs[0]->pData;
    if (result) copyFrameBytes(host, result, format.bytes());
    else clearFrameBytes(host, format.bytes());
    return FF_SUCCESS;
}

uint32_t processFrameCopy(PlugObject& obj, const ProcessFrameCopyStruct& copy) {
    if (!obj.fMultiReady) {
        showMessage(kNotReady, "processFrameCopy Error");
        return FF_FAIL;
    }
    if (copy.numInputFrames == 0 || !copy.ppInputFrames || !copy.ppInputFrames[0] || !copy.pOutputFrame)
        return FF_FAIL;
    clampParameters(obj);
    const FrameFormat format = obj.format();
    uint8_t* host = static_cast<uint8_t*>(copy.pOutputFrame);
    uint32_t r = FF_FAIL;
    if (loadFrameList(*obj.fMulti, format, static_cast<const uint8_t*>(copy.ppInputFrames[0]), host))
        r = processFrameMulti(obj, obj.fMulti);
    const uint8_t* result = obj.fMulti->pOutputs[0]->pData;
    if (r == FF_SUCCESS && result) copyFrameBytes(host, result, format.bytes());
    else clearFrameBytes(host, format.bytes());
    return r;
}

}  // namespace ff
