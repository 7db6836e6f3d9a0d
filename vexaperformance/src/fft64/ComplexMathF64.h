// Constants and point arithmetic shared by the level-0 double codelets. Baseline code only:
// nothing here may be included by a translation unit built for a higher level.
#pragma once

namespace vexaperf::fft64 {

struct Cx {
  double re;
  double im;
};

inline constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;  // 0.7071067811865476
inline constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;     // exactly twice kSqrtHalf
inline constexpr double kCosPi8 = 0x1.d906bcf328d46p-1;
inline constexpr double kSinPi8 = 0x1.87de2a6aea963p-2;
inline constexpr double kCosPi16 = 0x1.f6297cff75cb0p-1;
inline constexpr double kSinPi16 = 0x1.8f8b83c69a60ap-3;  // one ulp below the nearest double
inline constexpr double kCos3Pi16 = 0x1.a9b66290ea1a3p-1;
inline constexpr double kSin3Pi16 = 0x1.1c73b39ae68c8p-1;

// cos and sin of k·π/16, taken from the seven constants by the symmetries of the circle, so
// every codelet uses exactly the same values for the same angle.
constexpr Cx UnitPi16(int k) {
  k &= 31;
  if (k >= 16) {
    const Cx u = UnitPi16(k - 16);
    return {-u.re, -u.im};
  }
  if (k > 8) {
    const Cx u = UnitPi16(k - 8);
    return {-u.im, u.re};
  }
  switch (k) {
    case 0: return {1.0, 0.0};
    case 1: return {kCosPi16, kSinPi16};
    case 2: return {kCosPi8, kSinPi8};
    case 3: return {kCos3Pi16, kSin3Pi16};
    case 4: return {kSqrtHalf, kSqrtHalf};
    case 5: return {kSin3Pi16, kCos3Pi16};
    case 6: return {kSinPi8, kCosPi8};
    case 7: return {kSinPi16, kCosPi16};
    default: return {0.0, 1.0};
  }
}

inline Cx Add(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx Sub(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx Scale(Cx a, double f) { return {a.re * f, a.im * f}; }
// a + i·b and a - i·b without multiplications.
inline Cx AddTimesI(Cx a, Cx b) { return {a.re - b.im, a.im + b.re}; }
inline Cx SubTimesI(Cx a, Cx b) { return {a.re + b.im, a.im - b.re}; }

inline Cx LoadCx(const double* p, int i) { return {p[2 * i], p[2 * i + 1]}; }
inline void StoreCx(double* p, int i, Cx v) {
  p[2 * i] = v.re;
  p[2 * i + 1] = v.im;
}

}  // namespace vexaperf::fft64
