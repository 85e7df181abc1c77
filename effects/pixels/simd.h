// What the kernels' fast paths may use beyond the baseline instruction set.
//
// AVX-512 with byte permutes (VBMI) holds a 256-entry byte table in four
// registers, which turns a table lookup into a few permutes per 16 pixels.
// It is chosen at run time, on x86-64 outside Windows (the 32-bit DLLs keep
// the baseline). Integer arithmetic only, so every path gives the same bytes.
#pragma once

#if defined(__x86_64__) && !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define FX_HAVE_VBMI 1
#define FX_TARGET_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
// Kernels written out in 16-bit lanes use AVX2, also chosen at run time.
#define FX_HAVE_AVX2 1
#define FX_TARGET_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define FX_HAVE_VBMI 0
#define FX_HAVE_AVX2 0
#endif

#include <cstdint>

namespace fx {

#if FX_HAVE_VBMI
inline bool hasVbmi() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }();
    return has;
}

inline bool hasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }();
    return has;
}

// A 256-entry byte table held in four registers.
struct ByteTable {
    __m512i part[4];
};

FX_TARGET_VBMI inline ByteTable loadByteTable(const uint8_t* t) {
    return ByteTable{{_mm512_loadu_si512(t), _mm512_loadu_si512(t + 64), _mm512_loadu_si512(t + 128),
                      _mm512_loadu_si512(t + 192)}};
}

// Entry idx of the table, for every byte of idx.
FX_TARGET_VBMI inline __m512i lookupBytes(__m512i idx, const ByteTable& t) {
    const __m512i lo = _mm512_permutex2var_epi8(t.part[0], idx, t.part[1]);
    const __m512i hi = _mm512_permutex2var_epi8(t.part[2], idx, t.part[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(idx), lo, hi);
}
#endif

}  // namespace fx
