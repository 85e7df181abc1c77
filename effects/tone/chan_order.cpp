// Channel reorder: one of six channel orders, cross-faded with the next one,
// blended back toward the input.
#include "chan_order.h"

#include "../../framework/platform.h"
#include "../../framework/plug_object.h"
#include "../pixels/chunks.h"
#include "../pixels/lanes16.h"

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
        if (job.bpp != 3 && job.bpp != 4) return;
        size_t done = 0;
#if FX_HAVE_AVX2
        if (hasAvx2()) done = job.bpp == 4 ? reorderAvx2<4>(t, in, out, n) : reorderAvx2<3>(t, in, out, n);
#endif
        in += done * job.bpp;
        out += done * job.bpp;
        if (job.bpp == 4) reorder4(t, in, out, n - done);
        else reorder3(t, in, out, n - done);
    }

#if FX_HAVE_AVX2
    // Each output lane's weighted sum stays below 65536 (the weights add up
    // to 256), so it is exact in unsigned 16-bit lanes; the fourth lane has
    // no weights and no strength, so it keeps its byte.
    struct OrderLanes {
        __m256i w[3];  // weight of input lane 0, 1, 2 in each output lane
        __m256i k16;   // 16 k

        FX_TARGET_AVX2 FX_INLINE __m256i operator()(__m256i x) const {
            __m256i s = _mm256_mullo_epi16(laneOfGroup(x, 0), w[0]);
            s = _mm256_add_epi16(s, _mm256_mullo_epi16(laneOfGroup(x, 1), w[1]));
            s = _mm256_add_epi16(s, _mm256_mullo_epi16(laneOfGroup(x, 2), w[2]));
            const __m256i v = _mm256_srli_epi16(s, 8);
            return _mm256_add_epi16(x, mulFloor256(_mm256_slli_epi16(_mm256_sub_epi16(v, x), 4), k16));
        }
    };

    template <uint32_t P>
    FX_TARGET_AVX2 static size_t reorderAvx2(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        OrderLanes op;
        for (int i = 0; i < 3; ++i) {
            const int16_t w[4] = {int16_t(t.weight[0][i]), int16_t(t.weight[1][i]), int16_t(t.weight[2][i]), 0};
            op.w[i] = groups16(w);
        }
        const int16_t k16[4] = {int16_t(t.k * 16), int16_t(t.k * 16), int16_t(t.k * 16), 0};
        op.k16 = groups16(k16);
        return runLanes16<P>(in, out, n, op);
    }
#endif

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
