// Fade to grey: every colour byte moves toward a grey reference taken from
// its own pixel (byte 0, the mean of the three, or the luma).
#include "grey_fading.h"

#include "../../framework/platform.h"
#include "../../framework/plug_object.h"
#include "../pixels/chunks.h"
#include "../pixels/lanes16.h"

namespace fx {
namespace {

enum Param { kSaturation, kMode };
enum class Reference : int32_t { kByte0, kMean, kLuma };

struct GreyFading {
    static constexpr bool kRowLocal = true;

    struct Tables {
        int32_t fade;  // 0 (unchanged) .. 255 (at the reference, or one below it)
        Reference reference;
    };

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        t.fade = 255 - ff::scaled(obj.param(kSaturation), 255.0f);
        const double mode = obj.param(kMode);
        t.reference = mode < 0.33 ? Reference::kByte0 : (mode < 0.66 ? Reference::kMean : Reference::kLuma);
    }

    // The result goes straight to the output, which may be the input's own
    // buffer: each chunk is read before it is written.
    template <Reference R, uint32_t S>
    FX_INLINE static void fadePixels(const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        mapPixels<S>(in, out, n, [d](int32_t c0, int32_t c1, int32_t c2, int32_t* q) {
            int32_t r;
            if (R == Reference::kByte0) r = c0;
            else if (R == Reference::kMean) r = int32_t(thirdOf(uint32_t(c0 + c1 + c2)));
            else r = int32_t(luma16(uint32_t(c0), uint32_t(c1), uint32_t(c2)));
            // Floor of (r - c) * d / 256: always between c and r, so no clamp.
            q[0] = c0 + (((r - c0) * d) >> 8);
            q[1] = c1 + (((r - c1) * d) >> 8);
            q[2] = c2 + (((r - c2) * d) >> 8);
        });
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        // Rows are packed in both buffers, so a band is one run of pixels.
        size_t n = size_t(y1 - y0) * job.width;
        const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
        const int32_t d = t.fade;
        const bool four = job.bpp == 4;
        if (job.bpp != 3 && !four) return;
#if FX_HAVE_AVX2
        if (hasAvx2()) {
            size_t done = 0;
            switch (t.reference) {
                case Reference::kByte0: done = fadeAvx2<Reference::kByte0>(four, in, out, n, d); break;
                case Reference::kMean: done = fadeAvx2<Reference::kMean>(four, in, out, n, d); break;
                case Reference::kLuma: done = fadeAvx2<Reference::kLuma>(four, in, out, n, d); break;
            }
            in += done * job.bpp;
            out += done * job.bpp;
            n -= done;
        }
#endif
        switch (t.reference) {
            case Reference::kByte0: four ? fadeByte0x4(in, out, n, d) : fadeByte0x3(in, out, n, d); break;
            case Reference::kMean: four ? fadeMeanx4(in, out, n, d) : fadeMeanx3(in, out, n, d); break;
            case Reference::kLuma: four ? fadeLumax4(in, out, n, d) : fadeLumax3(in, out, n, d); break;
        }
    }

#if FX_HAVE_AVX2
    // The fourth lane has no fade, so it keeps its byte.
    template <Reference R>
    struct FadeLanes {
        __m256i d16;  // 16 d

        FX_TARGET_AVX2 FX_INLINE __m256i operator()(__m256i x) const {
            __m256i r;
            if (R == Reference::kByte0) r = laneOfGroup(x, 0);
            else if (R == Reference::kMean) r = thirdOf16(groupSum3(x));
            else r = groupLuma(x);
            return _mm256_add_epi16(x, mulFloor256(_mm256_slli_epi16(_mm256_sub_epi16(r, x), 4), d16));
        }
    };

    template <Reference R>
    FX_TARGET_AVX2 static size_t fadeAvx2(bool four, const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        const int16_t d16[4] = {int16_t(d * 16), int16_t(d * 16), int16_t(d * 16), 0};
        const FadeLanes<R> op{groups16(d16)};
        return four ? runLanes16<4>(in, out, n, op) : runLanes16<3>(in, out, n, op);
    }
#endif

    // One function per reference and pixel size, so that each gets its
    // vector builds.
    FF_VECTOR_CLONES static void fadeByte0x4(const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        fadePixels<Reference::kByte0, 4>(in, out, n, d);
    }
    FF_VECTOR_CLONES static void fadeByte0x3(const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        fadePixels<Reference::kByte0, 3>(in, out, n, d);
    }
    FF_VECTOR_CLONES static void fadeMeanx4(const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        fadePixels<Reference::kMean, 4>(in, out, n, d);
    }
    FF_VECTOR_CLONES static void fadeMeanx3(const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        fadePixels<Reference::kMean, 3>(in, out, n, d);
    }
    FF_VECTOR_CLONES static void fadeLumax4(const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        fadePixels<Reference::kLuma, 4>(in, out, n, d);
    }
    FF_VECTOR_CLONES static void fadeLumax3(const uint8_t* in, uint8_t* out, size_t n, int32_t d) {
        fadePixels<Reference::kLuma, 3>(in, out, n, d);
    }
};

}  // namespace

const ff::Kernel kGreyFadingKernel = ff::makeKernel<GreyFading>();

}  // namespace fx
