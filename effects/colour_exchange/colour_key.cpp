// Colour key toward the inverted luminance: each colour byte moves toward 255
// minus its pixel's luma, by a weight that grows with the byte's distance from
// its channel's target. The inverted variant first runs the source through a
// signed gain and rescales targets and thresholds.
#include "colour_key.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "../../framework/platform.h"
#include "../../framework/plug_object.h"
#include "../pixels/chunks.h"
#include "../pixels/lanes16.h"
#include "../pixels/simd.h"

namespace fx {
namespace {

enum Param {
    kSaturation,
    kRedCol,
    kGreenCol,
    kBlueCol,
    kAlphaCol,  // reaches only byte 3, which the mix never shows
    kRedThreshold,
    kGreenThreshold,
    kBlueThreshold,
    kAlphaThreshold,  // likewise
    kInvert,
    kInvSrc,
    kInvDest,
    kInvThreshold,
};

struct ColourKey {
    static constexpr bool kRowLocal = true;

    struct Tables;
    using RowsFn = void (*)(const Tables&, const ff::FrameJob&, uint32_t y0, uint32_t y1, uint8_t* out);

    struct Tables {
        int32_t strength;  // 0..255; 0 leaves the working bytes as they are
        int32_t gain;      // inverted variant: source gain, -255..255 in 1/256 units
        int32_t h[3];      // threshold factors, by byte (blue, green, red)
        int32_t k[3];      // target x threshold factor, by byte
        RowsFn rows;       // the variant for this frame's pixel size and mode
        // The same in 16-bit lanes, one group of four per pixel (blue, green,
        // red, alpha); see KeyLanes.
        int16_t target[4];  // the channel's target
        int16_t hHigh[4];   // h >> 11
        int16_t hLow[4];    // (h & 2047) * 16
        int16_t gain16[4];  // gain * 16; 256 * 16 on alpha, which keeps it
    };

    // Inverted variant: a positive gain scales the byte, a negative one turns
    // it into a falling ramp from 254; a zero byte stays zero either way.
    static int32_t gained(int32_t s, int32_t gain) {
        const int32_t v = (s * gain) >> 8;
        return v >= 0 ? std::min(255, v) : std::max(0, v + 255);
    }

    // Pixels are taken a chunk at a time and split into one array per colour
    // byte, so that the arithmetic runs over many pixels at once where the
    // compiler can vectorise it; every pixel is still computed on its own.
    static constexpr uint32_t kChunk = 64;

    template <bool Inverted>
    FX_INLINE static void keyChunk(const Tables& t, int32_t (&c)[3][kChunk], uint32_t n) {
        if (Inverted) {
            for (int j = 0; j < 3; ++j)
                for (uint32_t i = 0; i < n; ++i) c[j][i] = gained(c[j][i], t.gain);
        }
        int32_t l[kChunk];
        for (uint32_t i = 0; i < n; ++i)
            l[i] = 255 - int32_t(luma16(uint32_t(c[0][i]), uint32_t(c[1][i]), uint32_t(c[2][i])));
        for (int j = 0; j < 3; ++j) {
            const int32_t k = t.k[j], h = t.h[j], strength = t.strength;
            for (uint32_t i = 0; i < n; ++i) {
                const int32_t v = c[j][i];
                // Shift first: the rounding toward minus infinity belongs to the signed distance.
                const int32_t w = std::min(256, std::abs((k - v * h) >> 11));
                c[j][i] = v + ((((w * (l[i] - v)) >> 8) * strength) >> 8);
            }
        }
    }

    // The output may be the input's own buffer: a chunk is read whole before
    // any of it is written.
    template <bool Inverted, uint32_t P>
    FX_INLINE static void keyRun(const Tables& t, const uint8_t* in, uint8_t* dst, size_t n) {
        int32_t c[3][kChunk];
        uint8_t alpha[kChunk];
        for (size_t x0 = 0; x0 < n; x0 += kChunk) {
            const uint32_t m = uint32_t(std::min<size_t>(kChunk, n - x0));
            const uint8_t* p = in + x0 * P;
            for (uint32_t i = 0; i < m; ++i) {
                for (int j = 0; j < 3; ++j) c[j][i] = p[i * P + j];
                if (P == 4) alpha[i] = p[i * P + 3];
            }
            keyChunk<Inverted>(t, c, m);
            uint8_t* q = dst + x0 * P;
            for (uint32_t i = 0; i < m; ++i) {
                for (int j = 0; j < 3; ++j) q[i * P + j] = uint8_t(c[j][i]);
                if (P == 4) q[i * P + 3] = alpha[i];
            }
        }
    }

    template <bool Inverted, uint32_t P>
    FX_INLINE static void keyRows(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* dst) {
        // Rows are packed in both buffers, so a band is one run of pixels.
        const size_t n = size_t(y1 - y0) * job.width;
        keyRun<Inverted, P>(t, job.src + size_t(y0) * job.rowBytes(), dst, n);
    }

#if FX_HAVE_AVX2
    // The key in 16-bit lanes, four lanes per pixel (blue, green, red and a
    // fourth byte that passes through unchanged), the same bytes as keyChunk:
    //  - floor(a * b / 256) for |a|, |b| <= 255 is mulhi(16 a, 16 b);
    //  - k - v h = h (target - v) since k = target h; with h = 2048 hh + hl,
    //    floor(h D / 2048) = hh D + floor(hl D / 2048), the last a mulhi of
    //    2 D and 16 hl; |hh D| <= 48 * 637, so it all fits 16 bits;
    //  - the fourth lane has h = 0 (w = 0, so it stays as it is) and no luma
    //    weight, and its gain of 256 keeps it through the inverted variant.
    template <bool Inverted>
    struct KeyLanes {
        __m256i target, hHigh, hLow, gain, strength;

