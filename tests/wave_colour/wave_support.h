// Shared by the wave-colour tests: parameters set by name (so one case runs
// on a member and its alpha twin alike), and frames whose output shows the
// effect frame itself.
#pragma once

#include <string>
#include <vector>

#include "plugin_test.h"

namespace wavetest {

using nymtest::Frame;
using nymtest::Instance;

struct Setting {
    std::string name;
    float value;
};
using Settings = std::vector<Setting>;

inline std::string opaqueMember(int variation) { return "NymUndular" + std::to_string(variation); }
inline std::string alphaMember(int variation) { return opaqueMember(variation) + "A"; }

// Index of the parameter called `name`.
inline uint32_t indexOf(const host::PluginLibrary& lib, const std::string& name) {
    for (uint32_t i = 0; i < lib.numParameters(); ++i)
        if (lib.parameterName(i) == name) return i;
    ADD_FAILURE() << "no parameter \"" << name << "\"";
    return 0;
}

// Every frequency parameter of a plug-in ("Nr Folds", "Nr Folds 1", ...) at `value`.
inline Settings allFolds(const std::string& plugin, float value) {
    const host::PluginLibrary& lib = nymtest::plugin(plugin);
    Settings s;
    for (uint32_t i = 0; i < lib.numParameters(); ++i)
        if (lib.parameterName(i).rfind("Nr Folds", 0) == 0) s.push_back({lib.parameterName(i), value});
    return s;
}

inline void applySettings(const Instance& inst, const Settings& settings) {
    for (const Setting& s : settings) inst.set(indexOf(inst.lib(), s.name), s.value);
}

// Pixel j holds j in every colour byte and 255 - j in alpha: with "FX Amount"
// 1 pixel j of the output shows entry j of every byte-indexed table.
inline Frame rampFrame() {
    Frame f;
    for (int j = 0; j < 256; ++j) f.insert(f.end(), {uint8_t(j), uint8_t(j), uint8_t(j), uint8_t(255 - j)});
    return f;
}

// Runs a 4-byte frame of one row through `plugin`, and the same pixels as a
// 3-byte frame; at "FX Amount" 1 both outputs are the effect frame's colour
// bytes, which must agree, and the 4-byte output keeps the input's alpha.
// Answers the 4-byte output.
inline Frame effectOf(const std::string& plugin, const Settings& settings, const Frame& frame4) {
    const uint32_t width = uint32_t(frame4.size() / 4);
    Instance four(plugin, width, 1, nymtest::kDepth32), three(plugin, width, 1, nymtest::kDepth24);
    applySettings(four, settings);
    applySettings(three, settings);
    const Frame out4 = four.process(frame4);
    const Frame out3 = three.process(nymtest::withoutAlpha(frame4));
    EXPECT_EQ(nymtest::withoutAlpha(out4), out3) << "3-byte and 4-byte frames differ";
    for (size_t i = 3; i < frame4.size(); i += 4) EXPECT_EQ(out4[i], frame4[i]) << "alpha of pixel " << i / 4;
    return out4;
}

}  // namespace wavetest
