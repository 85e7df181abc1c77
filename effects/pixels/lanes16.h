// Kernels whose arithmetic fits 16 bits, written out for AVX2: pixels are
// widened to four 16-bit lanes each (blue, green, red, and the alpha byte, or
// a zero for 3-byte pixels), so that a constant of the kernel is one group of
// four lanes repeated, and narrowed back with the fourth byte as it came out.
// A kernel's fourth lane must therefore give back what it got wherever the
// pixel has an alpha byte.
//
// floor(a * b / 256) for |a|, |b| <= 255 (one of them up to 256) is
// mulhi(16 a, 16 b): every "(x * y) >> 8" of the kernels is one instruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chunks.h"
#include "simd.h"

namespace fx {

#if FX_HAVE_AVX2

// One group of four 16-bit values repeated over a vector.
FX_TARGET_AVX2 FX_INLINE __m256i groups16(const int16_t (&v)[4]) {
    int64_t bits;
    std::memcpy(&bits, v, 8);
    return _mm256_set1_epi64x(bits);
}

// Lane i of each pixel's group, copied to all four lanes of the group.
FX_TARGET_AVX2 FX_INLINE __m256i laneOfGroup(__m256i x, int i) {
    const char lo = char(2 * i), hi = char(2 * i + 1);
    const __m256i pick = _mm256_setr_epi8(lo, hi, lo, hi, lo, hi, lo, hi, char(lo + 8), char(hi + 8), char(lo + 8),
                                          char(hi + 8), char(lo + 8), char(hi + 8), char(lo + 8), char(hi + 8), lo,
                                          hi, lo, hi, lo, hi, lo, hi, char(lo + 8), char(hi + 8), char(lo + 8),
                                          char(hi + 8), char(lo + 8), char(hi + 8), char(lo + 8), char(hi + 8));
    return _mm256_shuffle_epi8(x, pick);
}

// The sum of each group's lanes weighted by `w` (unsigned 16-bit weights,
// every product's high half taken, the sum below 32768), in all four lanes.
FX_TARGET_AVX2 FX_INLINE __m256i groupSumHigh(__m256i x, __m256i w) {
    __m256i s = _mm256_madd_epi16(_mm256_mulhi_epu16(x, w), _mm256_set1_epi16(1));
    s = _mm256_add_epi32(s, _mm256_shuffle_epi32(s, 0xB1));
    return _mm256_or_si256(s, _mm256_slli_epi32(s, 16));
}

// The sum of each group's first three lanes, in all four lanes.
FX_TARGET_AVX2 FX_INLINE __m256i groupSum3(__m256i x) {
    __m256i s = _mm256_madd_epi16(x, _mm256_set1_epi64x(0x0000000100010001ll));
    s = _mm256_add_epi32(s, _mm256_shuffle_epi32(s, 0xB1));
    return _mm256_or_si256(s, _mm256_slli_epi32(s, 16));
}

// ff::lumaOf of each group, in all four lanes.
FX_TARGET_AVX2 FX_INLINE __m256i groupLuma(__m256i x) {
    return groupSumHigh(x, _mm256_set1_epi64x(int64_t(0x00004C8C96441D34ull)));  // 7476, 38468, 19596, 0
}

// floor(s / 3) for s <= 765 (the error of 21846 / 65536 stays below 1/3 - 765 / 65536 * 2/3).
FX_TARGET_AVX2 FX_INLINE __m256i thirdOf16(__m256i s) { return _mm256_mulhi_epu16(s, _mm256_set1_epi16(21846)); }

// floor(a * b / 256), a and b given as 16 a and 16 b.
FX_TARGET_AVX2 FX_INLINE __m256i mulFloor256(__m256i a16, __m256i b16) { return _mm256_mulhi_epi16(a16, b16); }

// Runs op(lanes) (16-bit lanes of four pixels, each 0..255, answering each
// 0..255) over whole groups of eight pixels of P bytes from `in` to `out`
// (which may be `in`: each group is read before it is written); answers how
// many pixels it did.
template <uint32_t P, class Op>
FX_TARGET_AVX2 FX_INLINE size_t runLanes16(const uint8_t* in, uint8_t* out, size_t n, const Op& op) {
    const __m256i zero = _mm256_setzero_si256();
    // 3-byte pixels: four to each 128-bit half, widened to four bytes and back.
    const __m256i widen = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 4, 5, 6, -1, 7, 8, 9,
                                           -1, 10, 11, 12, -1, 13, 14, 15, -1);
    const __m256i narrow = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                                            8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    size_t i = 0;
    for (; i + 8 <= n; i += 8, in += 8 * P, out += 8 * P) {
        __m256i v;
        if (P == 4) {
            v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        } else {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
            v = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), widen);
        }
        const __m256i lo = op(_mm256_unpacklo_epi8(v, zero));
        const __m256i hi = op(_mm256_unpackhi_epi8(v, zero));
        const __m256i r = _mm256_packus_epi16(lo, hi);
        if (P == 4) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), r);
        } else {
            const __m256i q = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(r, narrow), join);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(q));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(q, 1));
        }
    }
    return i;
}

#endif

}  // namespace fx
