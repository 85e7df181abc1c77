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

// Mixes `pixels` pixels: dst = src composited with effect. dst may equal src.
void mixPixels(uint8_t* dst, const uint8_t* src, const uint8_t* effect, size_t pixels,
               uint32_t bytesPerPixel, const MixWeights& w);

// The whole frame: dst gets src composited with the effect, with the input's
// alpha or 255 (keepAlpha false) in 4-byte pixels; one pass, spread over rows.
void mixByAmount(uint8_t* pDst, const uint8_t* pSrc, const uint8_t* pEffect, int32_t width,
                 int32_t height, int32_t bytesPerPixel, int32_t amount, bool keepAlpha,
                 MixOperator op4);

}  // namespace ff
