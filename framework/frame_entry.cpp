#include "frame_entry.h"

#include <algorithm>
#include <cstring>

#include "mix.h"
#include "parameters.h"
#include "workers.h"

namespace ff {

namespace {

constexpr const char* kNotReady = "pPlugObj->fMultiReady is false, setup for processing hasn't been done.";
constexpr const char* kMultiCaption = "Nym_Multi";

// A slot 0 the kernel may use: it holds a frame of exactly the instance's
// format. Width, height and pixel size are all the framework knows of the
// buffer's size, so a slot that declares another format would make the
// kernel or the mix read or write past the caller's buffer.
bool usable(const FrameSlot* slot, const PlugObject& obj) {
    return slot && slot->pData && slot->bytesPerPixel == obj.bytesPerPixel() && slot->width == obj.fWidth &&
           slot->height == obj.fHeight;
}

// The checks every kernel run starts with. Answers the input frame, the
// output frame and the format to run, or false after showing why there is none.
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
    // A count above the slots a list holds means the list is not one.
    const MultiFrameList& list = *pFrameData;
    const bool counted = list.numInputs >= 1 && list.numInputs <= kMultiFrameSlots && list.numOutputs >= 1 &&
                         list.numOutputs <= kMultiFrameSlots;
    if (!counted || !usable(list.pInputs[0], obj) || !usable(list.pOutputs[0], obj)) {
        showMessage("Error: No valid input data present", kMultiCaption);
        return false;
    }
    job.src = list.pInputs[0]->pData;
    job.width = obj.fWidth;
    job.height = obj.fHeight;
    job.bpp = obj.bytesPerPixel();
    dst = list.pOutputs[0]->pData;
    return true;
}

// How a frame's bands are made, from the weights the mix would use.
enum class Road {
    kInput,        // the mix would give the input: copy it, the kernel need not run
    kDirect,       // the mix would give the effect: the kernel writes the output itself
    kBandMix,      // the kernel writes a band to its thread's scratch, mixed at once into the output
    kWholeEffect,  // the kernel reads other rows: the whole effect frame first, then the mix
    kEffectCopy,   // after kWholeEffect, where the mix would give the effect: a copy
};

Road chooseRoad(const Kernel& kernel, MixResult result, bool inPlace) {
    // A kernel that reads other rows must not write where the input still is.
    const bool mayWriteOutput = kernel.rowLocal || !inPlace;
    if (result == MixResult::kInput && !kernel.keepsState) return Road::kInput;
    if (result == MixResult::kEffect && mayWriteOutput) return Road::kDirect;
    return kernel.rowLocal ? Road::kBandMix : Road::kWholeEffect;
}

struct FrameRun {
    PlugObject& obj;
    const Kernel& kernel;
    const void* tables;
    const FrameJob& job;
    uint8_t* dst;
    MixWeights weights;
    bool setAlpha;  // 4-byte output whose alpha is 255 rather than the input's
    uint32_t bandRows;

