// The pixel stage of the variations whose table index is shifted by the
// pixel's brightness wave (PixelRule::kShifted), with AVX-512 byte permutes:
// 16 pixels at a time, each of the three dependent lookups (wave, then each
// channel's table) a few permutes of a table held in registers.
#include <cstddef>
#include <cstdint>

#include "../pixels/simd.h"
#include "family.h"

namespace fx {
namespace wave {

#if FX_HAVE_VBMI
namespace {

// 16 pixels as 4-byte groups: x holds blue, green, red and a fourth byte per
// pixel; answers the group with its colour bytes replaced.
FX_TARGET_VBMI inline __m512i shifted(const ByteTable (&lut)[3], const ByteTable& wave, __m512i k, __m512i x) {
    const __mmask64 blue = 0x1111111111111111ull, green = blue << 1, red = blue << 2;
    // Byte sum of each pixel (<= 765) in its 32-bit lane, then the brightness
    // index (sum * 341) >> 10 as the high half of sum * (341 * 64).
    const __m512i pairs = _mm512_maddubs_epi16(x, _mm512_set1_epi32(0x00010101));
    const __m512i sum = _mm512_madd_epi16(pairs, _mm512_set1_epi16(1));
    const __m512i index = _mm512_mulhi_epu16(sum, _mm512_set1_epi32(341 * 64));
    // The wave at that index (0..128) in every byte of its pixel.
    const __m512i spread = _mm512_shuffle_epi8(
        index, _mm512_set_epi32(0x0C0C0C0C, 0x08080808, 0x04040404, 0x00000000, 0x0C0C0C0C, 0x08080808, 0x04040404,
                                0x00000000, 0x0C0C0C0C, 0x08080808, 0x04040404, 0x00000000, 0x0C0C0C0C, 0x08080808,
                                0x04040404, 0x00000000));
    const __m512i g = _mm512_and_si512(lookupBytes(spread, wave), _mm512_set1_epi16(0x00FF));
    // floor(byte * g / 256) for the even and the odd bytes (products < 32768).
    const __m512i lowBytes = _mm512_set1_epi16(0x00FF);
    const __m512i even = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(x, lowBytes), g), 8);
    const __m512i odd = _mm512_and_si512(_mm512_mullo_epi16(_mm512_srli_epi16(x, 8), g), _mm512_set1_epi16(-256));
    const __m512i scaled = _mm512_or_si512(even, odd);
    const __m512i half = _mm512_and_si512(_mm512_srli_epi16(x, 1), _mm512_set1_epi8(0x7F));
    // Byte adds wrap, as the index does.
    const __m512i idx = _mm512_add_epi8(_mm512_add_epi8(half, k), scaled);
    __m512i y = _mm512_mask_mov_epi8(x, blue, lookupBytes(idx, lut[0]));
    y = _mm512_mask_mov_epi8(y, green, lookupBytes(idx, lut[1]));
    return _mm512_mask_mov_epi8(y, red, lookupBytes(idx, lut[2]));
}

FX_TARGET_VBMI size_t shiftedVbmi(const Tables& t, const uint8_t* in, uint8_t* out, size_t n, uint32_t s) {
    const ByteTable lut[3] = {loadByteTable(t.lut[0]), loadByteTable(t.lut[1]), loadByteTable(t.lut[2])};
    const ByteTable wave = loadByteTable(t.waveByte);
    // Only the low byte of each offset counts.
    const __m512i k = _mm512_set1_epi32(int32_t((uint32_t(t.d.k[0]) & 0xFF) | (uint32_t(t.d.k[1]) & 0xFF) << 8 |
                                                (uint32_t(t.d.k[2]) & 0xFF) << 16));
    // 3-byte pixels widened to four bytes and back, 16 at a time, and 64 at
    // a time from three whole vectors (all loaded before any is stored: a
    // masked store that overlaps the next load's 64 bytes stalls it).
    alignas(64) uint8_t widen[64], narrow[64], widen4[4][64], narrow3[3][64];
    for (uint32_t i = 0; i < 64; ++i) {
        widen[i] = uint8_t(i % 4 == 3 ? 0 : 3 * (i / 4) + i % 4);
        narrow[i] = uint8_t(i < 48 ? 4 * (i / 3) + i % 3 : 0);
        for (uint32_t v = 0; v < 4; ++v) {
            // Group vector v takes its bytes from input vectors a, a + 1.
            const uint32_t a = v < 2 ? 0 : 1, pixel = 16 * v + i / 4;
            widen4[v][i] = uint8_t(i % 4 == 3 ? 0 : 3 * pixel + i % 4 - 64 * a);
        }
        for (uint32_t m = 0; m < 3; ++m) {
            // Output vector m takes its bytes from group vectors m, m + 1.
            const uint32_t g = 64 * m + i, pixel = g / 3;
            narrow3[m][i] = uint8_t(64 * (pixel / 16 - m) + 4 * (pixel % 16) + g % 3);
        }
    }
    const __m512i toGroups = _mm512_load_si512(widen), fromGroups = _mm512_load_si512(narrow);
    size_t i = 0;
    if (s == 3) {
        __m512i w4[4], n3[3];
        for (int v = 0; v < 4; ++v) w4[v] = _mm512_load_si512(widen4[v]);
        for (int m = 0; m < 3; ++m) n3[m] = _mm512_load_si512(narrow3[m]);
        for (; i + 64 <= n; i += 64, in += 192, out += 192) {
            const __m512i x0 = _mm512_loadu_si512(in);
            const __m512i x1 = _mm512_loadu_si512(in + 64);
            const __m512i x2 = _mm512_loadu_si512(in + 128);
            const __m512i y0 = shifted(lut, wave, k, _mm512_permutex2var_epi8(x0, w4[0], x1));
            const __m512i y1 = shifted(lut, wave, k, _mm512_permutex2var_epi8(x0, w4[1], x1));
            const __m512i y2 = shifted(lut, wave, k, _mm512_permutex2var_epi8(x1, w4[2], x2));
            const __m512i y3 = shifted(lut, wave, k, _mm512_permutex2var_epi8(x1, w4[3], x2));
            _mm512_storeu_si512(out, _mm512_permutex2var_epi8(y0, n3[0], y1));
            _mm512_storeu_si512(out + 64, _mm512_permutex2var_epi8(y1, n3[1], y2));
            _mm512_storeu_si512(out + 128, _mm512_permutex2var_epi8(y2, n3[2], y3));
        }
    }
    for (; i < n; i += 16, in += 16 * s, out += 16 * s) {
        const size_t left = n - i;
        const __mmask64 mask = left >= 16 ? (s == 4 ? ~__mmask64(0) : (__mmask64(1) << 48) - 1)
                                          : (__mmask64(1) << (left * s)) - 1;
        __m512i x = _mm512_maskz_loadu_epi8(mask, in);
        // (The zero-masked permutes: GCC 12 warns about the unmasked ones' undefined source.)
        if (s == 3) x = _mm512_maskz_permutexvar_epi8(~__mmask64(0), toGroups, x);
        __m512i y = shifted(lut, wave, k, x);
        if (s == 3) y = _mm512_maskz_permutexvar_epi8(~__mmask64(0), fromGroups, y);
        _mm512_mask_storeu_epi8(out, mask, y);
    }
    return n;
}

}  // namespace
#endif

size_t shiftedPixelsFast(const Tables& t, const uint8_t* in, uint8_t* out, size_t n, uint32_t bpp) {
#if FX_HAVE_VBMI
    if (hasVbmi() && (bpp == 3 || bpp == 4)) return shiftedVbmi(t, in, out, n, bpp);
#endif
    (void)t, (void)in, (void)out, (void)n, (void)bpp;
    return 0;
}

}  // namespace wave
}  // namespace fx
