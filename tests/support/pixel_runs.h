// Frames that reach every lane and tail of a kernel's vector paths: odd
// widths, both pixel sizes, in place (code 3) and from input to output
// (code 14), each checked pixel by pixel against a plain reference.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plugin_test.h"

namespace nymtest {

// What a pixel's colour bytes become.
using PixelRule = std::function<std::array<int, 3>(int b, int g, int r)>;

inline Frame noiseFrame(size_t bytes, uint32_t seed) {
    Frame f(bytes);
    for (auto& v : f) {
        seed = seed * 1664525u + 1013904223u;
        v = uint8_t(seed >> 24);
    }
    return f;
}

// Runs `plugin` (parameters set, the rest at their defaults) over noise
// frames of every awkward width and checks each pixel against `rule`; byte 3
// of 4-byte pixels must be the input's alpha where `checkAlpha`.
inline void expectRule(const std::string& plugin, std::initializer_list<std::pair<uint32_t, float>> params,
                       const std::function<PixelRule(uint32_t bpp)>& ruleFor, bool checkAlpha = true) {
    const uint32_t widths[] = {1, 3, 7, 15, 17, 33, 1921};
    for (uint32_t depth : {kDepth24, kDepth32}) {
        const uint32_t bpp = depth == kDepth32 ? 4 : 3;
        const PixelRule rule = ruleFor(bpp);
        for (uint32_t w : widths) {
            const uint32_t h = 3;
            Instance inst(plugin, w, h, depth);
            inst.set(params);
            const Frame in = noiseFrame(size_t(w) * h * bpp, w * 7 + bpp);
            const Frame outs[2] = {inst.process(in), inst.processCopy(in)};
            for (int code = 0; code < 2; ++code) {
                const Frame& out = outs[code];
                size_t bad = 0;
                for (size_t i = 0; i < size_t(w) * h && bad < 5; ++i) {
                    const uint8_t* p = &in[i * bpp];
                    const uint8_t* q = &out[i * bpp];
                    const auto want = rule(p[0], p[1], p[2]);
                    bool ok = q[0] == want[0] && q[1] == want[1] && q[2] == want[2];
                    if (bpp == 4 && checkAlpha) ok = ok && q[3] == p[3];
                    if (!ok) {
                        ++bad;
                        ADD_FAILURE() << plugin << " width " << w << " bpp " << bpp << (code ? " code 14" : " code 3")
                                      << " pixel " << i << ": in " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                                      << " got " << int(q[0]) << "," << int(q[1]) << "," << int(q[2]) << " want "
                                      << want[0] << "," << want[1] << "," << want[2];
                    }
                }
            }
        }
    }
}

// The three channel tables of a plug-in whose colour byte c depends on the
// pixel's byte `key` alone (c itself where key < 0): read off a 4-byte frame
// whose pixel v holds v in every colour byte.
inline std::array<std::array<int, 256>, 3> probeTables(const std::string& plugin,
                                                       std::initializer_list<std::pair<uint32_t, float>> params) {
    Instance inst(plugin, 16, 16, kDepth32);
    inst.set(params);
    Frame f(256 * 4);
    for (int v = 0; v < 256; ++v) f[4 * v] = f[4 * v + 1] = f[4 * v + 2] = f[4 * v + 3] = uint8_t(v);
    const Frame out = inst.process(f);
    std::array<std::array<int, 256>, 3> t{};
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 3; ++c) t[c][v] = out[4 * v + c];
    return t;
}

}  // namespace nymtest
