// Hue tint: each pixel's mean grey, tinted by a colour, blended back toward
// the pixel.
#include "hue_washer.h"

#include "../../framework/platform.h"
#include "../../framework/plug_object.h"
#include "../pixels/chunks.h"
#include "../pixels/lanes16.h"

namespace fx {
namespace {

enum Param { kRed, kGreen, kBlue, kBlend };

struct HueWasher {
    static constexpr bool kRowLocal = true;

    struct Tables {
        int32_t level[3];  // tint level per colour byte (blue, green, red), 0..255
        int32_t blend;     // how much of the input pixel comes back, 0..255
    };

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        t.level[0] = ff::scaled(obj.param(kBlue), 255.0f);
        t.level[1] = ff::scaled(obj.param(kGreen), 255.0f);
        t.level[2] = ff::scaled(obj.param(kRed), 255.0f);
        t.blend = ff::scaled(obj.param(kBlend), 255.0f);
    }

    // The result goes straight to the output, which may be the input's own
    // buffer: each chunk is read before it is written.
    template <uint32_t S>
    FX_INLINE static void tintPixels(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        const int32_t b = t.blend, l0 = t.level[0], l1 = t.level[1], l2 = t.level[2];
        mapPixels<S>(in, out, n, [=](int32_t c0, int32_t c1, int32_t c2, int32_t* q) {
            const int32_t g = int32_t(thirdOf(uint32_t(c0 + c1 + c2)));
            // The grey tinted by each level: floor(g * level * 256 / 65536).
            const int32_t t0 = (g * l0) >> 8, t1 = (g * l1) >> 8, t2 = (g * l2) >> 8;
            // Floor division by 256: the blend lands between the tint and the input.
            q[0] = t0 + ((b * (c0 - t0)) >> 8);
            q[1] = t1 + ((b * (c1 - t1)) >> 8);
            q[2] = t2 + ((b * (c2 - t2)) >> 8);
        });
    }

    FF_VECTOR_CLONES static void tint4(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        tintPixels<4>(t, in, out, n);
    }
    FF_VECTOR_CLONES static void tint3(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        tintPixels<3>(t, in, out, n);
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        // Rows are packed in both buffers, so a band is one run of pixels.
        const size_t n = size_t(y1 - y0) * job.width;
        const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
        if (job.bpp != 3 && job.bpp != 4) return;
        size_t done = 0;
#if FX_HAVE_AVX2
        if (hasAvx2()) done = job.bpp == 4 ? tintAvx2<4>(t, in, out, n) : tintAvx2<3>(t, in, out, n);
#endif
        in += done * job.bpp;
        out += done * job.bpp;
        if (job.bpp == 4) tint4(t, in, out, n - done);
        else tint3(t, in, out, n - done);
    }

#if FX_HAVE_AVX2
    // The fourth lane takes all of the input back (a blend of 256), so it
    // keeps its byte.
    struct TintLanes {
        __m256i level256;  // 256 level, unsigned
        __m256i blend16;   // 16 blend

        FX_TARGET_AVX2 FX_INLINE __m256i operator()(__m256i x) const {
            const __m256i g = thirdOf16(groupSum3(x));
            const __m256i tint = _mm256_mulhi_epu16(g, level256);
            return _mm256_add_epi16(tint, mulFloor256(_mm256_slli_epi16(_mm256_sub_epi16(x, tint), 4), blend16));
        }
    };

    template <uint32_t P>
    FX_TARGET_AVX2 static size_t tintAvx2(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        const int16_t level256[4] = {int16_t(t.level[0] << 8), int16_t(t.level[1] << 8), int16_t(t.level[2] << 8), 0};
        const int16_t blend16[4] = {int16_t(t.blend * 16), int16_t(t.blend * 16), int16_t(t.blend * 16), 256 * 16};
        const TintLanes op{groups16(level256), groups16(blend16)};
        return runLanes16<P>(in, out, n, op);
    }
#endif
};

}  // namespace

const ff::Kernel kHueWasherKernel = ff::makeKernel<HueWasher>();

}  // namespace fx
