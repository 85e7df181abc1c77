// The wave-colour family: every member recolours the frame through three
// 256-entry channel tables built from its parameters, and built again only
// when one of them changes. Members differ only in how a table entry is made
// and in what a pixel becomes; a variation supplies those two rules and this
// template does everything else.
//
// A variation V provides:
//   kNumFolds, kFoldScale[kNumFolds]  its frequency parameters and their scales
//   kWaveFold                         which frequency drives the brightness wave, -1 for none
//   struct Table; table(derived, c)   what one channel's table needs, fixed for the whole table
//   entry(table, j)                   entry j of that table
//   kPixel                            what a pixel becomes (PixelRule)
#pragma once

#include <cstdint>
#include <cstring>

#include "../../framework/exact_math.h"
#include "../../framework/kernel.h"
#include "../../framework/plug_object.h"
#include "../pixels/channel_lut.h"

namespace fx {
namespace wave {

constexpr double kPi = 3.141592653589793;

// Colour bytes of a pixel; every per-channel array here is indexed by byte.
enum Byte { kBlue = 0, kGreen = 1, kRed = 2 };

// What a frame's parameters come to before any table is built.
struct Derived {
    float e;           // blend scale, a whole number 0..256
    int32_t start[3];  // start offsets from the first colour triple, 0..255
    float second[3];   // the second colour triple as set
    int32_t k[3];      // the second triple scaled by the blend, 0..3072 (variation 5 reads `second`)
    float folds[3];    // the frequency parameters as set
    double F[3];       // their wave frequencies
};

// What a pixel's colour bytes become, for colour byte c:
enum class PixelRule {
    kOwnByte,     // lut[c][byte c]
    kBlueTwice,   // lut[c][lut[c][byte 0]]
    kShifted,     // lut[c][(byte c >> 1) + k[c] + byte c * wave[brightness] / 256], wrapping
    kBrightness,  // lut[c][wave[brightness]]
};

struct Tables {
    Derived d;
    uint8_t lut[3][256];  // channel tables
    int16_t wave[256];    // brightness wave, for the variations that have one
    // What the pixel stage reads, derived from the tables above.
    uint8_t twice[3][256];      // kBlueTwice: lut[c][lut[c][v]]
    uint8_t waveBySum[768];     // kShifted: the wave at the brightness of each byte sum
    uint8_t waveByte[256];      // kShifted: the wave by brightness index, as bytes
    uint32_t colourBySum[768];  // kBrightness: the three colour bytes of each byte sum
};

// Alpha members put an alpha partner after each colour triple, so everything
// past the first triple moves.
template <bool kAlpha>
struct Layout {
    static constexpr uint32_t kBlend = 0;
    static constexpr uint32_t kFirst = 1;  // "Red", "Green", "Blue"
    static constexpr uint32_t kSecond = kAlpha ? 5 : 4;
    static constexpr uint32_t kFolds = kAlpha ? 9 : 7;
};

// Every sine of the family: double precision, correctly rounded, so every
// platform builds the same tables.
inline double sine(double x) { return ff::exactSin(x); }

// trunc(sin(angle / 255) * 128 + 128): a sine lifted into 0..256.
inline int32_t sineLevel(double angle) { return int32_t(sine(angle / 255.0) * 128.0 + 128.0); }

// Sum of a pixel's colour bytes scaled to 0..254 (341/1024 is just under a third).
inline uint32_t brightnessIndex(uint32_t sum) { return (sum * 341u) >> 10; }

// kShifted pixels of a run where the processor has a fast path; answers how
// many it did (from the first on), 0 elsewhere.
size_t shiftedPixelsFast(const Tables& t, const uint8_t* in, uint8_t* out, size_t n, uint32_t bpp);

template <class V, bool kAlpha>
struct WaveColour {
    static constexpr bool kRowLocal = true;
    using Tables = wave::Tables;

