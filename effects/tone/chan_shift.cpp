// Channel offset: red, green and blue each read from their own offset
// position, running linearly through the whole frame and wrapping at its end.
#include "chan_shift.h"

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

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        const uint64_t total = uint64_t(job.width) * job.height;
        const uint32_t s = job.bpp;
        for (int c = 0; c < 3; ++c) {
            // Source pixel of the band's first pixel; it then runs on linearly and wraps once.
            uint64_t from = (uint64_t(y0) * job.width + t.start[c]) % total;
            uint8_t* q = out + c;
            const uint64_t count = uint64_t(y1 - y0) * job.width;
            for (uint64_t k = 0; k < count; ++k, q += s) {
                *q = job.src[from * s + c];
                if (++from == total) from = 0;
            }
        }
        if (s == 4) {
            const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
            const size_t count = size_t(y1 - y0) * job.width;
            for (size_t k = 0; k < count; ++k) out[4 * k + 3] = in[4 * k + 3];
        }
    }
};

}  // namespace

const ff::Kernel kChanShiftKernel = ff::makeKernel<ChanShift>();

}  // namespace fx
