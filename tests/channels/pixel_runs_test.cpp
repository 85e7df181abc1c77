// The channel-order kernel's vector path gives, on every lane and tail, what
// a plain pixel-by-pixel loop gives.
#include <string>

#include "pixel_runs.h"

namespace {

using nymtest::PixelRule;

// Each order cross-faded toward the next and blended, with the weights and
// the strength at their ends (256: every byte from one input byte, the
// effect whole).
TEST(ChannelPixelRuns, OrderCrossFadedAndBlended) {
    // Output byte -> the input byte it takes in each order (bytes: 0 blue, 1 green, 2 red).
    const int from[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {0, 2, 1}, {1, 2, 0}};
    struct Case {
        float order, orderBlend, blend;
    };
    const Case cases[] = {{0.73f, 0.86f, 0.7f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.41f, 0.5f, 0.0f},
                          {0.2f, 1.0f, 0.33f}};
    for (const Case& c : cases) {
        const int v = int(double(c.order) * 5.0), next = v == 5 ? 0 : v + 1;
        const int w = int(double(c.orderBlend) * 256.0), k = int(double(c.blend) * 256.0);
        nymtest::expectRule("NymChanOrder1", {{0, c.order}, {1, c.orderBlend}, {2, c.blend}}, [&](uint32_t) {
            return PixelRule([&](int b, int g, int r) {
                const int px[3] = {b, g, r};
                std::array<int, 3> o{};
                for (int j = 0; j < 3; ++j) {
                    const int m = ((256 - w) * px[from[v][j]] + w * px[from[next][j]]) >> 8;
                    o[j] = uint8_t(px[j] + (((m - px[j]) * k) >> 8));
                }
                return o;
            });
        });
    }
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
