// The final mix of the effect result with the unprocessed input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin_definition.h"

namespace ff {

// One colour byte is round((cA * A + cB * B) / 65025): the over, plus and atop
// operators all take this shape with their own pair of weights.
struct MixWeights {
    uint32_t cA;
    uint32_t cB;
    bool keepAlpha;
};

// Weights of the 3-byte over operator (op4 unused) or of op4 for 4-byte frames.
MixWeights mixWeights(uint32_t bytesPerPixel, MixOperator op4, int32_t amount, bool keepAlpha);

// Where the weights give one of the two sources exactly, for every byte
// value: the colour bytes of the effect (amount 255 with any operator), or of
// the input (amount 0 with over or plus). The alpha byte follows the alpha
// rule either way: the input's, or 255 without keepAlpha.
enum class MixResult { kBlend, kEffect, kInput };
MixResult mixResult(const MixWeights& w);

// Sets byte 3 of `pixels` 4-byte pixels to 255.
void setOpaque(uint8_t* pixels4, size_t pixels);

// Mixes `pixels` pixels: dst = src composited with effect. dst may equal src.
void mixPixels(uint8_t* dst, const uint8_t* src, const uint8_t* effect, size_t pixels,
               uint32_t bytesPerPixel, const MixWeights& w);

// The whole frame: dst gets src composited with the effect, with the input's
// alpha or 255 (keepAlpha false) in 4-byte pixels; one pass, spread over the
// worker threads in bands of `bandRows` rows.
void mixByAmount(uint8_t* pDst, const uint8_t* pSrc, const uint8_t* pEffect, int32_t width,
                 int32_t height, int32_t bytesPerPixel, int32_t amount, bool keepAlpha,
                 MixOperator op4, uint32_t bandRows);

}  // namespace ff