    void band(Road road, uint32_t b, uint32_t slot) const {
        const uint32_t y0 = b * bandRows;
        const uint32_t y1 = std::min(job.height, y0 + bandRows);
        const size_t off = size_t(y0) * job.rowBytes();
        const size_t pixels = size_t(y1 - y0) * job.width;
        uint8_t* out = dst + off;
        switch (road) {
            case Road::kInput:
                if (out != job.src + off) std::memcpy(out, job.src + off, pixels * job.bpp);
                break;
            case Road::kDirect:
                kernel.rows(obj, tables, job, y0, y1, out);
                break;
            case Road::kBandMix: {
                uint8_t* scratch = obj.fBandScratch + size_t(slot) * obj.fBandScratchBytes;
                kernel.rows(obj, tables, job, y0, y1, scratch);
                mixPixels(out, job.src + off, scratch, pixels, job.bpp, weights);
                return;
            }
            case Road::kWholeEffect:
                kernel.rows(obj, tables, job, y0, y1, obj.fEffectFrame + off);
                return;
            case Road::kEffectCopy:
                std::memcpy(out, obj.fEffectFrame + off, pixels * job.bpp);
                break;
        }
        if (setAlpha) setOpaque(out, pixels);
    }
};

// The kernel's tables for this frame's parameter values: the last frame's
// when no value has changed since (compared bit for bit, after clamping).
const void* tablesFor(PlugObject& obj, const FrameJob& job) {
    uint32_t values[kMaxParameters];
    const uint32_t n = obj.def->numParams;
    for (uint32_t i = 0; i < n; ++i) std::memcpy(&values[i], &obj.fParams[i].value, sizeof values[i]);
    if (!obj.fTablesValid || std::memcmp(values, obj.fTablesParams, n * sizeof values[0]) != 0) {
        obj.def->kernel->prepare(obj, job, obj.fTables);
        std::memcpy(obj.fTablesParams, values, n * sizeof values[0]);
        obj.fTablesValid = true;
    }
    return obj.fTables;
}

}  // namespace

uint32_t processFrameMulti(PlugObject& obj, MultiFrameList* pFrameData) {
    FrameJob job{};
    uint8_t* dst = nullptr;
    if (!prepareFrameMulti(obj, pFrameData, job, dst)) return FF_FAIL;
    const PluginDefinition& def = *obj.def;
    const Kernel& kernel = *def.kernel;

    const void* tables = tablesFor(obj, job);
    if (job.width == 0 || job.height == 0) return FF_SUCCESS;

    // Without a final mix the output is the effect, with the input's alpha.
    MixOperator op4 = MixOperator::kPlus;
    int32_t amount = 255;
    bool keepAlpha = true;
    if (def.mix.op4 != MixOperator::kNone) {
        op4 = def.mix.op4;
        amount = scaled(obj.param(def.mix.amountParam), 255.0f);
        keepAlpha = def.mix.alphaModeParam < 0 || scaled(obj.param(uint32_t(def.mix.alphaModeParam)), 2.0f) < 2;
    }
    const MixWeights weights = mixWeights(job.bpp, op4, amount, keepAlpha);
    const bool inPlace = dst == job.src;
    const MixResult result = mixResult(weights);
    const Road road = chooseRoad(kernel, result, inPlace);
    const FrameRun run{obj, kernel, tables, job, dst, weights, job.bpp == 4 && !weights.keepAlpha, obj.fBandRows};

    // The input already stands where the output goes.
    if (road == Road::kInput && inPlace && !run.setAlpha) return FF_SUCCESS;

    const uint32_t bands = (job.height + run.bandRows - 1) / run.bandRows;
    const bool spread = job.rowBytes() * job.height >= kSpreadBytes;
    auto band = [&](uint32_t b, uint32_t slot) { run.band(road, b, slot); };
    runBands(bands, spread, band);
    if (road == Road::kWholeEffect && result == MixResult::kEffect) {
        auto copy = [&](uint32_t b, uint32_t slot) { run.band(Road::kEffectCopy, b, slot); };
        runBands(bands, spread, copy);
    } else if (road == Road::kWholeEffect) {
        mixByAmount(dst, job.src, obj.fEffectFrame, int32_t(job.width), int32_t(job.height), int32_t(job.bpp),
                    amount, keepAlpha, op4, run.bandRows);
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
    loadFrameList(*obj.fMulti, obj.format(), host, host);
    const uint32_t r = processFrameMulti(obj, obj.fMulti);
    endFrameList(*obj.fMulti);
    return r;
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
    loadFrameList(*obj.fMulti, format, static_cast<const uint8_t*>(copy.ppInputFrames[0]), host);
    const uint32_t r = processFrameMulti(obj, obj.fMulti);
    endFrameList(*obj.fMulti);
    if (r != FF_SUCCESS) clearFrameBytes(host, format.bytes());
    return r;
}

}  // namespace ff
