#include "mix.h"

#include <algorithm>
#include <cstring>

#include "platform.h"
#include "workers.h"

namespace ff {

namespace {

constexpr uint32_t kDen = 65025;  // 255 * 255
constexpr uint32_t kHalf = kDen / 2;

// The plus operator, whose weights add up to 255:
// round((wA * A + wB * B) / 255) in 16-bit lanes (t <= 65152, and the
// division by 255 below is exact over that range).
FF_VECTOR_CLONES void mixPlusBytes(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, uint16_t wA,
                                   uint16_t wB) {
    for (size_t i = 0; i < n; ++i) {
        const uint16_t t = uint16_t(wA * src[i] + wB * eff[i] + 127);
        dst[i] = uint8_t(uint16_t(t + 1 + (t >> 8)) >> 8);
    }
}

// Over and atop: round((cA * A + cB * B) / 65025), in single precision where
// every step is exact: each product and the sum stay below 2^24, so are whole
// floats; the quotient is off by at most one either way near a whole number,
// and the remainder, also exact, corrects it.
FF_VECTOR_CLONES void mixGeneralBytes(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, float cA,
                                      float cB) {
    constexpr float kDenF = float(kDen), kInverse = 1.0f / float(kDen);
    for (size_t i = 0; i < n; ++i) {
        const float x = float(src[i]) * cA + float(eff[i]) * cB + float(kHalf);
        const float q = float(int32_t(x * kInverse));
        const float r = x - q * kDenF;
        dst[i] = uint8_t(int32_t(q) + int32_t(r >= kDenF) - int32_t(r < 0.0f));
    }
}

void mixBytes(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, const MixWeights& w) {
    if (w.cA + w.cB == kDen && w.cA % 255 == 0) mixPlusBytes(dst, src, eff, n, uint16_t(w.cA / 255), uint16_t(w.cB / 255));
    else mixGeneralBytes(dst, src, eff, n, float(w.cA), float(w.cB));
}

// Byte 3 of 4-byte pixels from the alpha rule: the input's, or 255. `mixed`
// holds the composite of all four bytes; each input pixel is read before its
// output is written, so the output may be the input.
void withAlpha(uint8_t* dst, const uint8_t* src, const uint8_t* mixed, size_t pixels, bool keepAlpha) {
    const uint32_t fixed = keepAlpha ? 0 : 0xFF000000u, kept = keepAlpha ? 0xFF000000u : 0;
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t in, m;
        std::memcpy(&in, src + 4 * i, 4);
        std::memcpy(&m, mixed + 4 * i, 4);
        const uint32_t out = (m & 0x00FFFFFFu) | (in & kept) | fixed;
        std::memcpy(dst + 4 * i, &out, 4);
    }
}

}  // namespace

MixWeights mixWeights(uint32_t bytesPerPixel, MixOperator op4, int32_t amount, bool keepAlpha) {
    const uint32_t a = uint32_t(amount);
    if (bytesPerPixel != 4) return MixWeights{255 * (255 - a), a * a, true};  // over
    if (op4 == MixOperator::kAtop) return MixWeights{a * (255 - a), a * a, keepAlpha};
    return MixWeights{255 * (255 - a), 255 * a, keepAlpha};  // plus
}

void mixPixels(uint8_t* dst, const uint8_t* src, const uint8_t* effect, size_t pixels,
               uint32_t bytesPerPixel, const MixWeights& w) {
    if (bytesPerPixel != 4) {
        mixBytes(dst, src, effect, pixels * bytesPerPixel, w);
        return;
    }
    // A chunk of pixels is composited whole, then given its alpha while still in cache.
    constexpr size_t kChunk = 256;
    alignas(64) uint8_t mixed[kChunk * 4];
    for (size_t p = 0; p < pixels; p += kChunk) {
        const size_t n = std::min(kChunk, pixels - p);
        mixBytes(mixed, src + 4 * p, effect + 4 * p, 4 * n, w);
        withAlpha(dst + 4 * p, src + 4 * p, mixed, n, w.keepAlpha);
    }
}

MixResult mixResult(const MixWeights& w) {
    if (w.cA == 0 && w.cB == kDen) return MixResult::kEffect;
    if (w.cA == kDen && w.cB == 0) return MixResult::kInput;
    return MixResult::kBlend;
}

void setOpaque(uint8_t* pixels4, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) pixels4[4 * i + 3] = 255;
}

void mixByAmount(uint8_t* pDst, const uint8_t* pSrc, const uint8_t* pEffect, int32_t width,
                 int32_t height, int32_t bytesPerPixel, int32_t amount, bool keepAlpha,
                 MixOperator op4, uint32_t bandRows) {
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || width <= 0 || height <= 0 || bandRows == 0) return;
    const MixWeights w = mixWeights(uint32_t(bytesPerPixel), op4, amount, keepAlpha);
    const uint32_t h = uint32_t(height);
    const size_t rowPixels = size_t(width);
    const size_t rowBytes = rowPixels * size_t(bytesPerPixel);
    auto band = [&](uint32_t b, uint32_t) {
        const uint32_t y0 = b * bandRows;
        const uint32_t rows = std::min(bandRows, h - y0);
        const size_t off = size_t(y0) * rowBytes;
        mixPixels(pDst + off, pSrc + off, pEffect + off, rowPixels * rows, uint32_t(bytesPerPixel), w);
    };
    runBands((h + bandRows - 1) / bandRows, rowBytes * h >= kSpreadBytes, band);
}

}  // namespace ff
