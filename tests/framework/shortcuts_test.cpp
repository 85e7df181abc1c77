// Where the mix would show the input or the effect unchanged, a frame takes a
// shorter road (no kernel, no mix, or nothing at all in place). Whatever the
// road, the bytes must be those of the full mix, the alpha rule included, and
// state kept between frames must advance as if the kernel had run.
#include <memory>

#include "plugin_test.h"

namespace {

using nymtest::Frame;
using nymtest::Instance;

struct FrameSize {
    uint32_t width, height;
};

// One frame small enough to stay on its caller, and one of at least 256 KiB
// at both pixel sizes, which is spread over the worker threads.
constexpr FrameSize kSizes[] = {{67, 41}, {384, 240}};

const char* depthName(uint32_t depth) { return depth == nymtest::kDepth32 ? "32-bit" : "24-bit"; }

// The mix amount is the last parameter; "Alpha Mode" chooses the alpha rule
// where a plug-in has it.
struct MixParams {
    uint32_t amount;
    int alphaMode = -1;
};

MixParams mixParams(const host::PluginLibrary& lib) {
    const uint32_t n = lib.numParameters();
    MixParams p{n - 1};
    for (uint32_t i = 0; i < n; ++i)
        if (lib.parameterName(i) == "Alpha Mode") p.alphaMode = int(i);
    return p;
}

// The same frame through every way a host hands one over.
struct FrameCall {
    const char* name;
    Frame (*run)(const Instance&, const Frame&, FrameSize);
};

const FrameCall kCalls[] = {
    {"in place (code 3)", [](const Instance& inst, const Frame& in, FrameSize) { return inst.process(in); }},
    {"copy (code 14)", [](const Instance& inst, const Frame& in, FrameSize) { return inst.processCopy(in); }},
    {"caller's list (code 16)", [](const Instance& inst, const Frame& in, FrameSize) { return inst.processList(in); }},
    {"caller's list, one buffer for input and output (code 16)",
     [](const Instance& inst, const Frame& in, FrameSize size) {
         Frame buffer = in;
         host::FrameSlot slot{1001, inst.bpp(), buffer.data(), size.width, size.height, nullptr, 0, 0};
         host::MultiFrameList list{1, {&slot}, 1, {&slot}};
         EXPECT_EQ(inst.lib().processFrameMulti(inst.id(), &list), 0u);
         return buffer;
     }},
};

TEST(MixShortcuts, EveryFrameCallGivesTheSameBytesAtEveryAmountAndAlphaRule) {
    for (const std::string& name : nymtest::allPluginNames()) {
        const MixParams mix = mixParams(nymtest::plugin(name));
        const std::vector<float> alphaModes =
            mix.alphaMode < 0 ? std::vector<float>{-1.0f} : std::vector<float>{0.0f, 0.5f, 1.0f};
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            for (const FrameSize size : kSizes) {
                const uint32_t bpp = depth == nymtest::kDepth32 ? 4 : 3;
                // Its alpha bytes vary, so the input's alpha and 255 differ.
                const Frame input = host::testFrame(size.width, size.height, bpp, 11);
                for (float amount : {0.0f, 0.5f, 1.0f}) {
                    for (float alphaMode : alphaModes) {
                        SCOPED_TRACE(testing::Message() << name << " " << depthName(depth) << " " << size.width
                                                        << "x" << size.height << " amount " << amount
                                                        << " alpha mode " << alphaMode);
                        // A fresh instance per call: one frame each, no history between them.
                        auto configured = [&] {
                            auto inst = std::make_unique<Instance>(name, size.width, size.height, depth);
                            nymtest::setNonDefault(*inst);
                            inst->set(mix.amount, amount);
                            if (mix.alphaMode >= 0) inst->set(uint32_t(mix.alphaMode), alphaMode);
                            return inst;
                        };
                        // Code 14 reads and writes different buffers: no road skips the output there.
                        const Frame expected = kCalls[1].run(*configured(), input, size);
                        for (const FrameCall& call : kCalls) {
                            SCOPED_TRACE(call.name);
                            EXPECT_EQ(call.run(*configured(), input, size), expected);
                        }
                    }
                }
            }
        }
    }
}

// A plug-in that remembers frames must remember one it did not show: the
// frame after one at amount 0 is the same as after one at amount 1.
TEST(MixShortcuts, AFrameAtAmountZeroStillAdvancesWhatTheNextFrameRemembers) {
    for (const std::string& name : nymtest::allPluginNames()) {
        const uint32_t amount = mixParams(nymtest::plugin(name)).amount;
        for (uint32_t depth : {nymtest::kDepth24, nymtest::kDepth32}) {
            for (const FrameSize size : kSizes) {
                const uint32_t bpp = depth == nymtest::kDepth32 ? 4 : 3;
                const Frame first = host::testFrame(size.width, size.height, bpp, 3);
                const Frame second = host::testFrame(size.width, size.height, bpp, 4);
                for (bool inPlace : {true, false}) {
                    SCOPED_TRACE(testing::Message() << name << " " << depthName(depth) << " " << size.width << "x"
                                                    << size.height << (inPlace ? " in place" : " copy"));
                    auto secondFrameAfter = [&](float firstAmount) {
                        Instance inst(name, size.width, size.height, depth);
                        inst.set(amount, firstAmount);
                        inPlace ? inst.process(first) : inst.processCopy(first);
                        inst.set(amount, 1.0f);
                        return inPlace ? inst.process(second) : inst.processCopy(second);
                    };
                    EXPECT_EQ(secondFrameAfter(0.0f), secondFrameAfter(1.0f));
                }
            }
        }
    }
}

}  // namespace
