#include "mix.h"

#include <algorithm>
#include <cstring>

#include "platform.h"
#include "workers.h"

namespace ff {

namespace {

constexpr uint32_t kDen = 65025;  // 255 * 255

// floor(t / 255) for t below 65280, in 16-bit lanes.
inline uint16_t div255(uint16_t t) { return uint16_t(uint16_t(t + 1 + (t >> 8)) >> 8); }

// The plus operator, whose weights add up to 255:
// round((wA * A + wB * B) / 255), in 16-bit lanes (the sum stays below 65153).
FF_VECTOR_CLONES void mixPlusBytes(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, uint16_t wA,
                                   uint16_t wB) {
    for (size_t i = 0; i < n; ++i) dst[i] = uint8_t(div255(uint16_t(wA * src[i] + wB * eff[i] + 127)));
}

// Over and atop: round((cA * A + cB * B) / 65025) = floor(floor(x / 255) / 255)
// with x = cA * A + cB * B + 32512, kept in 16-bit lanes: with cA = 255 qa + ra
// and cB = 255 qb + rb, floor(x / 255) is qa A + qb B + 127 plus the whole
// 255ths of ra A + 127 and rb B, each split into quotient and remainder.
FF_VECTOR_CLONES void mixGeneralBytes(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, uint16_t qa,
                                      uint16_t ra, uint16_t qb, uint16_t rb) {
    for (size_t i = 0; i < n; ++i) {
        const uint16_t A = src[i], B = eff[i];
        const uint16_t s1 = uint16_t(ra * A + 127), s2 = uint16_t(rb * B);
        const uint16_t d1 = div255(s1), d2 = div255(s2);
        const uint16_t m = uint16_t(uint16_t(s1 - 255 * d1) + uint16_t(s2 - 255 * d2));
        const uint16_t y = uint16_t(qa * A + qb * B + 127 + d1 + d2 + (m >= 255 ? 1 : 0));
        dst[i] = uint8_t(div255(y));
    }
}

void mixBytes(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, const MixWeights& w) {
    const uint16_t qa = uint16_t(w.cA / 255), ra = uint16_t(w.cA % 255);
    const uint16_t qb = uint16_t(w.cB / 255), rb = uint16_t(w.cB % 255);
    if (w.cA + w.cB == kDen && ra == 0) mixPlusBytes(dst, src, eff, n, qa, qb);
    else mixGeneralBytes(dst, src, eff, n, qa, ra, qb, rb);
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
