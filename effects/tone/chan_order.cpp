// Channel reorder: one of six channel orders, cross-faded with the next one,
// blended back toward the input.
#include "chan_order.h"

#include "../../framework/plug_object.h"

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
        if (job.bpp == 4) rowsOf<4>(t, job, y0, y1, out);
        else rowsOf<3>(t, job, y0, y1, out);
    }

    template <uint32_t S>
    static void rowsOf(const Tables& tables, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        // A local copy: byte stores to the frame could alias the caller's tables
        // and would force every weight to be reloaded per pixel.
        const Tables t = tables;
        const size_t n = size_t(y1 - y0) * job.width;
        const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
        for (size_t i = 0; i < n; ++i, in += S, out += S) {
            const int32_t b0 = in[0], b1 = in[1], b2 = in[2];
            const int32_t b[3] = {b0, b1, b2};
            uint8_t result[S];
            for (int c = 0; c < 3; ++c) {
                const int32_t m = (t.weight[c][0] * b0 + t.weight[c][1] * b1 + t.weight[c][2] * b2) >> 8;
                result[c] = uint8_t(b[c] + (((m - b[c]) * t.k) >> 8));
            }
            if (S == 4) result[S - 1] = in[S - 1];
            for (uint32_t c = 0; c < S; ++c) out[c] = result[c];
        }
    }
};

}  // namespace

const ff::Kernel kChanOrderKernel = ff::makeKernel<ChanOrder>();

}  // namespace fx
