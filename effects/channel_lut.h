// ChannelLut: a 256-entry table per colour byte, rebuilt every frame and
// applied byte by byte. Most kernels of every family end in this stage.
#pragma once

#include <cstdint>
#include <cstring>

#include "../framework/kernel.h"

namespace fx {

using ChannelLut = uint8_t[256];

namespace detail {

template <uint32_t S>
inline void applyChannelLutRows(const uint8_t* blue, const uint8_t* green, const uint8_t* red,
                                const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
    const size_t n = size_t(y1 - y0) * job.width;
    const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
    for (size_t i = 0; i < n; ++i, in += S, out += S) {
        if constexpr (S == 4) {
            // Whole pixels in and out: one load, one store, alpha carried along.
            uint32_t px;
            std::memcpy(&px, in, 4);
            const uint32_t result = uint32_t(blue[px & 0xFF]) | uint32_t(green[(px >> 8) & 0xFF]) << 8 |
                                    uint32_t(red[(px >> 16) & 0xFF]) << 16 | (px & 0xFF000000u);
            std::memcpy(out, &result, 4);
        } else {
            const uint8_t b = in[0], g = in[1], r = in[2];
            out[0] = blue[b];
            out[1] = green[g];
            out[2] = red[r];
        }
    }
}

}  // namespace detail

// Colour byte k of every pixel of rows y0..y1-1 becomes table k of its input
// byte k (blue, green, red), written from `out` on (row y0); a 4-byte pixel
// keeps its alpha byte. Reads each pixel whole before writing it, so the
// output may be the input's buffer.
inline void applyChannelLuts(const uint8_t* blue, const uint8_t* green, const uint8_t* red,
                             const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
    if (job.bpp == 4) detail::applyChannelLutRows<4>(blue, green, red, job, y0, y1, out);
    else if (job.bpp == 3) detail::applyChannelLutRows<3>(blue, green, red, job, y0, y1, out);
}

}  // namespace fx
