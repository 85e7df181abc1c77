// Sine and single-precision tangent with the same bits on every platform the
// plug-ins are built for.
//
// Table entries such as trunc(sin(x) x 128 + 128) and the contrast curve's
// bounds from tanf change when the last bit of the sine or tangent does, and
// C libraries disagree in that bit: glibc's sin and tanf, the i686 Windows
// runtime's sin (x87 fsin, whose own reduction goes astray near multiples of
// pi) and its tanf each round a different set of arguments the other way.
// These functions give the correctly rounded result instead: the argument is
// reduced against pi/2 held to 175 bits, the series are summed in
// double-double arithmetic (about 104 bits), and the sum is rounded once. Only
// IEEE additions, multiplications and divisions of doubles are used, with no
// fused multiply-add (the build has -ffp-contract=off), so every platform
// with IEEE double arithmetic (SSE2 on x86) computes the same bits.
//
// Arguments beyond 2^20 in magnitude, far outside anything a plug-in forms,
// fall back to the C library.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ff {

namespace exact_detail {

// An unevaluated sum hi + lo with |lo| <= half an ulp of hi.
struct DD {
    double hi, lo;
};

inline DD twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Requires |a| >= |b| (or a == 0).
inline DD fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Exact product a x b as hi + lo (Dekker), without fused multiply-add.
inline DD twoProd(double a, double b) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double ta = kSplitter * a, tb = kSplitter * b;
    const double ah = ta - (ta - a), al = a - ah;
    const double bh = tb - (tb - b), bl = b - bh;
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline DD add(DD a, DD b) {
    DD s = twoSum(a.hi, b.hi);
    const DD t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

inline DD mul(DD a, DD b) {
    const DD p = twoProd(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DD neg(DD a) { return {-a.hi, -a.lo}; }

inline DD div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = add(a, neg(mul(b, {q1, 0.0})));
    const double q2 = r.hi / b.hi;
    r = add(r, neg(mul(b, {q2, 0.0})));
    const double q3 = r.hi / b.hi;
    return add(fastTwoSum(q1, q2), {q3, 0.0});
}

// pi/2 as five parts of at most 33 significant bits: k x part is exact for
// every integer k below 2^20.
constexpr double kPiOver2[5] = {0x1.921fb544p+0, 0x1.0b4611a6p-34, 0x1.3198a2ep-69, 0x1.b839a252p-104,
                                0x1.27044534p-142};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kMaxReduced = 0x1p20;

// x = k x pi/2 + r with |r| <= about pi/4; answers r and k mod 4.
inline DD reduce(double x, int& quadrant) {
    const double k = std::floor(x * kTwoOverPi + 0.5);
    quadrant = int(int64_t(k) & 3);
    DD r{x - k * kPiOver2[0], 0.0};  // exact: both lie within a factor 2 of each other
    for (int i = 1; i < 5; ++i) r = add(r, twoProd(-k, kPiOver2[i]));
    return r;
}

// Taylor coefficients as double-double pairs: (-1)^(i+1) / (2i+3)! for the
// sine, (-1)^i / (2i+4)! for the cosine, i = 0..13. Terms from i = 8 on are
// below 2^-60 of the leading one and are summed in plain double precision.
constexpr int kTerms = 14;
constexpr int kDoubleDoubleTerms = 8;
constexpr DD kSinCoeffs[kTerms] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57}, {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73}, {0x1.71de3a556c734p-19, -0x1.c154f8ddc6cp-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80}, {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97}, {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112}, {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130}, {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149}, {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
};
constexpr DD kCosCoeffs[kTerms] = {
    {0x1.5555555555555p-5, 0x1.5555555555555p-59}, {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76}, {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83}, {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101}, {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120}, {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135}, {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd1654p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153}, {-0x1.3932c5047d60ep-108, -0x1.832b7b530a627p-162},
};

// Sum of c[i] z^i, i = 0..kTerms-1.
inline DD series(const DD (&c)[kTerms], DD z) {
    double tail = c[kTerms - 1].hi;
    for (int i = kTerms - 2; i >= kDoubleDoubleTerms; --i) tail = tail * z.hi + c[i].hi;
    DD acc{tail, 0.0};
    for (int i = kDoubleDoubleTerms - 1; i >= 0; --i) acc = add(mul(acc, z), c[i]);
    return acc;
}

// sin(r) and cos(r) for |r| <= about pi/4.
inline DD sinOfReduced(DD r) {
    const DD z = mul(r, r);
    return add(r, mul(mul(r, z), series(kSinCoeffs, z)));
}
inline DD cosOfReduced(DD r) {
    const DD z = mul(r, r);
    return add(add({1.0, 0.0}, {-0.5 * z.hi, -0.5 * z.lo}), mul(mul(z, z), series(kCosCoeffs, z)));
}

// The float nearest hi + lo, which is not always the float nearest hi.
inline float roundToFloat(DD v) {
    uint64_t bits;
    std::memcpy(&bits, &v.hi, sizeof bits);
    // hi halfway between two floats: its bits below the float's 24 end in 1000...0.
    constexpr uint64_t kBelowFloat = (uint64_t(1) << 29) - 1;
    if ((bits & kBelowFloat) == (uint64_t(1) << 28) && v.lo != 0.0)
        return float(std::nextafter(v.hi, v.lo > 0.0 ? HUGE_VAL : -HUGE_VAL));
    return float(v.hi);
}

}  // namespace exact_detail

// sin(x), correctly rounded.
inline double exactSin(double x) {
    using namespace exact_detail;
    if (!std::isfinite(x)) return x - x;  // NaN
    if (std::fabs(x) < 0x1p-26) return x;  // sin(x) rounds to x
    if (std::fabs(x) >= kMaxReduced) return std::sin(x);
    int quadrant = 0;
    const DD r = reduce(x, quadrant);
    switch (quadrant) {
        case 0: return sinOfReduced(r).hi;
        case 1: return cosOfReduced(r).hi;
        case 2: return -sinOfReduced(r).hi;
        default: return -cosOfReduced(r).hi;
    }
}

// tanf(x): the tangent of a float, correctly rounded to float.
inline float exactTanf(float x) {
    using namespace exact_detail;
    const double xd = x;
    if (!std::isfinite(xd)) return x - x;  // NaN
    if (std::fabs(xd) < 0x1p-12) return x;  // tan(x) rounds to x
    if (std::fabs(xd) >= kMaxReduced) return std::tan(x);
    int quadrant = 0;
    const DD r = reduce(xd, quadrant);
    const DD s = sinOfReduced(r), c = cosOfReduced(r);
    return roundToFloat((quadrant & 1) ? neg(div(c, s)) : div(s, c));
}

}  // namespace ff
