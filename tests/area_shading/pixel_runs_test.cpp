// The area shader's chunked path (accumulator update, classes from a scan of
// the carried bit, shading) gives, on every lane, chunk boundary and tail,
// what the plain pixel-by-pixel loop gives, frame after frame.
#include "pixel_runs.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../../framework/exact_math.h"
#include "area_shader_fixture.h"

namespace areatest {
namespace {

struct Settings {
    const char* what;
    std::vector<std::pair<uint32_t, float>> params;
};

// The plain loop: one accumulator entry per pixel, one carried value per row.
class Model {
public:
    // Each accumulator entry starts at zero. The parameters take the defaults in Param order, with
    // the overrides written over them. w_ lets run find the first pixel of each row.
    Model(const std::vector<std::pair<uint32_t, float>>& params, uint32_t w, uint32_t h) : w_(w), acc_(size_t(w) * h) {
        static const float defaults[] = {0.4f,  0.45f, 0.5f,  0.65f, 1.0f,  0.05f, 0.11f, 0.25f,
                                         0.25f, 0.0f,  0.8f,  0.25f, 0.75f, 0.3f,  0.45f, 0.05f,
                                         0.11f, 0.25f, 0.25f, 0.25f, 0.25f, 0.45f, 0.0f,  0.9f};
        for (int i = 0; i < 24; ++i) p_[i] = defaults[i];
        for (auto [i, v] : params) p_[i] = v;
    }

