// Area shading: every pixel's brightness is smoothed over frames, and the
// picture is sliced against a brightness limit into one-colour areas, the
// borders between them and a tinted background.
#include "area_shader.h"

#include <cstring>

#include "../../framework/exact_math.h"
#include "../../framework/platform.h"
#include "../../framework/plug_object.h"
#include "../pixels/chunks.h"
#include "../pixels/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fx {
namespace {

enum Param {
    kLimit,
    kAreaRed,
    kAreaGreen,
    kAreaBlue,
    kAreaAlpha,
    kBorderRed,
    kBorderGreen,
    kBorderBlue,
    kBorderAlpha,
    kBorderFade,
    kContrast,
    kInvert,
    kInvertLimit,
    kCutBrightness,
    kCutRange,
    kBkgrRed,
    kBkgrGreen,
    kBkgrBlue,
    kBkgrAlpha,
    kBkgrInput,
    kBkgrColorize,
    kFeedback,
    kAlphaMode,
    kFxAmount,
};

inline int32_t byteValue(float value) { return ff::scaled(value, 255.0f); }

constexpr uint32_t kChunk = 64;  // pixels of a row shaded together: one 64-bit word of classes

// Bits of an entry of Tables::byValue, above the two remapped values.
enum EntryBit {
    kConstBit = 16,  // c: the carried bit after this pixel when the previous one was low
    kPassBit,        // m: whether the carried bit after this pixel flips with the previous one
    kHighBit,        // this pixel's value reaches the limit
};

#if FX_HAVE_VBMI
// Byte permute indices, built at compile time.
struct Index64 {
    alignas(64) uint8_t b[64];
};
template <class F>
constexpr Index64 index64(F f) {
    Index64 r{};
    for (int i = 0; i < 64; ++i) r.b[i] = uint8_t(f(i));
    return r;
}
// Colour byte c of 32 pixels of S bytes, read from the two vectors that hold
// them, into the low bytes of 16-bit lanes (the high bytes are masked off).
template <uint32_t S>
constexpr Index64 splitIndex(int c) {
    return index64([c](int i) { return i % 2 ? 0 : int(S) * (i / 2) + c; });
}
// Vector k of 32 pixels of S bytes from the blue and green bytes of 16-bit
// lanes (the first source) and the red ones (the low bytes of the second);
// byte 3 of a 4-byte pixel is filled in afterwards.
template <uint32_t S>
constexpr Index64 joinIndex(int k) {
    return index64([k](int jj) {
        const int j = 64 * k + jj, i = j / int(S), c = j % int(S);
        return i >= 32 || c == 3 ? 0 : c < 2 ? 2 * i + c : 64 + 2 * i;
    });
}
constexpr uint64_t bitsBelow(uint32_t k) { return k >= 64 ? ~uint64_t(0) : (uint64_t(1) << k) - 1; }
#endif

struct AreaShader {
    // A row reads only its own input row and its own accumulator row.
    static constexpr bool kRowLocal = true;
    // The accumulator carries every pixel's brightness to the next frame.
    static constexpr bool kKeepsState = true;

    // The frame's constants; colours are indexed by colour byte (0 blue, 1 green, 2 red).
    struct Tables {
        int32_t feedback;  // K: weight of the current frame in the accumulator, 0..256
        int32_t limit;     // L
        int32_t cutLow, cutHigh;
        int32_t area[3];
        int32_t border[3];  // the border colour after fading toward the area colour
        int32_t bkgr[3];
        int32_t bkgrWeight;
        int32_t colorize;
        // For each accumulator value v: bits 0-7 the value an area pixel is
        // shaded with, bits 8-15 the value a border pixel is shaded with,
        // then the EntryBits (bit positions counted from byte 2).
        uint32_t byValue[256];
        // Bytes 0 and 1 of byValue on their own, for byte permutes.
        alignas(64) uint8_t areaOf[256];
        alignas(64) uint8_t borderOf[256];
    };

