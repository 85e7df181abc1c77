// Runs of pixels in small chunks, for kernels whose arithmetic the compiler
// vectorises. Each chunk of input is copied to a local buffer before its
// results are written: the output may be the input's own buffer, and with
// the copy the compiler can see that the loop's reads and writes never
// overlap, so it vectorises the loop instead of falling back to one pixel at
// a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#define FX_INLINE inline __attribute__((always_inline))

namespace fx {

constexpr size_t kChunkPixels = 64;

// Calls body(chunk, out, m) for each chunk of at most kChunkPixels pixels of
// S bytes, `chunk` holding a copy of the input pixels that `out` receives.
template <uint32_t S, class Body>
FX_INLINE void forEachChunk(const uint8_t* in, uint8_t* out, size_t n, Body&& body) {
    alignas(64) uint8_t chunk[kChunkPixels * S];
    for (size_t i = 0; i < n; i += kChunkPixels, in += kChunkPixels * S, out += kChunkPixels * S) {
        const size_t m = n - i < kChunkPixels ? n - i : kChunkPixels;
        std::memcpy(chunk, in, m * S);
        body(static_cast<const uint8_t*>(chunk), out, m);
    }
}

// Calls f(c0, c1, c2, r) for every pixel of a run, c0..c2 its colour bytes,
// and writes r[0..2] as its colour bytes, a 4-byte pixel keeping its alpha.
// 4-byte pixels are handled as 32-bit words, one pixel per vector lane.
template <uint32_t S, class F>
FX_INLINE void mapPixels(const uint8_t* in, uint8_t* out, size_t n, F&& f) {
    if constexpr (S == 4) {
        uint32_t w[kChunkPixels], res[kChunkPixels];
        for (size_t i = 0; i < n; i += kChunkPixels, in += 4 * kChunkPixels, out += 4 * kChunkPixels) {
            const size_t m = n - i < kChunkPixels ? n - i : kChunkPixels;
            std::memcpy(w, in, 4 * m);
            for (size_t k = 0; k < m; ++k) {
                const uint32_t px = w[k];
                int32_t r[3];
                f(int32_t(px & 0xFF), int32_t((px >> 8) & 0xFF), int32_t((px >> 16) & 0xFF), r);
                res[k] = (uint32_t(r[0]) & 0xFF) | (uint32_t(r[1]) & 0xFF) << 8 | (uint32_t(r[2]) & 0xFF) << 16 |
                         (px & 0xFF000000u);
            }
            std::memcpy(out, res, 4 * m);
        }
    } else {
        forEachChunk<S>(in, out, n, [&f](const uint8_t* p, uint8_t* q, size_t m) {
            for (size_t k = 0; k < m; ++k) {
                int32_t r[3];
                f(int32_t(p[S * k]), int32_t(p[S * k + 1]), int32_t(p[S * k + 2]), r);
                for (uint32_t c = 0; c < 3; ++c) q[S * k + c] = uint8_t(r[c]);
                if (S == 4) q[S * k + 3] = p[S * k + 3];
            }
        });
    }
}

// A third of a sum of three bytes (0..765), exactly.
FX_INLINE uint32_t thirdOf(uint32_t sum) { return (sum * 43691u) >> 17; }

// ff::lumaOf in 16-bit fixed point: (x * w) >> 14 == (x * 4w) >> 16 for bytes,
// and 4w fits 16 bits, so vector units multiply in 16-bit lanes.
FX_INLINE uint32_t luma16(uint32_t b, uint32_t g, uint32_t r) {
    return ((r * 19596u) >> 16) + ((g * 38468u) >> 16) + ((b * 7476u) >> 16);
}

}  // namespace fx
