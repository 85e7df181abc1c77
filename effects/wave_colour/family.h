// The wave-colour family: every member recolours the frame through three
// 256-entry channel tables rebuilt from its parameters each frame. Members
// differ only in how a table entry is made and in what a pixel becomes; a
// variation supplies those two rules and this template does everything else.
//
// A variation V provides:
//   kNumFolds, kFoldScale[kNumFolds]  its frequency parameters and their scales
//   kWaveFold                         which frequency drives the brightness wave, -1 for none
//   struct Table; table(derived, c)   what one channel's table needs, fixed for the whole table
//   entry(table, j)                   entry j of that table
//   pixel(tables, in[3], out)         the three colour bytes a pixel becomes
#pragma once

#include <cstdint>

#include "../../framework/exact_math.h"
#include "../../framework/kernel.h"
#include "../../framework/plug_object.h"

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

struct Tables {
    Derived d;
    uint8_t lut[3][256];  // channel tables
    int16_t wave[256];    // brightness wave, for the variations that have one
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
inline uint32_t brightnessIndex(const uint8_t in[3]) {
    return ((uint32_t(in[0]) + in[1] + in[2]) * 341u) >> 10;
}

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
            int16_t* wave = t.wave;
            for (int32_t j = 0; j < 256; ++j) wave[j] = int16_t(sineLevel(j * F) >> 1);
        }
    }

    static void rows(ff::PlugObject&, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        if (job.bpp == 4) rowsOf<4>(t, job, y0, y1, out);
        else rowsOf<3>(t, job, y0, y1, out);
    }

    template <uint32_t kBpp>
    static void rowsOf(const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* dst) {
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* in = job.src + size_t(y) * job.rowBytes();
            uint8_t* out = dst + size_t(y - y0) * job.rowBytes();
            for (uint32_t x = 0; x < job.width; ++x, in += kBpp, out += kBpp) {
                // Read the whole pixel first: the output may be the input's own buffer.
                const uint8_t px[3] = {in[0], in[1], in[2]};
                if constexpr (kBpp == 4) out[3] = in[3];
                V::pixel(t, px, out);
            }
        }
    }
};

}  // namespace wave
}  // namespace fx
