// Shared helpers of the area-shading tests: parameter indices, frames whose
// pixels have chosen lumas, and settings that make the brightness
// accumulator and the contrast curve readable in the output.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plugin_test.h"

namespace areatest {

using nymtest::Frame;
using nymtest::Instance;
using nymtest::kDepth24;
using nymtest::kDepth32;

constexpr const char* kPlugin = "NymAreaShader1";

enum Param : uint32_t {
    kLimit,
    kAreaRed,
    kAreaGreen,
    kAreaBlue,
    kAreaAlpha,
    kBorderRed,
    kBorderGreen,
    kBorderBlue,
    kBorderAlpha,
    kBorderFade,
    kContrast,
    kInvert,
    kInvertLimit,
    kCutBrightness,
    kCutRange,
    kBkgrRed,
    kBkgrGreen,
    kBkgrBlue,
    kBkgrAlpha,
    kBkgrInput,
    kBkgrColorize,
    kFeedback,
    kAlphaMode,
    kFxAmount,
};

using Pixel = std::array<uint8_t, 3>;  // b, g, r

// A parameter value whose byte value (value x 255, truncated) is exactly b.
inline float byteParam(int b) { return b >= 255 ? 1.0f : (float(b) + 0.5f) / 255.0f; }

// BT.601 luma, weights in 1/16384 units, each term truncated.
inline int luma(const Pixel& p) { return ((p[2] * 4899) >> 14) + ((p[1] * 9617) >> 14) + ((p[0] * 1869) >> 14); }

// One pixel for every luma 0..254 (grey levels with blue nudged).
inline const std::array<Pixel, 255>& pixelOfLuma() {
    static const std::array<Pixel, 255> table = [] {
        std::array<Pixel, 255> t{};
        std::array<bool, 255> found{};
        for (int grey = 0; grey < 256; ++grey)
            for (int b = 0; b < 256; ++b) {
                const Pixel p{uint8_t(b), uint8_t(grey), uint8_t(grey)};
                const int y = luma(p);
                if (!found[y]) found[y] = true, t[y] = p;
            }
        for (bool f : found)
            if (!f) ADD_FAILURE() << "a luma has no pixel";
        return t;
    }();
    return table;
}

// A frame of pixels with the given lumas, alpha bytes varied.
inline Frame lumaFrame(const std::vector<int>& lumas, uint32_t bpp) {
    Frame f;
    for (size_t i = 0; i < lumas.size(); ++i) {
        const Pixel& p = pixelOfLuma().at(size_t(lumas[i]));
        f.insert(f.end(), p.begin(), p.end());
        if (bpp == 4) f.push_back(uint8_t(17 + 37 * i));
    }
    return f;
}

inline Frame pixelFrame(const std::vector<Pixel>& pixels, uint32_t bpp) {
    Frame f;
    for (size_t i = 0; i < pixels.size(); ++i) {
        f.insert(f.end(), pixels[i].begin(), pixels[i].end());
        if (bpp == 4) f.push_back(uint8_t(200 - 11 * i));
    }
    return f;
}

// Colour bytes of pixel i.
inline Pixel colourOf(const Frame& f, size_t i, uint32_t bpp) { return {f[i * bpp], f[i * bpp + 1], f[i * bpp + 2]}; }

// Loads the accumulator with the given lumas ("Feedback" 1 takes each
// frame's luma as it is), then freezes it ("Feedback" 0) and runs `input`:
// its result is shaded from exactly those accumulator values.
inline Frame shadeWithAccumulator(const Instance& inst, const std::vector<int>& lumas, const Frame& input) {
    inst.set(kFeedback, 1.0f);
    inst.process(lumaFrame(lumas, inst.bpp()));
    inst.set(kFeedback, 0.0f);
    return inst.process(input);
}

// Every pixel an area pixel kept at its own brightness, painted with area
// blue 255, and the effect frame as output: the blue byte of a pixel is
// (255 x v) >> 8 for its accumulator value v.
inline void showAccumulator(const Instance& inst) {
    inst.set({{kLimit, 0.0f}, {kCutBrightness, 0.0f}, {kCutRange, 1.0f}, {kAreaBlue, 1.0f}, {kFxAmount, 1.0f}});
}
inline int seenAs(int v) { return (255 * v) >> 8; }

}  // namespace areatest