    // The contrast curve: a tangent-shaped step around 128 whose steepness
    // follows "Contrast". Built with the tables, whenever a parameter has
    // changed, before any row reads it; kept in the instance in between.
    static void buildContrastCurve(const ff::PlugObject& obj, int16_t* curve) {
        const bool invert = obj.param(kInvert) > 0.5f;
        const float angle = float(double(1.0f - obj.param(kContrast)) * 0.7853981633974483);
        const double t = double(ff::exactTanf(angle));
        const int32_t hi = int32_t(128.0 + 128.0 * t);
        const int32_t lo = int32_t(128.0 - 128.0 * t);
        // The small offset keeps the slope finite at t = 0.
        const double d = t + 1.24355663e-05;
        for (int32_t v = 0; v < 256; ++v) {
            int32_t e;
            if (v >= hi) e = 255;
            else if (v <= lo) e = 0;
            else e = int32_t(double(v - 128) / d) + 128;
            curve[v] = int16_t(invert ? 255 - e : e);
        }
    }

    static void prepare(ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        buildContrastCurve(obj, obj.fContrastCurve);

        t.feedback = ff::scaled(obj.param(kFeedback), 256.0f);
        t.limit = byteValue(obj.param(kLimit));
        const int32_t cut = byteValue(obj.param(kCutBrightness));
        const int32_t range = byteValue(obj.param(kCutRange));
        t.cutLow = cut - range < 0 ? 0 : cut - range;
        t.cutHigh = cut + range > 255 ? 255 : cut + range;

        const int32_t fade = 255 - byteValue(obj.param(kBorderFade));
        const Param area[3] = {kAreaBlue, kAreaGreen, kAreaRed};
        const Param border[3] = {kBorderBlue, kBorderGreen, kBorderRed};
        const Param bkgr[3] = {kBkgrBlue, kBkgrGreen, kBkgrRed};
        for (int k = 0; k < 3; ++k) {
            t.area[k] = byteValue(obj.param(area[k]));
            const int32_t b = byteValue(obj.param(border[k]));
            t.border[k] = b + (((t.area[k] - b) * fade) >> 8);
            t.bkgr[k] = byteValue(obj.param(bkgr[k]));
        }
        // "Bkgr Blue" doubles as the weight of the background colour in all three bytes.
        t.bkgrWeight = t.bkgr[0];
        t.colorize = byteValue(obj.param(kBkgrColorize));

        const int16_t* curve = obj.fContrastCurve;
        const int32_t L = t.limit;
        for (int32_t v = 0; v < 256; ++v) {
            // Area: brightness inside the cut range stays as it is.
            const int32_t area = v < t.cutLow || v > t.cutHigh ? curve[v] : v;
            // Border, rising or falling: kept only when the cut range has
            // shrunk to exactly this brightness.
            const int32_t border = v > t.cutLow || v < t.cutHigh ? curve[v] : v;
            // The next pixel compares with the value after remapping; a
            // background pixel (this one and the previous below the limit)
            // passes on its own value, below the limit too.
            const bool high = v >= L;
            const bool afterHigh = high ? area >= L : border >= L;
            const bool afterLow = high ? border >= L : false;
            t.byValue[v] = uint32_t(area) | uint32_t(border) << 8 | uint32_t(afterLow) << kConstBit |
                           uint32_t(afterLow != afterHigh) << kPassBit | uint32_t(high) << kHighBit;
            t.areaOf[v] = uint8_t(area);
            t.borderOf[v] = uint8_t(border);
        }
    }

    // Each row first moves its accumulator entries toward the frame's luma,
    // then shades its pixels from the updated entries: the shading of pixel x
    // reads only entry x (already updated) and the value carried from pixel
    // x - 1, so updating a chunk of a row first and shading it afterwards
    // gives the same bytes as the whole frame in that order. Rows share
    // nothing but the frame's tables, which are only read here, so bands of
    // rows may run on any threads.
    //
    // The carried value is what makes a row serial: a pixel's class depends
    // on whether the previous pixel's remapped value reached the limit. That
    // is one bit, and the next bit is a function of this pixel's value and
    // the previous bit alone (`byValue`): a constant, the previous bit, or
    // its inverse, i.e. next = c ^ (m & previous). Such functions compose, so
    // 64 pixels' bits come out of a prefix scan over two 64-bit words, and
    // everything else is done a chunk at a time without branches.
    static void rows(ff::PlugObject& obj, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        const size_t rowBytes = job.rowBytes();
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* p = job.src + size_t(y) * rowBytes;
            uint8_t* q = out + size_t(y - y0) * rowBytes;
            int32_t* acc = obj.fBrightnessAcc + size_t(y) * job.width;
#if FX_HAVE_VBMI
            if (hasVbmi()) {
                if (job.bpp == 4) shadeRowVbmi<4>(t, p, q, acc, job.width);
                else if (job.bpp == 3) shadeRowVbmi<3>(t, p, q, acc, job.width);
                continue;
            }
#endif
            if (job.bpp == 4) shadeRow4(t, p, q, acc, job.width);
            else if (job.bpp == 3) shadeRow3(t, p, q, acc, job.width);
        }
    }

