// The final mix against the exact rational formulas, for every input byte,
// effect byte and amount, for all three operators.
#include <gtest/gtest.h>

#include <vector>

#include "framework/mix.h"

namespace {

// Nearest integer to num / den (no ties arise: den is odd where it matters).
uint32_t nearest(uint64_t num, uint64_t den) { return uint32_t((2 * num + den) / (2 * den)); }

// Over in 255ths: the input weighted by 255 - a, the effect by a squared over 255, rounded once.
// For A=200, B=100, a=127: (255·128·200 + 127·127·100) / 65025 = 8140900 / 65025 ≈ 125.2, giving
// 125.
uint32_t exactOver(uint32_t A, uint32_t B, uint32_t a) {
    return nearest(uint64_t(255) * (255 - a) * A + uint64_t(a) * a * B, 255 * 255);
}
// Plus: the weighted sum of input and effect over 255, clamped to 255. For A=200, B=100, a=127:
// (128·200 + 127·100) / 255 = 38300 / 255 ≈ 150.2, giving 150. a=0 returns A exactly and a=255
// returns B exactly.
uint32_t exactPlus(uint32_t A, uint32_t B, uint32_t a) {
    const uint32_t v = nearest(uint64_t(255 - a) * A + uint64_t(a) * B, 255);
    return v > 255 ? 255 : v;
}
// Atop scales the plus sum by a/255 once more, so a=0 gives 0 whatever A and B are. For A=200,
// B=100, a=127: 127·38300 / 65025 ≈ 74.8, giving 75.
uint32_t exactAtop(uint32_t A, uint32_t B, uint32_t a) {
    return nearest(uint64_t(a) * ((255 - a) * A + a * B), 255 * 255);
}

// One operator under test: its pixel width, the operator value passed to mixByAmount, and the
// formula every colour byte must match. With 3-byte pixels the test expects the over formula,
// although the operator passed is kPlus.
struct OperatorCase {
    const char* name;
    uint32_t bpp;
    ff::MixOperator op4;
    uint32_t (*exact)(uint32_t, uint32_t, uint32_t);
};

// Covers every amount from 0 to 255, with and without keepAlpha, over buffers holding each (A, B)
// byte pair. The first mismatching byte ends the test through FAIL().
TEST(Mix, EveryByteAndAmountMatchesTheExactFormula) {
    const OperatorCase cases[] = {
        {"over", 3, ff::MixOperator::kPlus, exactOver},
        {"plus", 4, ff::MixOperator::kPlus, exactPlus},
        {"atop", 4, ff::MixOperator::kAtop, exactAtop},
    };
    // Every (A, B) pair once, laid out as pixels; alpha bytes of 4-byte pixels carry a marker.
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 21846 pixels hold 65538 colour bytes at either width (three colour bytes per pixel). So
        // all 65536 pairs fit, and the modulo repeats pairs 0 and 1 at the end.
        const size_t pixels = (65536 + 2) / 3;
        std::vector<uint8_t> src(pixels * c.bpp), eff(pixels * c.bpp), dst(pixels * c.bpp);
        // 0xFFFFFFFF marks alpha bytes, which carry no pair; only 4-byte pixels have them.
        std::vector<uint32_t> pairIndex(pixels * c.bpp, 0xFFFFFFFF);
        size_t pair = 0;
        for (size_t i = 0; i < src.size(); ++i) {
            if (c.bpp == 4 && i % 4 == 3) {
                // Alpha bytes get values that vary with position, so a mix that touched them would
                // differ from the expected source alpha or 255.
                src[i] = uint8_t(i * 7), eff[i] = uint8_t(i * 13);
                continue;
            }
            const uint32_t p = uint32_t(pair++ % 65536);
            // Pair p gives the source byte A as its high byte and the effect byte B as its low
            // byte. For example, p = 0x1234 gives A = 0x12 and B = 0x34.
            src[i] = uint8_t(p >> 8), eff[i] = uint8_t(p);
            pairIndex[i] = p;
        }
        for (uint32_t a = 0; a <= 255; ++a) {
            for (bool keepAlpha : {true, false}) {
                ff::mixByAmount(dst.data(), src.data(), eff.data(), int32_t(pixels), 1, int32_t(c.bpp), int32_t(a),
                                keepAlpha, c.op4, 1);
                // Where the framework skips the mix, the mix itself must give
                // one source's colour bytes exactly.
                const ff::MixResult shortcut = ff::mixResult(ff::mixWeights(c.bpp, c.op4, int32_t(a), keepAlpha));
                for (size_t i = 0; i < dst.size(); ++i) {
                    if (pairIndex[i] != 0xFFFFFFFF && shortcut != ff::MixResult::kBlend) {
                        const uint8_t from = shortcut == ff::MixResult::kEffect ? eff[i] : src[i];
                        if (dst[i] != from) FAIL() << "shortcut at a=" << a << " byte " << i;
                    }
                    // An alpha byte expects the source alpha when kept and 255 otherwise; a colour
                    // byte expects the exact formula.
                    const uint32_t want = pairIndex[i] == 0xFFFFFFFF ? (keepAlpha ? src[i] : 255u)
                                                                     : c.exact(src[i], eff[i], a);
                    if (dst[i] != want) {
                        FAIL() << "a=" << a << " A=" << int(src[i]) << " B=" << int(eff[i]) << " byte " << i
                               << ": " << int(dst[i]) << " != " << want;
                    }
                }
            }
        }
    }
}