    static void prepare(const ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        using L = Layout<kAlpha>;
        Derived& d = t.d;
        d.e = float(ff::scaled(obj.param(L::kBlend), 256.0f));
        for (int c = kBlue; c <= kRed; ++c) {
            // The triples run red, green, blue: the reverse of the byte order.
            const float p = obj.param(L::kFirst + 2 - c);
            const float q = obj.param(L::kSecond + 2 - c);
            d.start[c] = ff::scaled(p * 255.0f, d.e) >> 8;
            d.second[c] = q;
            d.k[c] = ff::scaled(q * 12.0f, d.e);
        }
        for (int f = 0; f < V::kNumFolds; ++f) {
            d.folds[f] = obj.param(L::kFolds + f);
            d.F[f] = double(d.folds[f] * V::kFoldScale[f]) * kPi;
        }
        // Blue, green, red, each table complete before the next starts.
        for (int c = kBlue; c <= kRed; ++c) {
            const typename V::Table rule = V::table(d, c);
            uint8_t* lut = t.lut[c];
            for (int32_t j = 0; j < 256; ++j) lut[j] = V::entry(rule, j);
        }
        if constexpr (V::kWaveFold >= 0) {
            const double F = d.F[V::kWaveFold];
            for (int32_t j = 0; j < 256; ++j) t.wave[j] = int16_t(sineLevel(j * F) >> 1);
        }
        if constexpr (V::kPixel == PixelRule::kBlueTwice) {
            for (int c = 0; c < 3; ++c)
                for (int32_t v = 0; v < 256; ++v) t.twice[c][v] = t.lut[c][t.lut[c][v]];
        } else if constexpr (V::kPixel == PixelRule::kShifted) {
            for (uint32_t sum = 0; sum < 768; ++sum) t.waveBySum[sum] = uint8_t(t.wave[brightnessIndex(sum)]);
            for (int32_t j = 0; j < 256; ++j) t.waveByte[j] = uint8_t(t.wave[j]);
        } else if constexpr (V::kPixel == PixelRule::kBrightness) {
            for (uint32_t sum = 0; sum < 768; ++sum) {
                const int32_t level = t.wave[brightnessIndex(sum)];  // 0..128
                t.colourBySum[sum] = uint32_t(t.lut[kBlue][level]) | uint32_t(t.lut[kGreen][level]) << 8 |
                                     uint32_t(t.lut[kRed][level]) << 16;
            }
        }
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        if constexpr (V::kPixel == PixelRule::kOwnByte) {
            applyChannelLuts(t.lut[kBlue], t.lut[kGreen], t.lut[kRed], job, y0, y1, out);
        } else if constexpr (V::kPixel == PixelRule::kBlueTwice) {
            applyChannelLutsToBlue(t.twice[kBlue], t.twice[kGreen], t.twice[kRed], job, y0, y1, out);
        } else {
            // Rows are packed in both buffers, so a band is one run of pixels.
            const size_t n = size_t(y1 - y0) * job.width;
            const uint8_t* in = job.src + size_t(y0) * job.rowBytes();
            if (job.bpp == 4) pixelsOf<4>(t, in, out, n);
            else if (job.bpp == 3) pixelsOf<3>(t, in, out, n);
        }
    }

    // Each pixel is read whole before it is written: the output may be the
    // input's own buffer.
    template <uint32_t S>
    static void pixelsOf(const Tables& t, const uint8_t* in, uint8_t* out, size_t n) {
        if constexpr (V::kPixel == PixelRule::kShifted) {
            const size_t done = shiftedPixelsFast(t, in, out, n, S);
            in += done * S;
            out += done * S;
            n -= done;
            const uint8_t* __restrict wave = t.waveBySum;
            const uint8_t* __restrict lut0 = t.lut[0];
            const uint8_t* __restrict lut1 = t.lut[1];
            const uint8_t* __restrict lut2 = t.lut[2];
            // uint8 wraps, so only the low byte of each offset counts.
            const uint32_t k0 = uint32_t(t.d.k[0]), k1 = uint32_t(t.d.k[1]), k2 = uint32_t(t.d.k[2]);
            for (size_t i = 0; i < n; ++i, in += S, out += S) {
                const uint32_t b0 = in[0], b1 = in[1], b2 = in[2];
                const uint32_t g = wave[b0 + b1 + b2];
                const uint8_t r0 = lut0[uint8_t((b0 >> 1) + k0 + ((b0 * g) >> 8))];
                const uint8_t r1 = lut1[uint8_t((b1 >> 1) + k1 + ((b1 * g) >> 8))];
                const uint8_t r2 = lut2[uint8_t((b2 >> 1) + k2 + ((b2 * g) >> 8))];
                out[0] = r0;
                out[1] = r1;
                out[2] = r2;
                if constexpr (S == 4) out[3] = in[3];
            }
        } else {
            const uint32_t* __restrict colour = t.colourBySum;
            for (size_t i = 0; i < n; ++i, in += S, out += S) {
                if constexpr (S == 4) {
                    uint32_t px;
                    std::memcpy(&px, in, 4);
                    const uint32_t sum = (px & 0xFF) + ((px >> 8) & 0xFF) + ((px >> 16) & 0xFF);
                    const uint32_t result = colour[sum] | (px & 0xFF000000u);
                    std::memcpy(out, &result, 4);
                } else {
                    const uint32_t c = colour[uint32_t(in[0]) + in[1] + in[2]];
                    out[0] = uint8_t(c);
                    out[1] = uint8_t(c >> 8);
                    out[2] = uint8_t(c >> 16);
                }
            }
        }
    }
};

}  // namespace wave
}  // namespace fx