    // The effect's colour bytes of one frame, which also moves the accumulator.
    Frame run(const Frame& in, uint32_t bpp) {
        auto byte = [](float v) { return int(v * 255.0f); };
        const bool invert = p_[kInvert] > 0.5f;
        // The curve's slope is tan((1 - contrast) x pi/4). Contrast 0.8 gives t of about 0.158, so
        // hi = 148 and lo = 107. Contrast 1 gives t = 0 and hi = lo = 128, which is a step.
        const float angle = float(double(1.0f - p_[kContrast]) * 0.7853981633974483);
        const double t = double(ff::exactTanf(angle));
        const int hi = int(128.0 + 128.0 * t), lo = int(128.0 - 128.0 * t);
        int curve[256];
        for (int v = 0; v < 256; ++v) {
            // Between lo and hi the value is stretched away from 128 by 1/t and truncated toward
            // zero. At the default, v = 120 gives int(-8 / 0.1584) + 128 = -50 + 128 = 78.
            const int e = v >= hi ? 255 : v <= lo ? 0 : int(double(v - 128) / (t + 1.24355663e-05)) + 128;
            curve[v] = invert ? 255 - e : e;
        }
        // K is the feedback in 256ths: 0.45 gives 115, 1 gives 256 so the entry becomes the luma,
        // and 0 holds the entry.
        const int K = int(p_[kFeedback] * 256.0f), L = byte(p_[kLimit]);
        // The cut range is brightness plus or minus range, clamped to 0..255, e.g. 0.6 and 0.2
        // give 102..204. cutLow never exceeds cutHigh.
        const int cutLow = std::max(0, byte(p_[kCutBrightness]) - byte(p_[kCutRange]));
        const int cutHigh = std::min(255, byte(p_[kCutBrightness]) + byte(p_[kCutRange]));
        // Each border byte moves toward the area byte by fade/256. Fade 0 with area 165 and border
        // 63 gives 63 + (102 x 255 >> 8) = 164.
        const int fade = 255 - byte(p_[kBorderFade]);
        int area[3], border[3], bkgr[3];
        const uint32_t a[3] = {kAreaBlue, kAreaGreen, kAreaRed}, b[3] = {kBorderBlue, kBorderGreen, kBorderRed},
                       g[3] = {kBkgrBlue, kBkgrGreen, kBkgrRed};
        for (int k = 0; k < 3; ++k) {
            area[k] = byte(p_[a[k]]);
            const int bb = byte(p_[b[k]]);
            border[k] = bb + (((area[k] - bb) * fade) >> 8);
            bkgr[k] = byte(p_[g[k]]);
        }
        // The background blue byte also serves as the blend weight of all three channels.
        const int weight = bkgr[0], colorize = byte(p_[kBkgrColorize]);

        Frame out(in.size());
        for (size_t i = 0; i < acc_.size(); ++i) {
            const uint8_t* px = &in[i * bpp];
            uint8_t* q = &out[i * bpp];
            const Pixel pixel{px[0], px[1], px[2]};
            const int Y = luma(pixel);
            // Shifting a negative product rounds toward minus infinity, so a falling entry drops
            // one more than truncation would give.
            int v = acc_[i] + (((Y - acc_[i]) * K) >> 8);
            acc_[i] = v;
            // At a row start the carried value is the pixel's own. So the first pixel is area or
            // background, never border, and no row inherits the previous row's last value.
            if (i % w_ == 0) prev_ = v;
            // A pixel is area when both it and the carried value reach the limit, border when
            // exactly one does, and background otherwise.
            const bool high = v >= L, prevHigh = prev_ >= L;
            if (high && prevHigh) {
                if (v < cutLow || v > cutHigh) v = curve[v];
                for (int k = 0; k < 3; ++k) q[k] = uint8_t((area[k] * v) >> 8);
            } else if (high || prevHigh) {
                // Because cutLow never exceeds cutHigh, this holds for every value unless cutLow,
                // cutHigh and v are all equal; only then does a border pixel keep its value.
                if (v > cutLow || v < cutHigh) v = curve[v];
                for (int k = 0; k < 3; ++k) q[k] = uint8_t((border[k] * v) >> 8);
            } else {
                for (int k = 0; k < 3; ++k) {
                    // The input byte is first pulled toward (background byte x luma) >> 8 by
                    // colorize/256. The background byte is then pulled toward that result by
                    // weight/256.
                    const int tinted = px[k] + (((((bkgr[k] * Y) >> 8) - px[k]) * colorize) >> 8);
                    q[k] = uint8_t(bkgr[k] + (((tinted - bkgr[k]) * weight) >> 8));
                }
            }
            if (bpp == 4) q[3] = px[3];
            // The carried value is the one after any curve remap. So a border pixel remapped above
            // the limit makes the following low pixels borders too.
            prev_ = v;
        }
        return out;
    }

private:
    uint32_t w_;
    std::vector<int> acc_;
    int prev_ = 0;
    float p_[24];
};

TEST(AreaShaderPixelRuns, ChunkedRowsMatchThePlainLoopFrameAfterFrame) {
    const Settings settings[] = {
        {"defaults", {}},
        {"inverted steep curve, narrow cut range", {{kContrast, 0.97f}, {kInvert, 1.0f}, {kCutRange, 0.02f}}},
        {"gentle curve, wide cut range, faded border",
         {{kContrast, 0.1f}, {kCutBrightness, 0.6f}, {kCutRange, 0.3f}, {kBorderFade, 0.6f}}},
        {"cut range shrunk to one value", {{kCutBrightness, 0.5f}, {kCutRange, 0.0f}, {kLimit, 0.45f}}},
        {"limit 0: no background", {{kLimit, 0.0f}}},
        {"limit 1: mostly background, full colorize", {{kLimit, 1.0f}, {kBkgrColorize, 1.0f}, {kBkgrBlue, 0.9f}}},
        {"feedback 1 and a low limit", {{kFeedback, 1.0f}, {kLimit, 0.2f}, {kInvert, 0.9f}}},
    };
    // Widths around the 64-pixel chunks, and odd ones for the vector tails
    // (100: a tail reaching a few pixels into its second half of 32).
    const uint32_t widths[] = {1, 3, 17, 63, 64, 65, 100, 129, 1921};
    for (const Settings& s : settings) {
        for (uint32_t depth : {kDepth32, kDepth24}) {
            for (uint32_t w : widths) {
                SCOPED_TRACE(std::string(s.what) + ", width " + std::to_string(w) +
                             (depth == kDepth32 ? ", 4 bytes" : ", 3 bytes"));
                const uint32_t h = 3;
                Instance inst(kPlugin, w, h, depth);
                for (auto [i, v] : s.params) inst.set(i, v);
                // FX Amount 1 makes the instance output the effect's colour bytes, which is what
                // run computes, with the input alpha kept.
                inst.set(kFxAmount, 1.0f);
                auto params = s.params;
                params.emplace_back(kFxAmount, 1.0f);
                Model model(params, w, h);
                // Frames alternate between the two entry points, on one accumulator.
                for (uint32_t frame = 0; frame < 4; ++frame) {
                    // The seed varies with width, frame and bytes per pixel, so every frame feeds
                    // new lumas into the carried accumulators.
                    const Frame in = nymtest::noiseFrame(size_t(w) * h * inst.bpp(), 31 * w + 7 * frame + inst.bpp());
                    const Frame got = frame % 2 ? inst.processCopy(in) : inst.process(in);
                    const Frame want = model.run(in, inst.bpp());
                    size_t bad = 0;
                    // At most five mismatches are reported per frame.
                    for (size_t i = 0; i < got.size() && bad < 5; ++i)
                        if (got[i] != want[i])
                            ++bad, ADD_FAILURE()
                                       << "frame " << frame << " pixel " << i / inst.bpp() << " byte " << i % inst.bpp()
                                       << ": got " << int(got[i]) << " want " << int(want[i]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace areatest
