// What every plug-in test needs: the built libraries, loaded as a host loads
// them, instances that clean up after themselves, frames, and a way to run a
// frame with one thread and with many.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin_loader.h"
#include "test_env.h"

namespace nymtest {

using Frame = std::vector<uint8_t>;
constexpr uint32_t kDepth24 = 1, kDepth32 = 2;

inline std::string pluginPath(const std::string& name) {
    return std::string(NYM_PLUGIN_DIR) + "/" + name + host::kLibrarySuffix;
}

// Libraries stay loaded for the whole test run, as in a host.
inline const host::PluginLibrary& plugin(const std::string& name) {
    static std::map<std::string, std::unique_ptr<host::PluginLibrary>> loaded;
    auto& lib = loaded[name];
    if (!lib) {
        lib = std::make_unique<host::PluginLibrary>();
        if (!lib->open(pluginPath(name))) ADD_FAILURE() << lib->error();
    }
    return *lib;
}

inline std::vector<std::string> allPluginNames() {
    std::vector<std::string> names;
    for (const auto& p : host::pluginPaths(NYM_PLUGIN_DIR)) {
        const auto slash = p.find_last_of("/\\");
        names.push_back(p.substr(slash + 1, p.size() - slash - 1 - std::strlen(host::kLibrarySuffix)));
    }
    return names;
}

// One instance of a plug-in, destroyed with the object.
class Instance {
public:
    Instance(const std::string& plugin, uint32_t width, uint32_t height, uint32_t bitDepth)
        : lib_(&nymtest::plugin(plugin)), width_(width), height_(height),
          bpp_(bitDepth == kDepth32 ? 4 : 3), id_(lib_->instantiate(width, height, bitDepth)) {}
    ~Instance() {
        if (id_) lib_->deInstantiate(id_);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void* id() const { return id_; }
    const host::PluginLibrary& lib() const { return *lib_; }
    uint32_t bpp() const { return bpp_; }
    size_t frameBytes() const { return size_t(width_) * height_ * bpp_; }

    void set(uint32_t index, float value) const { EXPECT_EQ(lib_->setParameter(id_, index, value), 0u); }
    void set(std::initializer_list<std::pair<uint32_t, float>> values) const {
        for (const auto& [i, v] : values) set(i, v);
    }
    float get(uint32_t index) const { return lib_->getParameter(id_, index); }

    // Runs the frame in place (code 3) and answers the result.
    Frame process(Frame frame) const {
        EXPECT_EQ(lib_->processFrame(id_, frame.data()), 0u);
        return frame;
    }
    // Runs the frame from input to output (code 14).
    Frame processCopy(const Frame& input) const {
        Frame out(input.size(), 0xCD);
        EXPECT_EQ(lib_->processFrameCopy(id_, input.data(), out.data()), 0u);
        return out;
    }
    // Runs the frame through a caller's frame list (code 16).
    Frame processList(const Frame& input) const {
        Frame in = input, out(input.size(), 0xCD);
        host::FrameSlot inSlot{1001, bpp_, in.data(), width_, height_, nullptr, 0, 0};
        host::FrameSlot outSlot{1001, bpp_, out.data(), width_, height_, nullptr, 0, 0};
        host::MultiFrameList list{1, {&inSlot}, 1, {&outSlot}};
        EXPECT_EQ(lib_->processFrameMulti(id_, &list), 0u);
        return out;
    }

private:
    const host::PluginLibrary* lib_;
    uint32_t width_, height_, bpp_;
    void* id_;
};

// Every parameter but the last (the mix amount) off its default, so that
// every stage of an effect has work to do.
inline void setNonDefault(const Instance& inst) {
    const uint32_t n = inst.lib().numParameters();
    for (uint32_t i = 0; i + 1 < n; ++i) inst.set(i, float((i * 37 + 11) % 100) / 100.0f);
}

// A frame of `pixels` pixels, all the same colour (b, g, r[, a]).
inline Frame solidFrame(size_t pixels, uint32_t bpp, std::initializer_list<uint8_t> pixel) {
    Frame f;
    f.reserve(pixels * bpp);
    for (size_t i = 0; i < pixels; ++i) {
        auto it = pixel.begin();
        for (uint32_t c = 0; c < bpp; ++c) f.push_back(it != pixel.end() ? *it++ : 255);
    }
    return f;
}

// The same frame at 3 bytes per pixel, alpha dropped.
inline Frame withoutAlpha(const Frame& f4) {
    Frame f3;
    for (size_t i = 0; i < f4.size(); i += 4) f3.insert(f3.end(), {f4[i], f4[i + 1], f4[i + 2]});
    return f3;
}

// Runs `work` once with one thread and once with several, expecting the same
// bytes. `work` creates the instances it uses (the thread count takes effect
// when a library's first instance is made), none may be alive before, and its
// frames must be large enough to be spread over threads (256 KiB and more).
template <class Work>
void expectSameWithAnyThreadCount(Work work) {
    decltype(work()) one, several;
    {
        ThreadCount threads(1);
        one = work();
    }
    {
        ThreadCount threads(5);
        several = work();
    }
    EXPECT_EQ(one, several);
}

// Captures what the plug-in writes to standard error while `work` runs.
template <class Work>
std::string stderrOf(Work work) {
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
}

}  // namespace nymtest