    FF_VECTOR_CLONES static void shadeRow4(const Tables& t, const uint8_t* p, uint8_t* q, int32_t* acc, uint32_t n) {
        shadeRow<4>(t, p, q, acc, n);
    }
    FF_VECTOR_CLONES static void shadeRow3(const Tables& t, const uint8_t* p, uint8_t* q, int32_t* acc, uint32_t n) {
        shadeRow<3>(t, p, q, acc, n);
    }

    // Bit `bit` of the byValue entries of 64 pixels (`codes` holding their
    // byte 2), pixel i at bit i.
    FX_INLINE static uint64_t bitsOf(const uint8_t (&codes)[kChunk], EntryBit bit) {
        const int b = int(bit) - 16;
#if defined(__SSE2__)
        uint64_t bits = 0;
        for (int j = 0; j < 4; ++j) {
            const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(codes + 16 * j));
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_slli_epi16(x, 7 - b)))) << (16 * j);
        }
        return bits;
#else
        uint64_t bits = 0;
        for (uint32_t i = 0; i < kChunk; ++i) bits |= uint64_t((codes[i] >> b) & 1) << i;
        return bits;
#endif
    }

    // Byte i of `bytes` becomes 0xFF where bit i of `bits` is set, else 0.
    FX_INLINE static void bytesOf(uint64_t bits, uint8_t (&bytes)[kChunk]) {
#if defined(__SSE2__)
        const __m128i select = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
        for (int j = 0; j < 4; ++j) {
            const uint32_t b = uint32_t(bits >> (16 * j));
            const __m128i x = _mm_unpacklo_epi64(_mm_set1_epi8(char(b & 0xFF)), _mm_set1_epi8(char((b >> 8) & 0xFF)));
            _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16 * j),
                            _mm_cmpeq_epi8(_mm_and_si128(x, select), select));
        }
#else
        for (uint32_t i = 0; i < kChunk; ++i) bytes[i] = uint8_t(0 - uint8_t((bits >> i) & 1));
