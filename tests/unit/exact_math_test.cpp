// The sine and tangent the kernels share across platforms: correctly rounded
// where C libraries round the other way, and exact at the values that the
// effects' edge cases turn on. The same program runs on Linux and, built for
// Windows, under Wine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/exact_math.h"

namespace {

uint64_t bitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

struct SineCase {
    const char* why;
    double x;
    double sine;  // correctly rounded
};

const SineCase kSineCases[] = {
    {"glibc rounds up", -0x1.5acfac62ac458p+5, 0x1.2e030c569fa0dp-1},
    {"glibc rounds down", -0x1.5056698e53d1ap+6, -0x1.58b615b1b2697p-1},
    {"glibc rounds down", 0x1.12bd1ca953b34p+5, 0x1.b54b5e7362eedp-3},
    {"the x87 sine is one unit off", 0x1.922314ac7d6fp+3, 0x1.afb41c8221c4ap-12},
    {"the x87 sine is 24 units off", 0x1.f6a7aafb5ea4cp+6, 0x1.0cc163da8a0a4p-15},
    {"the x87 sine is two units off", -0x1.5fdb24c66c8cbp+7, 0x1.33aa9734402d2p-10},
    // Signs that decide truncated table entries.
    {"the double nearest pi: tiny and positive", 3.141592653589793, 0x1.1a62633145c07p-53},
    {"8 pi: tiny and negative", 8 * 3.141592653589793, -0x1.1a62633145c07p-50},
    {"pi/2 from the pi/256 step", 128 * 0.01227184630308513, 1.0},
    {"255 pi/256", 255 * 0.01227184630308513, 0x1.921d1fcdec7b3p-7},
    {"tiny argument", 0x1p-30, 0x1p-30},
    {"negative zero", -0.0, -0.0},
};

TEST(ExactMath, SineIsCorrectlyRounded) {
    for (const SineCase& c : kSineCases) {
        EXPECT_EQ(bitsOf(ff::exactSin(c.x)), bitsOf(c.sine)) << c.why << ": sin(" << std::hexfloat << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(ff::exactSin(NAN)));
    EXPECT_TRUE(std::isnan(ff::exactSin(INFINITY)));
}

struct TangentCase {
    const char* why;
    float x;
    float tangent;  // correctly rounded
};

const TangentCase kTangentCases[] = {
    {"glibc rounds up", 0x1.a23266p-9f, 0x1.a232c2p-9f},
    {"glibc rounds down", 0x1.addc2p-9f, 0x1.addc86p-9f},
    {"glibc rounds up (contrast 1e-5)", 0x1.921eaep+0f, 0x1.f1de2cp+15f},
    {"the angle nearest pi/4 gives exactly 1", 0.785398185f, 1.0f},
    {"the float just above pi/2 (contrast 0)", 1.57079637f, -0x1.5d1494p+24f},
    {"the largest float below pi/2", 1.57079625f, 0x1.9437b4p+23f},
    {"tiny argument", 0x1p-20f, 0x1p-20f},
};

TEST(ExactMath, SinglePrecisionTangentIsCorrectlyRounded) {
    for (const TangentCase& c : kTangentCases) {
        EXPECT_EQ(bitsOf(ff::exactTanf(c.x)), bitsOf(c.tangent)) << c.why << ": tanf(" << std::hexfloat << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(ff::exactTanf(NAN)));
}

// The brightness-and-contrast curve's slope t = tanf(float((1 - C) x pi/2))
// and its bounds trunc(128 +- 128 t) at the contrasts of the curve table.
TEST(ExactMath, ContrastSlopesAndBounds) {
    struct Row {
        float contrast;
        double t;  // to the printed digits
        int hi, lo;
    };
    const Row rows[] = {{0.1f, 6.313751, 936, -680},   {0.25f, 2.414214, 437, -181}, {0.5f, 1.0, 256, 0},
                        {0.66f, 0.591398, 203, 52},    {0.75f, 0.414214, 181, 74},   {0.9f, 0.158384, 148, 107}};
    for (const Row& r : rows) {
        const float theta = float(double(1.0f - r.contrast) * 1.5707963267948966);
        const double t = ff::exactTanf(theta);
        EXPECT_NEAR(t, r.t, 5e-7) << r.contrast;
        EXPECT_EQ(int32_t(128 + 128 * t), r.hi) << r.contrast;
        EXPECT_EQ(int32_t(128 - 128 * t), r.lo) << r.contrast;
    }
}

}  // namespace
