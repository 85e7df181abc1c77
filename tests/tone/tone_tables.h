// Makes a lookup-table plug-in's per-frame tables visible from outside: with
// the mix parameter at 1 and 4-byte pixels the output colour bytes are the
// effect frame's, so a frame whose pixel v holds level v in every colour byte
// shows entry v of each channel's table.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "plugin_test.h"

namespace tonetest {

using Lut = std::array<int, 256>;
enum Channel { kBlue = 0, kGreen = 1, kRed = 2 };

// 16 x 16 pixels; pixel v holds v in bytes 0..2 and 255 - v in byte 3.
inline nymtest::Frame everyLevel4() {
    nymtest::Frame f(256 * 4);
    for (int v = 0; v < 256; ++v) {
        f[4 * v + 0] = f[4 * v + 1] = f[4 * v + 2] = uint8_t(v);
        f[4 * v + 3] = uint8_t(255 - v);
    }
    return f;
}

// The blue, green and red tables of `plugin` at the given parameters (the
// others at their defaults, the mix parameter, its last, at 1).
inline std::array<Lut, 3> tablesOf(const std::string& plugin,
                                   std::initializer_list<std::pair<uint32_t, float>> params = {}) {
    nymtest::Instance inst(plugin, 16, 16, nymtest::kDepth32);
    inst.set(inst.lib().numParameters() - 1, 1.0f);
    inst.set(params);
    const nymtest::Frame in = everyLevel4();
    const nymtest::Frame out = inst.process(in);
    std::array<Lut, 3> t{};
    for (int v = 0; v < 256; ++v) {
        for (int k = 0; k < 3; ++k) t[k][v] = out[4 * v + k];
        EXPECT_EQ(out[4 * v + 3], in[4 * v + 3]) << "alpha of level " << v;
    }
    return t;
}

}  // namespace tonetest
