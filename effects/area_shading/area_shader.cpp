// Area shading: every pixel's brightness is smoothed over frames, and the
// picture is sliced against a brightness limit into one-colour areas, the
// borders between them and a tinted background.
#include "area_shader.h"

#include "../../framework/exact_math.h"
#include "../../framework/plug_object.h"

namespace fx {
namespace {

enum Param {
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

inline int32_t byteValue(float value) { return ff::scaled(value, 255.0f); }

struct AreaShader {
    // A row reads only its own input row and its own accumulator row.
    static constexpr bool kRowLocal = true;
    // The accumulator carries every pixel's brightness to the next frame.
    static constexpr bool kKeepsState = true;

    // The frame's constants; colours are indexed by colour byte (0 blue, 1 green, 2 red).
    struct Tables {
        int32_t feedback;  // K: weight of the current frame in the accumulator, 0..256
        int32_t limit;     // L
        int32_t cutLow, cutHigh;
        int32_t area[3];
        int32_t border[3];  // the border colour after fading toward the area colour
        int32_t bkgr[3];
        int32_t bkgrWeight;
        int32_t colorize;
    };

    // The contrast curve: a tangent-shaped step around 128 whose steepness
    // follows "Contrast". Rebuilt every frame before any row reads it.
    static void buildContrastCurve(const ff::PlugObject& obj, int16_t* curve) {
        const bool invert = obj.param(kInvert) > 0.5f;
        const float angle = float(double(1.0f - obj.param(kContrast)) * 0.7853981633974483);
        const double t = double(ff::exactTanf(angle));
        const int32_t hi = int32_t(128.0 + 128.0 * t);
        const int32_t lo = int32_t(128.0 - 128.0 * t);
        // The small offset keeps the slope finite at t = 0.
        const double d = t + 1.24355663e-05;
        for (int32_t v = 0; v < 256; ++v) {
            int32_t e;
            if (v >= hi) e = 255;
            else if (v <= lo) e = 0;
            else e = int32_t(double(v - 128) / d) + 128;
            curve[v] = int16_t(invert ? 255 - e : e);
        }
    }

    static void prepare(ff::PlugObject& obj, const ff::FrameJob&, Tables& t) {
        buildContrastCurve(obj, obj.fContrastCurve);

        t.feedback = ff::scaled(obj.param(kFeedback), 256.0f);
        t.limit = byteValue(obj.param(kLimit));
        const int32_t cut = byteValue(obj.param(kCutBrightness));
        const int32_t range = byteValue(obj.param(kCutRange));
        t.cutLow = cut - range < 0 ? 0 : cut - range;
        t.cutHigh = cut + range > 255 ? 255 : cut + range;

        const int32_t fade = 255 - byteValue(obj.param(kBorderFade));
        const Param area[3] = {kAreaBlue, kAreaGreen, kAreaRed};
        const Param border[3] = {kBorderBlue, kBorderGreen, kBorderRed};
        const Param bkgr[3] = {kBkgrBlue, kBkgrGreen, kBkgrRed};
        for (int k = 0; k < 3; ++k) {
            t.area[k] = byteValue(obj.param(area[k]));
            const int32_t b = byteValue(obj.param(border[k]));
            t.border[k] = b + (((t.area[k] - b) * fade) >> 8);
            t.bkgr[k] = byteValue(obj.param(bkgr[k]));
        }
        // "Bkgr Blue" doubles as the weight of the background colour in all three bytes.
        t.bkgrWeight = t.bkgr[0];
        t.colorize = byteValue(obj.param(kBkgrColorize));
    }

    // Each row first moves its accumulator entries toward the frame's luma,
    // then shades its pixels from the updated entries. Both steps are done
    // pixel by pixel in one pass: the shading of pixel x reads only entry x
    // (already updated) and the value carried from pixel x - 1, and the update
    // of entry x reads only entry x and input pixel x, so the result is the
    // same as updating the whole frame first and shading it afterwards. Rows
    // share nothing but the curve, which is only read here, so bands of rows
    // may run on any threads.
    static void rows(ff::PlugObject& obj, const Tables& t, const ff::FrameJob& job, uint32_t y0, uint32_t y1, uint8_t* out) {
        const uint32_t s = job.bpp;
        if (s != 3 && s != 4) return;
        const int16_t* curve = obj.fContrastCurve;
        const int32_t K = t.feedback, L = t.limit, w = t.bkgrWeight, c = t.colorize;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* p = job.src + size_t(y) * job.rowBytes();
            uint8_t* q = out + size_t(y - y0) * job.rowBytes();
            int32_t* acc = obj.fBrightnessAcc + size_t(y) * job.width;
            int32_t prev = 0;
            for (uint32_t x = 0; x < job.width; ++x, p += s, q += s) {
                const int32_t in[3] = {p[0], p[1], p[2]};
                const int32_t Y = ff::lumaOf(in[0], in[1], in[2]);
                const int32_t A = acc[x];
                int32_t v = A + (((Y - A) * K) >> 8);
                acc[x] = v;
                // A row starts afresh: its first pixel compares with itself.
                if (x == 0) prev = v;

                const bool high = v >= L, prevHigh = prev >= L;
                if (high && prevHigh) {
                    // Area: brightness inside the cut range stays as it is.
                    if (v < t.cutLow || v > t.cutHigh) v = curve[v];
                    for (int k = 0; k < 3; ++k) q[k] = uint8_t((t.area[k] * v) >> 8);
                } else if (high || prevHigh) {
                    // Border, rising or falling: kept only when the cut range
                    // has shrunk to exactly this brightness.
                    if (v > t.cutLow || v < t.cutHigh) v = curve[v];
                    for (int k = 0; k < 3; ++k) q[k] = uint8_t((t.border[k] * v) >> 8);
                } else {
                    // Background: the input moved toward the luma-scaled
                    // background colour, then blended with that colour.
                    for (int k = 0; k < 3; ++k) {
                        const int32_t g = t.bkgr[k];
                        const int32_t tinted = in[k] + (((((g * Y) >> 8) - in[k]) * c) >> 8);
                        q[k] = uint8_t(g + (((tinted - g) * w) >> 8));
                    }
                }
                if (s == 4) q[3] = p[3];
                // The next pixel compares with the value after remapping.
                prev = v;
            }
        }
    }
};

}  // namespace

const ff::Kernel kAreaShaderKernel = ff::makeKernel<AreaShader>();

}  // namespace fx