// The amounts where the framework skips the mix: 255 shows the effect with
// every operator, 0 the input with over and plus (atop gives black there).
TEST(Mix, ShortcutsAtTheEndsOfTheAmount) {
    struct Case {
        const char* what;
        uint32_t bpp;
        ff::MixOperator op4;
        int32_t amount;
        ff::MixResult result;
    };
    // a=1 and a=254 show that the shortcut holds only at the exact ends of the amount.
    const Case cases[] = {
        {"over 255", 3, ff::MixOperator::kPlus, 255, ff::MixResult::kEffect},
        {"over 0", 3, ff::MixOperator::kPlus, 0, ff::MixResult::kInput},
        {"plus 255", 4, ff::MixOperator::kPlus, 255, ff::MixResult::kEffect},
        {"plus 0", 4, ff::MixOperator::kPlus, 0, ff::MixResult::kInput},
        {"atop 255", 4, ff::MixOperator::kAtop, 255, ff::MixResult::kEffect},
        {"atop 0", 4, ff::MixOperator::kAtop, 0, ff::MixResult::kBlend},
        {"plus 254", 4, ff::MixOperator::kPlus, 254, ff::MixResult::kBlend},
        {"over 1", 3, ff::MixOperator::kPlus, 1, ff::MixResult::kBlend},
    };
    // Each case is checked with keepAlpha both true and false; the expected result is the same for
    // both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool keepAlpha : {true, false})
            EXPECT_EQ(ff::mixResult(ff::mixWeights(c.bpp, c.op4, c.amount, keepAlpha)), c.result);
    }
}

struct WorkedValue {
    const char* what;
    uint32_t bpp;
    ff::MixOperator op4;
    uint8_t amount, A, B, expected;
};

// One pixel of equal bytes per case, with alpha kept. Only the three colour bytes are checked,
// since a 4-byte pixel's fourth byte is the kept alpha.
TEST(Mix, WorkedValues) {
    const WorkedValue cases[] = {
        {"plus a=127", 4, ff::MixOperator::kPlus, 127, 200, 100, 150},
        {"plus a=0 gives the input", 4, ff::MixOperator::kPlus, 0, 200, 100, 200},
        {"plus a=255 gives the effect", 4, ff::MixOperator::kPlus, 255, 200, 100, 100},
        {"over a=127", 3, ff::MixOperator::kPlus, 127, 200, 100, 125},
        {"over a=127 from black", 3, ff::MixOperator::kPlus, 127, 0, 255, 63},
        {"atop a=0 gives black", 4, ff::MixOperator::kAtop, 0, 200, 100, 0},
        {"atop a=127", 4, ff::MixOperator::kAtop, 127, 200, 100, 75},
    };
    for (const WorkedValue& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> src(c.bpp, c.A), eff(c.bpp, c.B), dst(c.bpp);
        ff::mixByAmount(dst.data(), src.data(), eff.data(), 1, 1, int32_t(c.bpp), c.amount, true, c.op4, 1);
        for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(dst[k], c.expected);
    }
}

// A destination that is also the source must give what a separate destination gives, for both
// 4-byte operators at amount 99 with alpha not kept.
TEST(Mix, InPlaceGivesTheSameResult) {
    std::vector<uint8_t> src(97 * 4), eff(97 * 4), dst(97 * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 31), eff[i] = uint8_t(i * 17 + 3);
    for (auto op : {ff::MixOperator::kPlus, ff::MixOperator::kAtop}) {
        ff::mixByAmount(dst.data(), src.data(), eff.data(), 97, 1, 4, 99, false, op, 1);
        std::vector<uint8_t> inPlace = src;
        // Here the source and destination pointers name the same buffer.
        ff::mixByAmount(inPlace.data(), inPlace.data(), eff.data(), 97, 1, 4, 99, false, op, 1);
        EXPECT_EQ(inPlace, dst);
    }
}

}  // namespace
