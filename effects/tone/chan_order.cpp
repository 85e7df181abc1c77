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

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1) {
        const uint32_t s = job.bpp;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + y * job.rowBytes();
            uint8_t* out = job.out + y * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += s, out += s) {
                const int32_t b[3] = {in[0], in[1], in[2]};
                const uint8_t alpha = s == 4 ? in[3] : 0;
                for (int c = 0; c < 3; ++c) {
                    const int32_t m = (t.weight[c][0] * b[0] + t.weight[c][1] * b[1] + t.weight[c][2] * b[2]) >> 8;
                    out[c] = uint8_t(b[c] + (((m - b[c]) * t.k) >> 8));
                }
                if (s == 4) out[3] = alpha;
            }
        }
    }
};

}  // namespace

const ff::Kernel kChanOrderKernel = ff::makeKernel<ChanOrder>();

}  // namespace fx
