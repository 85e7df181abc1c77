// Channel offset: red, green and blue each read from their own offset
// position, running linearly through the whole frame and wrapping at its end.
#include "chan_shift.h"

#include <algorithm>
#include <cstring>

#include "../../framework/platform.h"
#include "../../framework/plug_object.h"

namespace fx {
namespace {

enum Param { kRedX, kRedY, kGreenX, kGreenY, kBlueX, kBlueY, kBlend };

struct ChanShift {
    // A row reads the input anywhere in the frame.
    static constexpr bool kRowLocal = false;

    struct Tables {
        uint64_t start[3];  // per colour byte 0..2: the pixel offset into the frame, 0..W*H-1
    };

    static uint64_t start(float px, float py, uint32_t w, uint32_t h) {
        int64_t dx = int64_t(float(0.5f - px) * float(w));
        int64_t dy = int64_t(float(0.5f - py) * float(h));
        if (dx < 0) dx += w;
        if (dy < 0) dy += h;
        return uint64_t(dx) + uint64_t(w) * uint64_t(dy);
    }

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob& job, Tables& t) {
        const uint32_t w = job.width, h = job.height;
        t.start[0] = start(obj.param(kBlueX), obj.param(kBlueY), w, h);
        t.start[1] = start(obj.param(kGreenX), obj.param(kGreenY), w, h);
        t.start[2] = start(obj.param(kRedX), obj.param(kRedY), w, h);
    }

    // Each colour byte of the band reads a linear run of source pixels that
    // wraps once at the frame's end: the band is cut where a run wraps (at
    // most four pieces), and inside a piece every output pixel takes its
    // bytes from three source pixels at fixed distances.
    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        const uint64_t total = uint64_t(job.width) * job.height;
        const uint64_t first = uint64_t(y0) * job.width, count = uint64_t(y1 - y0) * job.width;
        uint64_t from[3], cuts[5] = {0, count, count, count, count};
        for (int c = 0; c < 3; ++c) {
            from[c] = (first + t.start[c]) % total;
            const uint64_t untilWrap = total - from[c];
            if (untilWrap < count) cuts[c + 1] = untilWrap;
        }
        std::sort(cuts, cuts + 5);
        const uint8_t* alpha = job.src + size_t(first) * job.bpp;
        for (int piece = 0; piece < 4; ++piece) {
            const uint64_t a = cuts[piece], b = cuts[piece + 1];
            if (a == b) continue;
            const uint8_t* src[3];
            for (int c = 0; c < 3; ++c) src[c] = job.src + size_t((from[c] + a) % total) * job.bpp;
            uint8_t* q = out + size_t(a) * job.bpp;
            if (job.bpp == 4) copyRuns4(src[0], src[1], src[2], alpha + size_t(a) * 4, q, size_t(b - a));
            else if (job.bpp == 3) copyRuns3(src[0], src[1], src[2], q, size_t(b - a));
        }
    }

    // The output is never the input here (the framework keeps a kernel that
    // reads other rows off the input's buffer).
    FF_VECTOR_CLONES static void copyRuns4(const uint8_t* __restrict blue, const uint8_t* __restrict green,
                                           const uint8_t* __restrict red, const uint8_t* __restrict alpha,
                                           uint8_t* __restrict q, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            uint32_t wb, wg, wr, wa;
            std::memcpy(&wb, blue + 4 * k, 4);
            std::memcpy(&wg, green + 4 * k, 4);
            std::memcpy(&wr, red + 4 * k, 4);
            std::memcpy(&wa, alpha + 4 * k, 4);
            // Byte order in memory is blue, green, red, alpha.
            const uint32_t px = (wb & 0x000000FFu) | (wg & 0x0000FF00u) | (wr & 0x00FF0000u) | (wa & 0xFF000000u);
            std::memcpy(q + 4 * k, &px, 4);
        }
    }
    static void copyRuns3(const uint8_t* __restrict blue, const uint8_t* __restrict green,
                          const uint8_t* __restrict red, uint8_t* __restrict q, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            q[3 * k] = blue[3 * k];
            q[3 * k + 1] = green[3 * k + 1];
            q[3 * k + 2] = red[3 * k + 2];
        }
    }
};

}  // namespace

const ff::Kernel kChanShiftKernel = ff::makeKernel<ChanShift>();

}  // namespace fx