#endif
    }

    // The products below in 16-bit lanes, which vector units multiply
    // keeping the high half: (a * b) >> 16.
    FX_INLINE static uint16_t highHalf(uint16_t a, uint16_t b) { return uint16_t((uint32_t(a) * uint32_t(b)) >> 16); }
    // (d * weight) >> 8 for a difference of bytes d (-255..255) and a weight
    // of 0..256 given doubled. The same product scaled to 16-bit factors,
    // (d * 128 * 2 * weight) >> 16, would multiply in one instruction, but
    // g++ 12 vectorised that form of this kernel to wrong bytes.
    FX_INLINE static int16_t timesWeight(int16_t d, int16_t weight2) {
        return int16_t((int32_t(d) * int32_t(weight2)) >> 9);
    }
    // ff::lumaOf: (x * w) >> 14 == (x * 4w) >> 16 for bytes.
    FX_INLINE static uint16_t lumaOf(uint8_t b, uint8_t g, uint8_t r) {
        return uint16_t(highHalf(r, 19596) + highHalf(g, 38468) + highHalf(b, 7476));
    }

    template <uint32_t S>
    FX_INLINE static void shadeRow(const Tables& tables, const uint8_t* p, uint8_t* q, int32_t* acc, uint32_t width) {
        // Constants by value: the stores to the accumulator could otherwise alias them.
        // Weights doubled for timesWeight, the background colours times 256 for highHalf.
        const int16_t K2 = int16_t(2 * tables.feedback), w2 = int16_t(2 * tables.bkgrWeight),
                      c2 = int16_t(2 * tables.colorize);
        uint16_t area[3], border[3], bkgrHigh[3];
        int16_t bkgr[3];
        for (int k = 0; k < 3; ++k) {
            area[k] = uint16_t(tables.area[k]), border[k] = uint16_t(tables.border[k]);
            bkgr[k] = int16_t(tables.bkgr[k]), bkgrHigh[k] = uint16_t(tables.bkgr[k] << 8);
        }
        const uint32_t* byValue = tables.byValue;

        alignas(64) uint8_t in[3][kChunk];
        alignas(64) uint32_t alpha[kChunk];
        alignas(64) uint16_t luma[kChunk];
        alignas(64) uint8_t value[kChunk];
        alignas(64) uint32_t entry[kChunk];
        alignas(64) uint8_t codes[kChunk] = {};
        alignas(64) uint8_t isBorder[kChunk], isBkgr[kChunk];
        alignas(64) uint32_t result[kChunk];

        uint64_t carried = 0;  // whether the previous pixel's remapped value reached the limit
        uint32_t x = 0;
        // One chunk of n pixels; whole chunks get a copy with n fixed.
        auto chunk = [&](const uint32_t n) __attribute__((always_inline)) {
            // The accumulator update, and the chunk's input read before any output is written.
            if constexpr (S == 4) {
                std::memcpy(alpha, p, 4 * n);
                for (uint32_t i = 0; i < n; ++i) {
                    const uint32_t px = alpha[i];
                    in[0][i] = uint8_t(px), in[1][i] = uint8_t(px >> 8), in[2][i] = uint8_t(px >> 16);
                }
            } else {
                for (uint32_t i = 0; i < n; ++i) in[0][i] = p[3 * i], in[1][i] = p[3 * i + 1], in[2][i] = p[3 * i + 2];
            }
            for (uint32_t i = 0; i < n; ++i) {
                const uint16_t Y = lumaOf(in[0][i], in[1][i], in[2][i]);
                const int16_t A = int16_t(acc[i]);
                const int16_t v = int16_t(A + timesWeight(int16_t(Y - A), K2));
                acc[i] = v;
                luma[i] = Y;
                value[i] = uint8_t(v);
            }
            for (uint32_t i = 0; i < n; ++i) entry[i] = byValue[value[i]];
            for (uint32_t i = 0; i < n; ++i) codes[i] = uint8_t(entry[i] >> 16);

            // The classes: a row starts afresh, its first pixel compares with itself.
            const uint64_t high = bitsOf(codes, kHighBit);
            if (x == 0) carried = high & 1;
            uint64_t C = bitsOf(codes, kConstBit), M = bitsOf(codes, kPassBit);
            for (uint32_t d = 1; d < 64; d *= 2) {
                C ^= M & (C << d);
                M &= (M << d) | ((uint64_t(1) << d) - 1);
            }
            const uint64_t next = C ^ (M & (0 - carried));  // bit i: the carried bit after pixel i
            const uint64_t prevHigh = (next << 1) | carried;
            carried = (next >> (n - 1)) & 1;
            bytesOf(high ^ prevHigh, isBorder);
            bytesOf(~(high | prevHigh), isBkgr);

            for (uint32_t i = 0; i < n; ++i) {
                const bool b = isBorder[i] != 0, bg = isBkgr[i] != 0;
                const uint16_t r = uint16_t(b ? (entry[i] >> 8) & 0xFF : entry[i] & 0xFF);
                const uint16_t Y = luma[i];
                uint32_t px = 0;
                for (int k = 0; k < 3; ++k) {
                    const uint16_t shaded = uint16_t((b ? border[k] : area[k]) * r) >> 8;
                    // Background: the input moved toward the luma-scaled
                    // background colour, then blended with that colour.
                    const int16_t g = bkgr[k], v = in[k][i];
                    const int16_t toward = int16_t(highHalf(Y, bkgrHigh[k]));
                    const int16_t tinted = int16_t(v + timesWeight(int16_t(toward - v), c2));
                    const int16_t back = int16_t(g + timesWeight(int16_t(tinted - g), w2));
                    px |= uint32_t(uint8_t(bg ? back : int16_t(shaded))) << (8 * k);
                }
                result[i] = S == 4 ? px | (alpha[i] & 0xFF000000u) : px;
            }
            if constexpr (S == 4) {
                std::memcpy(q, result, 4 * n);
            } else {
                for (uint32_t i = 0; i < n; ++i)
                    q[3 * i] = uint8_t(result[i]), q[3 * i + 1] = uint8_t(result[i] >> 8), q[3 * i + 2] = uint8_t(result[i] >> 16);
            }
        };
        for (; x + kChunk <= width; x += kChunk, p += S * kChunk, q += S * kChunk, acc += kChunk) chunk(kChunk);
        if (x < width) chunk(width - x);
    }
