// ChannelLut: a 256-entry table per colour byte, part of a kernel's tables
// (built again only when a parameter changes) and applied to every pixel.
// Most kernels of every family end in this stage.
#pragma once

#include <cstdint>

#include "../../framework/kernel.h"

namespace fx {

using ChannelLut = uint8_t[256];

// Colour byte k of every pixel of rows y0..y1-1 becomes table k of its input
// byte k (blue, green, red), written from `out` on (row y0); a 4-byte pixel
// keeps its alpha byte. Reads each pixel before writing it, so the output may
// be the input's buffer.
void applyChannelLuts(const uint8_t* blue, const uint8_t* green, const uint8_t* red, const ff::FrameJob& job,
                      uint32_t y0, uint32_t y1, uint8_t* out);

// The same, but every colour byte k looks up its table with the pixel's
// byte 0 (blue).
void applyChannelLutsToBlue(const uint8_t* blue, const uint8_t* green, const uint8_t* red, const ff::FrameJob& job,
                            uint32_t y0, uint32_t y1, uint8_t* out);

}  // namespace fx
