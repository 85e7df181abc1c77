// Hue tint: each pixel's mean grey, tinted by a colour, blended back toward
// the pixel.
#include "hue_washer.h"

#include "../../framework/plug_object.h"

namespace fx {
namespace {

enum Param { kRed, kGreen, kBlue, kBlend };

struct HueWasher {
    static constexpr bool kRowLocal = true;

    struct Tables {
        int32_t blue[256];  // entry m: floor(m * level / 256) for the colour's tint level
        int32_t green[256];
        int32_t red[256];
        int32_t blend;  // how much of the input pixel comes back, 0..255
    };

    static void build(int32_t* table, int32_t level) {
        for (int32_t i = 0; i < 256; ++i) table[i] = (i * level * 256) >> 16;
    }

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        build(t.red, ff::scaled(obj.param(kRed), 255.0f));
        build(t.green, ff::scaled(obj.param(kGreen), 255.0f));
        build(t.blue, ff::scaled(obj.param(kBlue), 255.0f));
        t.blend = ff::scaled(obj.param(kBlend), 255.0f);
    }

    // The result goes straight to the output, which may be the input's own
    // buffer: each pixel is read whole before it is written.
    template <uint32_t S>
    static void tintRows(const ff::PlugObject& obj, const Tables& t, const ff::FrameJob& job, uint32_t y0,
                         uint32_t y1, uint8_t* dst) {
        const int32_t* thirds = obj.fThirdsTable32;
        const int32_t b = t.blend;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + size_t(y) * job.rowBytes();
            uint8_t* out = dst + size_t(y - y0) * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += S, out += S) {
                const int32_t c0 = in[0], c1 = in[1], c2 = in[2];
                const int32_t m = thirds[c0 + c1 + c2];
                const int32_t t0 = t.blue[m], t1 = t.green[m], t2 = t.red[m];
                // Floor division by 256: the blend lands between the tint and the input.
                out[0] = uint8_t(t0 + ((b * (c0 - t0)) >> 8));
                out[1] = uint8_t(t1 + ((b * (c1 - t1)) >> 8));
                out[2] = uint8_t(t2 + ((b * (c2 - t2)) >> 8));
                if (S == 4) out[3] = in[3];
            }
        }
    }

    static void rows(ff::PlugObject& obj, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        if (job.bpp == 4) tintRows<4>(obj, t, job, y0, y1, out);
        else tintRows<3>(obj, t, job, y0, y1, out);
    }
};

}  // namespace

const ff::Kernel kHueWasherKernel = ff::makeKernel<HueWasher>();

}  // namespace fx
