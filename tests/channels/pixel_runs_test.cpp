// The channel-order kernel's vector path gives, on every lane and tail, what
// a plain pixel-by-pixel loop gives.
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