        FX_TARGET_AVX2 FX_INLINE __m256i operator()(__m256i x) const {
            if (Inverted) {
                const __m256i v = _mm256_mulhi_epi16(_mm256_slli_epi16(x, 4), gain);
                x = _mm256_add_epi16(v, _mm256_and_si256(_mm256_srai_epi16(v, 15), _mm256_set1_epi16(255)));
            }
            const __m256i d = _mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), groupLuma(x)), x);
            const __m256i dist = _mm256_sub_epi16(target, x);
            const __m256i p = _mm256_add_epi16(_mm256_mullo_epi16(dist, hHigh),
                                               _mm256_mulhi_epi16(_mm256_add_epi16(dist, dist), hLow));
            const __m256i w = _mm256_min_epi16(_mm256_abs_epi16(p), _mm256_set1_epi16(256));
            const __m256i m = mulFloor256(_mm256_slli_epi16(w, 4), _mm256_slli_epi16(d, 4));
            const __m256i e = mulFloor256(_mm256_slli_epi16(m, 4), strength);
            return _mm256_and_si256(_mm256_add_epi16(x, e), _mm256_set1_epi16(255));
        }
    };

    // Keys whole groups of eight pixels and answers how many it did.
    template <bool Inverted, uint32_t P>
    FX_TARGET_AVX2 static size_t keyAvx2(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        const KeyLanes<Inverted> key{groups16(t.target), groups16(t.hHigh), groups16(t.hLow), groups16(t.gain16),
                                     _mm256_set1_epi16(int16_t(t.strength * 16))};
        return runLanes16<P>(in, out, n, key);
    }

    template <bool Inverted, uint32_t P>
    static void keyFast(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        const size_t n = size_t(y1 - y0) * job.width;
        const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
        const size_t done = keyAvx2<Inverted, P>(t, in, out, n);
        if (done < n) keyRun<Inverted, P>(t, in + done * P, out + done * P, n - done);
    }
#endif

    // One function per mode and pixel size, each with its vector builds.
    FF_VECTOR_CLONES static void keyPlain4(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1,
                                           uint8_t* out) {
        keyRows<false, 4>(t, job, y0, y1, out);
    }
    FF_VECTOR_CLONES static void keyPlain3(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1,
                                           uint8_t* out) {
        keyRows<false, 3>(t, job, y0, y1, out);
    }
    FF_VECTOR_CLONES static void keyInverted4(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1,
                                              uint8_t* out) {
        keyRows<true, 4>(t, job, y0, y1, out);
    }
    FF_VECTOR_CLONES static void keyInverted3(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1,
                                              uint8_t* out) {
        keyRows<true, 3>(t, job, y0, y1, out);
    }

    static void noRows(const Tables&, const ff::FrameJob&, uint32_t, uint32_t, uint8_t*) {}

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob& job, Tables& t) {
        t.strength = 255 - ff::scaled(obj.param(kSaturation), 255.0f);
        const bool inverted = obj.param(kInvert) > 0.5f;
        const float cols[3] = {obj.param(kBlueCol), obj.param(kGreenCol), obj.param(kRedCol)};
        const float thresholds[3] = {obj.param(kBlueThreshold), obj.param(kGreenThreshold),
                                     obj.param(kRedThreshold)};
        t.gain = ff::scaled(obj.param(kInvSrc) - 0.5f, 510.0f);
        const float dest = (obj.param(kInvDest) - 0.5f) * 3.0f * 255.0f;
        const float spread = (obj.param(kInvThreshold) - 0.5f) * 3.0f;
        for (int j = 0; j < 3; ++j) {
            int32_t target;
            if (inverted) {
                target = ff::scaled(cols[j], dest);
                t.h[j] = int32_t(double(thresholds[j]) * (65536.0 * double(spread)));
            } else {
                target = ff::scaled(cols[j], 255.0f);
                t.h[j] = int32_t(double(thresholds[j]) * 65536.0);
            }
            t.k[j] = target * t.h[j];
            t.target[j] = int16_t(target);
            t.hHigh[j] = int16_t(t.h[j] >> 11);
            t.hLow[j] = int16_t((t.h[j] & 2047) * 16);
            t.gain16[j] = int16_t(t.gain * 16);
        }
        t.target[3] = t.hHigh[3] = t.hLow[3] = 0;
        t.gain16[3] = 256 * 16;
        if (job.bpp == 4) t.rows = inverted ? keyInverted4 : keyPlain4;
        else if (job.bpp == 3) t.rows = inverted ? keyInverted3 : keyPlain3;
        else t.rows = noRows;
#if FX_HAVE_AVX2
        if (hasAvx2()) {
            if (job.bpp == 4) t.rows = inverted ? keyFast<true, 4> : keyFast<false, 4>;
            else if (job.bpp == 3) t.rows = inverted ? keyFast<true, 3> : keyFast<false, 3>;
        }
#endif
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        t.rows(t, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kColourKeyKernel = ff::makeKernel<ColourKey>();

}  // namespace fx
