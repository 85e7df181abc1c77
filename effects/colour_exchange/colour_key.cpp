// Colour key toward the inverted luminance: each colour byte moves toward 255
// minus its pixel's luma, by a weight that grows with the byte's distance from
// its channel's target. The inverted variant first runs the source through a
// signed gain and rescales targets and thresholds.
#include "colour_key.h"

#include <algorithm>
#include <cstdlib>

#include "../../framework/platform.h"
#include "../../framework/plug_object.h"
#include "../pixels/chunks.h"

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
    FX_INLINE static void keyRows(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* dst) {
        // Rows are packed in both buffers, so a band is one run of pixels.
        const size_t n = size_t(y1 - y0) * job.width;
        const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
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
        }
        if (job.bpp == 4) t.rows = inverted ? keyInverted4 : keyPlain4;
        else if (job.bpp == 3) t.rows = inverted ? keyInverted3 : keyPlain3;
        else t.rows = noRows;
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        t.rows(t, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kColourKeyKernel = ff::makeKernel<ColourKey>();

}  // namespace fx