#if FX_HAVE_VBMI
    // The same stages with AVX-512: 64 pixels' colour bytes and
    // accumulator entries in 16-bit lanes, two halves of 32, and the remapped
    // values looked up from tables held in registers with byte permutes. The
    // products are those of the loop above, lane for lane.
    struct VbmiRow {
        ByteTable areaOf, borderOf;
        __m512i split[3], join[2], even, lowWords, wordsUp[2], bytesToWords[2];
        __m512i limit, K2, w2, c2;
        __m512i area[3], border[3], bkgr[3], bkgrHigh[3];
    };

    // timesWeight for any 16-bit d: bits 9..24 of the 32-bit product, from its two halves.
    FX_TARGET_VBMI FX_INLINE static __m512i timesWeightAny(__m512i d, __m512i weight2) {
        return _mm512_or_si512(_mm512_slli_epi16(_mm512_mulhi_epi16(d, weight2), 7),
                               _mm512_srli_epi16(_mm512_mullo_epi16(d, weight2), 9));
    }
    // timesWeight for a difference of bytes (|d| <= 255, so d * 128 fits a
    // lane): (d * 128 * weight2) >> 16 in one product.
    FX_TARGET_VBMI FX_INLINE static __m512i timesWeightByte(__m512i d, __m512i weight2) {
        return _mm512_mulhi_epi16(_mm512_slli_epi16(d, 7), weight2);
    }

    template <uint32_t S>
    FX_TARGET_VBMI static void shadeRowVbmi(const Tables& t, const uint8_t* p, uint8_t* q, int32_t* acc, uint32_t width) {
        static constexpr Index64 kSplit[3] = {splitIndex<S>(0), splitIndex<S>(1), splitIndex<S>(2)};
        static constexpr Index64 kJoin[2] = {joinIndex<S>(0), joinIndex<S>(1)};
        static constexpr Index64 kEven = index64([](int i) { return 2 * i; });
        // The low 16-bit words of 32 32-bit lanes of two vectors.
        static constexpr Index64 kLowWords = index64([](int i) { return i % 2 ? 0 : i; });
        // 16-bit lanes 16k.. of a vector into the high halves of 32-bit lanes (then shifted down with their sign).
        static constexpr Index64 kWordsUp[2] = {index64([](int i) { return i % 4 == 2 ? i / 4 : 0; }),
                                                index64([](int i) { return i % 4 == 2 ? 16 + i / 4 : 0; })};
        // Bytes 32k.. of a vector into the low bytes of 16-bit lanes (the high bytes are masked off).
        static constexpr Index64 kBytesToWords[2] = {index64([](int i) { return i / 2; }),
                                                     index64([](int i) { return 32 + i / 2; })};
        VbmiRow c;
        c.areaOf = loadByteTable(t.areaOf);
        c.borderOf = loadByteTable(t.borderOf);
        for (int k = 0; k < 3; ++k) c.split[k] = _mm512_load_si512(kSplit[k].b);
        for (int k = 0; k < 2; ++k) c.join[k] = _mm512_load_si512(kJoin[k].b);
        c.even = _mm512_load_si512(kEven.b);
        c.lowWords = _mm512_load_si512(kLowWords.b);
        for (int k = 0; k < 2; ++k) {
            c.wordsUp[k] = _mm512_load_si512(kWordsUp[k].b);
            c.bytesToWords[k] = _mm512_load_si512(kBytesToWords[k].b);
        }
        c.limit = _mm512_set1_epi8(char(t.limit));
        c.K2 = _mm512_set1_epi16(int16_t(2 * t.feedback));
        c.w2 = _mm512_set1_epi16(int16_t(2 * t.bkgrWeight));
        c.c2 = _mm512_set1_epi16(int16_t(2 * t.colorize));
        for (int k = 0; k < 3; ++k) {
            c.area[k] = _mm512_set1_epi16(int16_t(t.area[k]));
            c.border[k] = _mm512_set1_epi16(int16_t(t.border[k]));
            c.bkgr[k] = _mm512_set1_epi16(int16_t(t.bkgr[k]));
            c.bkgrHigh[k] = _mm512_set1_epi16(int16_t(uint16_t(t.bkgr[k] << 8)));
        }
        uint64_t carried = 0;
        uint32_t x = 0;
        for (; x + kChunk <= width; x += kChunk, p += S * kChunk, q += S * kChunk, acc += kChunk)
            chunkVbmi<S>(c, p, q, acc, kChunk, x == 0, carried);
        if (x < width) chunkVbmi<S>(c, p, q, acc, width - x, x == 0, carried);
    }

    // n (1..64) pixels; whole chunks get a copy with n fixed.
    template <uint32_t S>
    FX_TARGET_VBMI FX_INLINE static void chunkVbmi(const VbmiRow& c, const uint8_t* p, uint8_t* q, int32_t* acc,
                                                   const uint32_t n, bool rowStart, uint64_t& carried) {
        constexpr __mmask64 kLow = 0x5555555555555555u, kHigh = 0xAAAAAAAAAAAAAAAAu, kAlpha = 0x8888888888888888u;
        uint32_t count[2], bytes[2];
        for (uint32_t h = 0; h < 2; ++h) {
            count[h] = n > 32 * h ? (n - 32 * h < 32 ? n - 32 * h : 32) : 0;
            bytes[h] = S * count[h];
        }
        // The chunk's input, all read before any output is written. Every
        // load of a chunk comes at its start, so the input of a chunk further
        // on is asked for now (a hint: past the row's end it reads nothing).
        _mm_prefetch(reinterpret_cast<const char*>(p + 8 * S * kChunk), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(p + 8 * S * kChunk + 64), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(p + 8 * S * kChunk + 128), _MM_HINT_T0);
        if (S == 4) _mm_prefetch(reinterpret_cast<const char*>(p + 8 * S * kChunk + 192), _MM_HINT_T0);
        __m512i in[2][2], a32[2][2];
        for (uint32_t h = 0; h < 2; ++h) {
            const uint8_t* ph = p + S * 32 * h;
            in[h][0] = _mm512_maskz_loadu_epi8(bitsBelow(bytes[h]), ph);
            in[h][1] = _mm512_maskz_loadu_epi8(bitsBelow(bytes[h] > 64 ? bytes[h] - 64 : 0), ph + 64);
            a32[h][0] = _mm512_maskz_loadu_epi32(__mmask16(bitsBelow(count[h])), acc + 32 * h);
            a32[h][1] = _mm512_maskz_loadu_epi32(__mmask16(bitsBelow(count[h] > 16 ? count[h] - 16 : 0)), acc + 32 * h + 16);
        }
        // The accumulator update.
        __m512i ch[2][3], Y[2], v16[2];
        for (uint32_t h = 0; h < 2; ++h) {
            for (int k = 0; k < 3; ++k) ch[h][k] = _mm512_maskz_permutex2var_epi8(kLow, in[h][0], c.split[k], in[h][1]);
            Y[h] = _mm512_add_epi16(_mm512_add_epi16(_mm512_mulhi_epu16(ch[h][2], _mm512_set1_epi16(int16_t(19596))),
                                                     _mm512_mulhi_epu16(ch[h][1], _mm512_set1_epi16(int16_t(38468)))),
                                    _mm512_mulhi_epu16(ch[h][0], _mm512_set1_epi16(int16_t(7476))));
            const __m512i A = _mm512_permutex2var_epi16(a32[h][0], c.lowWords, a32[h][1]);
            v16[h] = _mm512_add_epi16(A, timesWeightAny(_mm512_sub_epi16(Y[h], A), c.K2));
            for (uint32_t j = 0; j < 2; ++j) {
                const __m512i up = _mm512_permutexvar_epi16(c.wordsUp[j], v16[h]);
                _mm512_mask_storeu_epi32(acc + 32 * h + 16 * j, __mmask16(bitsBelow(count[h] > 16 * j ? count[h] - 16 * j : 0)),
                                         _mm512_maskz_srai_epi32(0xFFFF, up, 16));
            }
        }
        // The classes, as in the loop above, with the entry bits formed from
        // the remapped values.
        const __m512i value = _mm512_permutex2var_epi8(v16[0], c.even, v16[1]);
        const __m512i areaValue = lookupBytes(value, c.areaOf), borderValue = lookupBytes(value, c.borderOf);
        const uint64_t high = _mm512_cmpge_epu8_mask(value, c.limit);
        const uint64_t areaHigh = _mm512_cmpge_epu8_mask(areaValue, c.limit);
        const uint64_t borderHigh = _mm512_cmpge_epu8_mask(borderValue, c.limit);
        const uint64_t afterLow = high & borderHigh, afterHigh = (high & areaHigh) | (~high & borderHigh);
        if (rowStart) carried = high & 1;
        uint64_t C = afterLow, M = afterLow ^ afterHigh;
        for (uint32_t d = 1; d < 64; d *= 2) {
            C ^= M & (C << d);
            M &= (M << d) | ((uint64_t(1) << d) - 1);
        }
        const uint64_t next = C ^ (M & (0 - carried));
        const uint64_t prevHigh = (next << 1) | carried;
        carried = (next >> (n - 1)) & 1;
        const uint64_t isBorder = high ^ prevHigh, isBkgr = ~(high | prevHigh);

        // The output.
        const __m512i remapped = _mm512_mask_blend_epi8(isBorder, areaValue, borderValue);
        for (uint32_t h = 0; h < 2; ++h) {
            const __mmask32 border = __mmask32(isBorder >> (32 * h)), bkgr = __mmask32(isBkgr >> (32 * h));
            const __m512i r = _mm512_maskz_permutexvar_epi8(kLow, c.bytesToWords[h], remapped);
            __m512i res[3];
            for (int k = 0; k < 3; ++k) {
                const __m512i colour = _mm512_mask_blend_epi16(border, c.area[k], c.border[k]);
                const __m512i shaded = _mm512_srli_epi16(_mm512_mullo_epi16(colour, r), 8);
                const __m512i v = ch[h][k], g = c.bkgr[k];
                const __m512i toward = _mm512_mulhi_epu16(Y[h], c.bkgrHigh[k]);
                const __m512i tinted = _mm512_add_epi16(v, timesWeightByte(_mm512_sub_epi16(toward, v), c.c2));
                const __m512i back = _mm512_add_epi16(g, timesWeightByte(_mm512_sub_epi16(tinted, g), c.w2));
                res[k] = _mm512_mask_blend_epi16(bkgr, shaded, back);
            }
            const __m512i blueGreen = _mm512_mask_blend_epi8(kHigh, res[0], _mm512_slli_epi16(res[1], 8));
            __m512i out0 = _mm512_permutex2var_epi8(blueGreen, c.join[0], res[2]);
            __m512i out1 = _mm512_permutex2var_epi8(blueGreen, c.join[1], res[2]);
            if constexpr (S == 4) {
                out0 = _mm512_mask_blend_epi8(kAlpha, out0, in[h][0]);
                out1 = _mm512_mask_blend_epi8(kAlpha, out1, in[h][1]);
            }
            uint8_t* qh = q + S * 32 * h;
            _mm512_mask_storeu_epi8(qh, bitsBelow(bytes[h]), out0);
            _mm512_mask_storeu_epi8(qh + 64, bitsBelow(bytes[h] > 64 ? bytes[h] - 64 : 0), out1);
        }
    }
#endif
};

}  // namespace

const ff::Kernel kAreaShaderKernel = ff::makeKernel<AreaShader>();

}  // namespace fx
