// The table stage. A run of pixels is looked up whole: where the processor
// has byte permutes over 64-byte registers (AVX-512 VBMI), a 256-entry table
// lives in four registers and 16 pixels are looked up with a few permutes;
// elsewhere one pixel at a time, 4-byte pixels with one load and one store.
#include "channel_lut.h"

#include <cstddef>
#include <cstring>

#include "simd.h"

namespace fx {
namespace {

struct Luts {
    const uint8_t* t[3];
    bool toBlue;  // every colour byte is looked up with byte 0
};

template <uint32_t S, bool kToBlue>
void lutScalar(const uint8_t* in, uint8_t* out, size_t n, const Luts& luts) {
    const uint8_t* __restrict blue = luts.t[0];
    const uint8_t* __restrict green = luts.t[1];
    const uint8_t* __restrict red = luts.t[2];
    for (size_t i = 0; i < n; ++i, in += S, out += S) {
        if constexpr (S == 4) {
            uint32_t px;
            std::memcpy(&px, in, 4);
            const uint32_t b = px & 0xFF;
            const uint32_t g = kToBlue ? b : (px >> 8) & 0xFF;
            const uint32_t r = kToBlue ? b : (px >> 16) & 0xFF;
            const uint32_t result =
                uint32_t(blue[b]) | uint32_t(green[g]) << 8 | uint32_t(red[r]) << 16 | (px & 0xFF000000u);
            std::memcpy(out, &result, 4);
        } else {
            const uint8_t b = in[0];
            const uint8_t g = kToBlue ? b : in[1];
            const uint8_t r = kToBlue ? b : in[2];
            out[0] = blue[b];
            out[1] = green[g];
            out[2] = red[r];
        }
    }
}

#if FX_HAVE_VBMI

// Colour bytes of one 64-byte vector: m[c] marks the bytes of colour c, and
// `first` picks, from the previous vector and this one side by side, byte 0
// of each byte's pixel.
struct VbmiPhase {
    __mmask64 m[3];
    __m512i first;
};

struct VbmiLuts {
    ByteTable t[3];
    bool one;  // the three tables are one
    bool toBlue;
};

FX_TARGET_VBMI inline __m512i lookupVector(const VbmiLuts& l, const VbmiPhase& ph, __m512i x, __m512i prev) {
    const __m512i idx = l.toBlue ? _mm512_permutex2var_epi8(prev, ph.first, x) : x;
    if (l.one) return _mm512_mask_mov_epi8(x, ph.m[0] | ph.m[1] | ph.m[2], lookupBytes(idx, l.t[0]));
    __m512i y = _mm512_mask_mov_epi8(x, ph.m[0], lookupBytes(idx, l.t[0]));
    y = _mm512_mask_mov_epi8(y, ph.m[1], lookupBytes(idx, l.t[1]));
    return _mm512_mask_mov_epi8(y, ph.m[2], lookupBytes(idx, l.t[2]));
}

// Vector j of a run starts at byte 64 j; with 3-byte pixels the colour of
// its byte i is (64 j + i) % 3, so three phases repeat.
FX_TARGET_VBMI VbmiPhase phaseOf(uint32_t s, uint32_t j) {
    VbmiPhase ph{{0, 0, 0}, _mm512_setzero_si512()};
    alignas(64) uint8_t first[64];
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t c = (64 * j + i) % s;
        if (c < 3) ph.m[c] |= __mmask64(1) << i;
        first[i] = uint8_t(64 + i - c);
    }
    ph.first = _mm512_load_si512(first);
    return ph;
}

FX_TARGET_VBMI void lutVbmi(const uint8_t* in, uint8_t* out, size_t n, uint32_t s, const Luts& luts) {
    VbmiLuts l;
    for (int c = 0; c < 3; ++c)
        l.t[c] = loadByteTable(luts.t[c]);
    l.one = luts.t[0] == luts.t[1] && luts.t[1] == luts.t[2];
    l.toBlue = luts.toBlue;
    const VbmiPhase ph[3] = {phaseOf(s, 0), phaseOf(s, 1), phaseOf(s, 2)};
    const __m512i none = _mm512_setzero_si512();
    size_t i = 0;
    if (s == 3) {
        // 64 pixels in three whole vectors, all loaded before any is stored.
        for (; i + 64 <= n; i += 64, in += 192, out += 192) {
            const __m512i x0 = _mm512_loadu_si512(in);
            const __m512i x1 = _mm512_loadu_si512(in + 64);
            const __m512i x2 = _mm512_loadu_si512(in + 128);
            _mm512_storeu_si512(out, lookupVector(l, ph[0], x0, none));
            _mm512_storeu_si512(out + 64, lookupVector(l, ph[1], x1, x0));
            _mm512_storeu_si512(out + 128, lookupVector(l, ph[2], x2, x1));
        }
    }
    // 16 pixels at a time (48 or 64 bytes), the last ones masked.
    const size_t step = 16 * size_t(s);
    for (; i < n; i += 16, in += step, out += step) {
        const size_t left = n - i;
        const __mmask64 mask = left >= 16 ? (s == 4 ? ~__mmask64(0) : (__mmask64(1) << 48) - 1)
                                          : (__mmask64(1) << (left * s)) - 1;
        const __m512i x = _mm512_maskz_loadu_epi8(mask, in);
        _mm512_mask_storeu_epi8(out, mask, lookupVector(l, ph[0], x, none));
    }
}

#endif

void applyLuts(const Luts& luts, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
    if (job.bpp != 3 && job.bpp != 4) return;
    // Rows are packed in both buffers, so a band is one run of pixels.
    const size_t n = size_t(y1 - y0) * job.width;
    const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
#if FX_HAVE_VBMI
    if (hasVbmi()) return lutVbmi(in, out, n, job.bpp, luts);
#endif
    if (job.bpp == 4) luts.toBlue ? lutScalar<4, true>(in, out, n, luts) : lutScalar<4, false>(in, out, n, luts);
    else luts.toBlue ? lutScalar<3, true>(in, out, n, luts) : lutScalar<3, false>(in, out, n, luts);
}

}  // namespace

void applyChannelLuts(const uint8_t* blue, const uint8_t* green, const uint8_t* red, const ff::FrameJob& job,
                      uint32_t y0, uint32_t y1, uint8_t* out) {
    applyLuts(Luts{{blue, green, red}, false}, job, y0, y1, out);
}

void applyChannelLutsToBlue(const uint8_t* blue, const uint8_t* green, const uint8_t* red, const ff::FrameJob& job,
                            uint32_t y0, uint32_t y1, uint8_t* out) {
    applyLuts(Luts{{blue, green, red}, true}, job, y0, y1, out);
}

}  // namespace fx
