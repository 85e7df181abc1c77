#include "mix.h"

#include <algorithm>
#include <cstring>

#include "frame_list.h"
#include "platform.h"
#include "workers.h"

namespace ff {

namespace {

// Bytes per block: a whole number of 3- and 4-byte pixels, so every block
// starts on a pixel and one weight pattern serves all blocks.
constexpr size_t kBlock = 48;

// Per-byte-position weights of one block. The alpha position gets weights
// that reproduce the input's alpha (keepAlpha) or give 255, so the composite
// and the alpha rule are one uniform pass with no branch per byte.
struct Lanes16 {
    uint16_t wA[kBlock], wB[kBlock], bias[kBlock];
};
struct Lanes32 {
    uint32_t cA[kBlock], cB[kBlock], bias[kBlock];
};

constexpr uint32_t kDen = 65025;  // 255 * 255
constexpr uint32_t kHalf = kDen / 2;

// floor(t / 255) for t <= 65152, in 16-bit lanes.
inline uint16_t div255(uint32_t t) { return uint16_t((t + 1 + (t >> 8)) >> 8); }

// floor(x / 65025) for x < 2^25, as a widening multiply and shift.
inline uint32_t div65025(uint32_t x) {
    constexpr uint64_t kMagic = ((uint64_t(1) << 41) + kDen - 1) / kDen;
    return uint32_t((uint64_t(x) * kMagic) >> 41);
}

// The plus operator, whose weights add up to 255, in 16-bit arithmetic:
// round(((255 - a) * A + a * B) / 255).
FF_VECTOR_CLONES void mixPlus(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, const Lanes16& l) {
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (size_t j = 0; j < kBlock; ++j) {
            uint32_t t = l.wA[j] * src[i + j] + l.wB[j] * eff[i + j] + l.bias[j];
            dst[i + j] = uint8_t(div255(t));
        }
    }
    for (size_t j = 0; i + j < n; ++j) {
        uint32_t t = l.wA[j] * src[i + j] + l.wB[j] * eff[i + j] + l.bias[j];
        dst[i + j] = uint8_t(div255(t));
    }
}

// Over and atop: round((cA * A + cB * B) / 65025) in 32-bit arithmetic.
FF_VECTOR_CLONES void mixGeneral(uint8_t* dst, const uint8_t* src, const uint8_t* eff, size_t n, const Lanes32& l) {
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (size_t j = 0; j < kBlock; ++j) {
            uint32_t x = l.cA[j] * src[i + j] + l.cB[j] * eff[i + j] + l.bias[j];
            dst[i + j] = uint8_t(div65025(x));
        }
    }
    for (size_t j = 0; i + j < n; ++j) {
        uint32_t x = l.cA[j] * src[i + j] + l.cB[j] * eff[i + j] + l.bias[j];
        dst[i + j] = uint8_t(div65025(x));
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
    const size_t n = pixels * bytesPerPixel;
    const bool plusShape = w.cA + w.cB == kDen && w.cA % 255 == 0;
    if (plusShape) {
        Lanes16 l;
        for (size_t j = 0; j < kBlock; ++j) {
            const bool alpha = bytesPerPixel == 4 && j % 4 == 3;
            if (!alpha) {
                l.wA[j] = uint16_t(w.cA / 255), l.wB[j] = uint16_t(w.cB / 255), l.bias[j] = 127;
            } else if (w.keepAlpha) {
                l.wA[j] = 255, l.wB[j] = 0, l.bias[j] = 127;
            } else {
                l.wA[j] = 0, l.wB[j] = 0, l.bias[j] = 255 * 255 + 127;
            }
        }
        mixPlus(dst, src, effect, n, l);
    } else {
        Lanes32 l;
        for (size_t j = 0; j < kBlock; ++j) {
            const bool alpha = bytesPerPixel == 4 && j % 4 == 3;
            if (!alpha) {
                l.cA[j] = w.cA, l.cB[j] = w.cB, l.bias[j] = kHalf;
            } else if (w.keepAlpha) {
                l.cA[j] = kDen, l.cB[j] = 0, l.bias[j] = kHalf;
            } else {
                l.cA[j] = 0, l.cB[j] = 0, l.bias[j] = 255 * kDen + kHalf;
            }
        }
        mixGeneral(dst, src, effect, n, l);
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
