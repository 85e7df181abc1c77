// Fade to grey: every colour byte moves toward a grey reference taken from
// its own pixel (byte 0, the mean of the three, or the luma).
#include "grey_fading.h"

#include "../../framework/plug_object.h"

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
    // buffer: each pixel is read whole before it is written.
    template <Reference R, uint32_t S>
    static void fadePixels(const ff::PlugObject& obj, int32_t d, const ff::FrameJob& job, uint32_t y0, uint32_t y1,
                           uint8_t* dst) {
        const uint8_t* thirds = obj.fThirdsTable8;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + size_t(y) * job.rowBytes();
            uint8_t* out = dst + size_t(y - y0) * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += S, out += S) {
                const int32_t c0 = in[0], c1 = in[1], c2 = in[2];
                int32_t r;
                if (R == Reference::kByte0) r = c0;
                else if (R == Reference::kMean) r = thirds[c0 + c1 + c2];
                else r = ff::lumaOf(c0, c1, c2);
                // Floor of (r - c) * d / 256: always between c and r, so no clamp.
                out[0] = uint8_t(c0 + (((r - c0) * d) >> 8));
                out[1] = uint8_t(c1 + (((r - c1) * d) >> 8));
                out[2] = uint8_t(c2 + (((r - c2) * d) >> 8));
                if (S == 4) out[3] = in[3];
            }
        }
    }

    template <Reference R>
    static void fadeRows(const ff::PlugObject& obj, int32_t d, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        if (job.bpp == 4) fadePixels<R, 4>(obj, d, job, y0, y1, out);
        else fadePixels<R, 3>(obj, d, job, y0, y1, out);
    }

    static void rows(ff::PlugObject& obj, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        switch (t.reference) {
            case Reference::kByte0: fadeRows<Reference::kByte0>(obj, t.fade, job, y0, y1, out); break;
            case Reference::kMean: fadeRows<Reference::kMean>(obj, t.fade, job, y0, y1, out); break;
            case Reference::kLuma: fadeRows<Reference::kLuma>(obj, t.fade, job, y0, y1, out); break;
        }
    }
};

}  // namespace

const ff::Kernel kGreyFadingKernel = ff::makeKernel<GreyFading>();

}  // namespace fx
