// Channel reorder: one of six channel orders, cross-faded with the next one,
// blended back toward the input.
#include "chan_order.h"

#include "../../framework/platform.h"
#include "../../framework/plug_object.h"
#include "../pixels/chunks.h"

namespace fx {
namespace {

enum Param { kOrder, kOrderBlend, kBlend };
enum Channel { kBlue = 0, kGreen = 1, kRed = 2 };

// For each order: the input channel that output red, green and blue take.
constexpr Channel kOrders[6][3] = {
    {kRed, kGreen, kBlue}, {kRed, kBlue, kGreen}, {kGreen, kBlue, kRed},
    {kBlue, kGreen, kRed}, {kGreen, kRed, kBlue}, {kBlue, kRed, kGreen},
};

struct ChanOrder {
    static constexpr bool kRowLocal = true;

    struct Tables {
        int32_t weight[3][3];  // [output byte][input byte], adding up to 256 per output
        int32_t k;             // strength of the whole effect, 0..256
    };

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        // The products of the exact float values, truncated.
        int32_t v = int32_t(double(obj.param(kOrder)) * 5.0);
        const int32_t w = int32_t(double(obj.param(kOrderBlend)) * 256.0);
        t.k = int32_t(double(obj.param(kBlend)) * 256.0);
        if (v < 0 || v > 5) v = 0;
        const int32_t n = v == 5 ? 0 : v + 1;
        const Channel outputs[3] = {kRed, kGreen, kBlue};
        for (int x = 0; x < 3; ++x) {
            int32_t* row = t.weight[outputs[x]];
            row[0] = row[1] = row[2] = 0;
            row[kOrders[v][x]] += 256 - w;
            row[kOrders[n][x]] += w;
        }
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        // Rows are packed in both buffers, so a band is one run of pixels.
        const size_t n = size_t(y1 - y0) * job.width;
        const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
        if (job.bpp == 4) reorder4(t, in, out, n);
        else if (job.bpp == 3) reorder3(t, in, out, n);
    }

    FF_VECTOR_CLONES static void reorder4(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        reorderPixels<4>(t, in, out, n);
    }
    FF_VECTOR_CLONES static void reorder3(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        reorderPixels<3>(t, in, out, n);
    }

    // The output may be the input's own buffer: each chunk is read before it
    // is written.
    template <uint32_t S>
    FX_INLINE static void reorderPixels(const Tables& tables, const uint8_t* in, uint8_t* out, size_t n) {
        // Weights by value: the frame's byte stores could otherwise alias them.
        const Tables t = tables;
        mapPixels<S>(in, out, n, [&t](int32_t b0, int32_t b1, int32_t b2, int32_t* q) {
            const int32_t b[3] = {b0, b1, b2};
            for (int c = 0; c < 3; ++c) {
                const int32_t v = (t.weight[c][0] * b0 + t.weight[c][1] * b1 + t.weight[c][2] * b2) >> 8;
                q[c] = b[c] + (((v - b[c]) * t.k) >> 8);
            }
        });
    }
};

}  // namespace

const ff::Kernel kChanOrderKernel = ff::makeKernel<ChanOrder>();

}  // namespace fx
