// The channel-order kernel's vector path gives, on every lane and tail, what
// a plain pixel-by-pixel loop gives.
#include <string>

#include "pixel_runs.h"

namespace {

using nymtest::PixelRule;

TEST(ChannelPixelRuns, OrderCrossFadedAndBlended) {
    // Order 3 faded toward order 4 by w = 220, blended by k = 179.
    const float order = 0.73f, orderBlend = 0.86f, blend = 0.7f;
    const int w = int(double(orderBlend) * 256.0), k = int(double(blend) * 256.0);
    // Output byte -> the input byte it takes in orders 3 and 4 (bytes: 0 blue, 1 green, 2 red).
    const int from3[3] = {2, 1, 0}, from4[3] = {0, 2, 1};
    nymtest::expectRule("NymChanOrder1", {{0, order}, {1, orderBlend}, {2, blend}}, [&](uint32_t) {
        return PixelRule([&](int b, int g, int r) {
            const int c[3] = {b, g, r};
            std::array<int, 3> o{};
            for (int j = 0; j < 3; ++j) {
                const int m = ((256 - w) * c[from3[j]] + w * c[from4[j]]) >> 8;
                o[j] = uint8_t(c[j] + (((m - c[j]) * k) >> 8));
            }
            return o;
        });
    });
}

}  // namespace

namespace {

// The channel offset, cut where each colour's run of source pixels wraps,
// against each output byte read from its own wrapped position.
TEST(ChannelPixelRuns, OffsetRunsWrapWhereverTheyWrap) {
    struct Offsets {
        float x[3], y[3];  // blue, green, red
    };
    const Offsets cases[] = {
        {{0.1f, 0.52f, 0.93f}, {0.8f, 0.52f, 0.07f}},
        {{0.5f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.0f}},
        {{0.37f, 0.61f, 0.37f}, {0.29f, 0.71f, 0.29f}},
    };
    const uint32_t widths[] = {1, 3, 7, 17, 33, 1921};
    for (const Offsets& o : cases) {
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            const uint32_t bpp = depth == nymtest::kDepth32 ? 4 : 3;
            for (uint32_t w : widths) {
                const uint32_t h = 37;
                SCOPED_TRACE("width " + std::to_string(w) + ", " + std::to_string(bpp) + " bytes, offsets " +
                             std::to_string(o.x[0]));
                nymtest::Instance inst("NymChanShift1", w, h, depth);
                // Parameters: red x, red y, green x, green y, blue x, blue y.
                inst.set({{0, o.x[2]}, {1, o.y[2]}, {2, o.x[1]}, {3, o.y[1]}, {4, o.x[0]}, {5, o.y[0]}, {6, 1.0f}});
                const uint64_t total = uint64_t(w) * h;
                uint64_t start[3];
                for (int c = 0; c < 3; ++c) {
                    int64_t dx = int64_t(float(0.5f - o.x[c]) * float(w));
                    int64_t dy = int64_t(float(0.5f - o.y[c]) * float(h));
                    if (dx < 0) dx += w;
                    if (dy < 0) dy += h;
                    start[c] = uint64_t(dx) + uint64_t(w) * uint64_t(dy);
                }
                const nymtest::Frame in = nymtest::noiseFrame(total * bpp, w + bpp);
                const nymtest::Frame outs[2] = {inst.process(in), inst.processCopy(in)};
                for (const nymtest::Frame& out : outs) {
                    size_t bad = 0;
                    for (uint64_t i = 0; i < total && bad < 5; ++i)
                        for (uint32_t c = 0; c < bpp; ++c) {
                            const uint64_t from = c < 3 ? (i + start[c]) % total : i;
                            if (out[i * bpp + c] != in[from * bpp + c] && bad++ < 5)
                                ADD_FAILURE() << "pixel " << i << " byte " << c;
                        }
                }
            }
        }
    }
}

}  // namespace
