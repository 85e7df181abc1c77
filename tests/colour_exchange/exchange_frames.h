// Frames and runs shared by the colour-exchange tests.
#pragma once

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "plugin_test.h"

namespace cxtest {

using nymtest::Frame;
using Params = std::vector<std::pair<uint32_t, float>>;
using Pixel = std::array<uint8_t, 3>;  // blue, green, red

inline void setAll(const nymtest::Instance& inst, const Params& params) {
    for (const auto& [i, v] : params) inst.set(i, v);
}

// Runs `pixels` as one row at the given depth (code 3) and answers the colour
// bytes of each output pixel. Alpha bytes of 4-byte input are 0x5A.
inline std::vector<Pixel> runPixels(const char* plugin, const Params& params, const std::vector<Pixel>& pixels,
                                    uint32_t depth) {
    nymtest::Instance inst(plugin, uint32_t(pixels.size()), 1, depth);
    setAll(inst, params);
    Frame in;
    for (const Pixel& p : pixels) {
        in.insert(in.end(), p.begin(), p.end());
        if (inst.bpp() == 4) in.push_back(0x5A);
    }
    const Frame out = inst.process(in);
    std::vector<Pixel> result;
    for (size_t i = 0; i < out.size(); i += inst.bpp()) result.push_back({out[i], out[i + 1], out[i + 2]});
    return result;
}

// A 256 x 1 frame whose pixel i holds the byte i in every colour channel, so
// that with "FX Amount" 1 the output shows each channel's whole mapping.
inline Frame everyLevel(uint32_t bpp) {
    Frame f;
    for (uint32_t i = 0; i < 256; ++i) {
        f.insert(f.end(), 3, uint8_t(i));
        if (bpp == 4) f.push_back(uint8_t(255 - i));
    }
    return f;
}

// What each channel byte 0..2 becomes, level by level.
using Mapping = std::array<std::array<uint8_t, 256>, 3>;

inline Mapping levelMapping(const char* plugin, const Params& params) {
    nymtest::Instance inst(plugin, 256, 1, nymtest::kDepth32);
    setAll(inst, params);
    const Frame out = inst.process(everyLevel(4));
    Mapping m{};
    for (uint32_t i = 0; i < 256; ++i)
        for (uint32_t c = 0; c < 3; ++c) m[c][i] = out[i * 4 + c];
    return m;
}

// The effect works pixel by pixel, so shuffling a frame's pixels and running
// it gives the shuffled result: nothing may depend on where a pixel lies, in
// which row or band, or on its neighbours.
inline void expectPixelwise(const char* plugin, const Params& params, uint32_t depth) {
    const uint32_t w = 29, h = 23;
    nymtest::Instance inst(plugin, w, h, depth);
    setAll(inst, params);
    const uint32_t bpp = inst.bpp();
    const size_t pixels = size_t(w) * h;
    std::vector<size_t> order(pixels);
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    auto shuffled = [&](const Frame& f) {
        Frame s(f.size());
        for (size_t p = 0; p < pixels; ++p)
            std::copy_n(f.begin() + order[p] * bpp, bpp, s.begin() + p * bpp);
        return s;
    };
    const Frame in = host::testFrame(w, h, bpp, 7);
    EXPECT_EQ(inst.process(shuffled(in)), shuffled(inst.process(in)));
}

// At "FX Amount" 1 a 3-byte frame shows the same colours as the 4-byte one.
inline void expectSameAtBothDepths(const char* plugin, const Params& params) {
    const uint32_t w = 37, h = 19;
    nymtest::Instance inst4(plugin, w, h, nymtest::kDepth32);
    nymtest::Instance inst3(plugin, w, h, nymtest::kDepth24);
    setAll(inst4, params);
    setAll(inst3, params);
    const Frame in4 = host::testFrame(w, h, 4, 3);
    EXPECT_EQ(nymtest::withoutAlpha(inst4.process(in4)), inst3.process(nymtest::withoutAlpha(in4)));
}

// One thread or many, and every entry point, give the same bytes.
inline void expectSameEverywhere(const char* plugin, const Params& params, uint32_t depth) {
    // Large enough to be spread over the worker threads.
    const uint32_t w = 403, h = 247;
    const Frame in = host::testFrame(w, h, depth == nymtest::kDepth32 ? 4 : 3, 5);
    nymtest::expectSameWithAnyThreadCount([&] {
        nymtest::Instance inst(plugin, w, h, depth);
        setAll(inst, params);
        return inst.process(in);
    });
    nymtest::Instance inst(plugin, w, h, depth);
    setAll(inst, params);
    const Frame inPlace = inst.process(in);
    EXPECT_EQ(inst.processCopy(in), inPlace);
    EXPECT_EQ(inst.processList(in), inPlace);
}

// Alpha bytes of a 4-byte output: the input's, or 255 everywhere.
inline void expectAlpha(const char* plugin, const Params& params, bool opaque) {
    nymtest::Instance inst(plugin, 256, 1, nymtest::kDepth32);
    setAll(inst, params);
    const Frame in = everyLevel(4);
    const Frame out = inst.process(in);
    for (size_t i = 3; i < out.size(); i += 4) ASSERT_EQ(out[i], opaque ? 255 : in[i]) << "pixel " << i / 4;
}

}  // namespace cxtest
