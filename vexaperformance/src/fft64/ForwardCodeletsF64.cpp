// Level-0 forward codelets of the double-precision real FFT: split-radix decimation in frequency
// for real data (orders 0-5) and radix-4/radix-2 decimation in frequency for complex data
// (1-32 points). Sizes are template arguments, so every member compiles to straight-line code;
// each member loads its whole input before it stores, which makes it safe in place.
#include "fft64/CodeletsF64.h"
#include "fft64/ComplexMathF64.h"

#include <utility>

namespace vexaperf {
namespace {

using fft64::Add;
using fft64::Cx;
using fft64::kSqrtHalf;
using fft64::Scale;
using fft64::Sub;

// z · e^(-iπJ/16): exchanges of parts for multiples of a quarter turn, two multiplications for
// odd multiples of π/4, four otherwise.
template <int J>
inline Cx RotFwd(Cx z) {
  constexpr int j = J & 31;
  constexpr Cx u = fft64::UnitPi16(j);
  if constexpr (j == 0) {
    return z;
  } else if constexpr (j == 8) {
    return {z.im, -z.re};
  } else if constexpr (j == 16) {
    return {-z.re, -z.im};
  } else if constexpr (j == 24) {
    return {-z.im, z.re};
  } else if constexpr (j % 8 == 4) {
    if constexpr (u.re == u.im) {
      return {u.re * (z.re + z.im), u.re * (z.im - z.re)};
    } else {
      return {u.re * (z.re - z.im), u.re * (z.im + z.re)};
    }
  } else {
    return {u.re * z.re + u.im * z.im, u.re * z.im - u.im * z.re};
  }
}

// Forward 4-point butterfly on (a, b, c, d) = z0..z3 after the optional first-stage scaling.
template <bool Scaled>
inline void Butterfly4(Cx a, Cx b, Cx c, Cx d, Cx out[4], double f) {
  Cx p = Add(a, c), q = Sub(a, c), r = Add(b, d), u = Sub(b, d);
  if constexpr (Scaled) {
    p = Scale(p, f);
    q = Scale(q, f);
    r = Scale(r, f);
    u = Scale(u, f);
  }
  out[0] = Add(p, r);
  out[2] = Sub(p, r);
  out[1] = fft64::SubTimesI(q, u);
  out[3] = fft64::AddTimesI(q, u);
}

// Forward complex DFT of M points in natural order. Scaled forms multiply the sums and
// differences of the first stage by f.
template <int M, bool Scaled>
inline void ComplexFwd(const Cx* z, Cx* out, double f) {
  if constexpr (M == 1) {
    out[0] = Scaled ? Scale(z[0], f) : z[0];
  } else if constexpr (M == 2) {
    Cx s = Add(z[0], z[1]), d = Sub(z[0], z[1]);
    if constexpr (Scaled) {
      s = Scale(s, f);
      d = Scale(d, f);
    }
    out[0] = s;
    out[1] = d;
  } else if constexpr (M == 4) {
    Butterfly4<Scaled>(z[0], z[1], z[2], z[3], out, f);
  } else if constexpr (M == 8) {
    Cx s[4], t[4];
    [&]<int... n>(std::integer_sequence<int, n...>) {
      ((s[n] = Add(z[n], z[n + 4]), t[n] = Sub(z[n], z[n + 4])), ...);
      if constexpr (Scaled) ((s[n] = Scale(s[n], f), t[n] = Scale(t[n], f)), ...);
      ((t[n] = RotFwd<4 * n>(t[n])), ...);
    }
    (std::make_integer_sequence<int, 4>{});
    Cx e[4], o[4];
    ComplexFwd<4, false>(s, e, f);
    ComplexFwd<4, false>(t, o, f);
    for (int k = 0; k < 4; ++k) {
      out[2 * k] = e[k];
      out[2 * k + 1] = o[k];
    }
  } else {
    // Radix-4 pass: butterfly n takes z[n], z[n+Q], z[n+2Q], z[n+3Q]; its output j is
    // rotated by W_M^(j·n) and feeds the Q-point transform of branch j.
    constexpr int Q = M / 4;
    Cx branch[4][Q];
    [&]<int... n>(std::integer_sequence<int, n...>) {
      (
          [&] {
            Cx y[4];
            Butterfly4<Scaled>(z[n], z[n + Q], z[n + 2 * Q], z[n + 3 * Q], y, f);
            branch[0][n] = y[0];
            branch[1][n] = RotFwd<1 * n * 32 / M>(y[1]);
            branch[2][n] = RotFwd<2 * n * 32 / M>(y[2]);
            branch[3][n] = RotFwd<3 * n * 32 / M>(y[3]);
          }(),
          ...);
    }
    (std::make_integer_sequence<int, Q>{});
    for (int j = 0; j < 4; ++j) {
      Cx r[Q];
      ComplexFwd<Q, false>(branch[j], r, f);
      for (int k = 0; k < Q; ++k) out[4 * k + j] = r[k];
    }
  }
}

// Real DFT of N points given its first-stage sums s[n] = x[n] + x[n+N/2] and differences
// d[n] = x[n] - x[n+N/2]; writes X[0..N/2] as R[k] + i·I[k].
template <int N>
inline void RealFwdFromStage(const double* s, const double* d, double* R, double* I);

template <int N>
inline void RealFwd(const double* x, double* R, double* I) {
  if constexpr (N == 1) {
    R[0] = x[0];
    I[0] = 0.0;
  } else {
    double s[N / 2], d[N / 2];
    for (int n = 0; n < N / 2; ++n) {
      s[n] = x[n] + x[n + N / 2];
      d[n] = x[n] - x[n + N / 2];
    }
    RealFwdFromStage<N>(s, d, R, I);
  }
}

template <int N>
inline void RealFwdFromStage(const double* s, const double* d, double* R, double* I) {
  if constexpr (N == 2) {
    R[0] = s[0];
    R[1] = d[0];
    I[0] = I[1] = 0.0;
  } else {
    // Even bins: the real transform of s one order down.
    constexpr int Q = N / 4;
    double re[Q + 1], ie[Q + 1];
    RealFwd<N / 2>(s, re, ie);
    for (int k = 0; k <= Q; ++k) {
      R[2 * k] = re[k];
      I[2 * k] = ie[k];
    }
    // Odd bins: y[n] = (d[n] - i·d[n+Q])·W_N^n, whose Q-point DFT is X[4k+1].
    Cx y[Q], Y[Q];
    [&]<int... n>(std::integer_sequence<int, n...>) {
      ((y[n] = RotFwd<n * 32 / N>(Cx{d[n], -d[n + Q]})), ...);
    }
    (std::make_integer_sequence<int, Q>{});
    ComplexFwd<Q, false>(y, Y, 1.0);
    for (int k = 0; k < Q; ++k) {
      const int bin = 4 * k + 1;
      if (bin < N / 2) {
        R[bin] = Y[k].re;
        I[bin] = Y[k].im;
      } else {
        R[N - bin] = Y[k].re;
        I[N - bin] = -Y[k].im;
      }
    }
  }
}

template <int N, bool Scaled>
inline void RealCodelet(const double* src, double* dst, double f) {
  if constexpr (N == 1) {
    dst[0] = Scaled ? src[0] * f : src[0];
  } else {
    double s[N / 2], d[N / 2];
    for (int n = 0; n < N / 2; ++n) {
      s[n] = src[n] + src[n + N / 2];
      d[n] = src[n] - src[n + N / 2];
      if constexpr (Scaled) {
        s[n] *= f;
        d[n] *= f;
      }
    }
    double R[N / 2 + 1], I[N / 2 + 1];
    RealFwdFromStage<N>(s, d, R, I);
    // Head-packed layout: [R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1)].
    dst[0] = R[0];
    dst[1] = R[N / 2];
    for (int k = 1; k < N / 2; ++k) {
      dst[2 * k] = R[k];
      dst[2 * k + 1] = I[k];
    }
  }
}

template <int M, bool Scaled>
inline void ComplexCodelet(const double* src, double* dst, double f) {
  Cx z[M], Z[M];
  for (int n = 0; n < M; ++n) z[n] = fft64::LoadCx(src, n);
  ComplexFwd<M, Scaled>(z, Z, f);
  for (int k = 0; k < M; ++k) fft64::StoreCx(dst, k, Z[k]);
}

}  // namespace

// Order 0 and the 1-point codelet copy bit patterns unchanged (NaN payloads, -0.0).
void RealFFTCodeletF64_Order0(const double* src, double* dst) { dst[0] = src[0]; }
void RealFFTCodeletF64_Order1(const double* src, double* dst) {
  RealCodelet<2, false>(src, dst, 1.0);
}
void RealFFTCodeletF64_Order2(const double* src, double* dst) {
  RealCodelet<4, false>(src, dst, 1.0);
}
void RealFFTCodeletF64_Order3(const double* src, double* dst) {
  RealCodelet<8, false>(src, dst, 1.0);
}
void RealFFTCodeletF64_Order4(const double* src, double* dst) {
  RealCodelet<16, false>(src, dst, 1.0);
}
void RealFFTCodeletF64_Order5(const double* src, double* dst) {
  RealCodelet<32, false>(src, dst, 1.0);
}
void RealFFTCodeletScaledF64_Order0(const double* src, double* dst, double f) {
  RealCodelet<1, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order1(const double* src, double* dst, double f) {
  RealCodelet<2, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order2(const double* src, double* dst, double f) {
  RealCodelet<4, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order3(const double* src, double* dst, double f) {
  RealCodelet<8, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order4(const double* src, double* dst, double f) {
  RealCodelet<16, true>(src, dst, f);
}
void RealFFTCodeletScaledF64_Order5(const double* src, double* dst, double f) {
  RealCodelet<32, true>(src, dst, f);
}

void ComplexFFTCodeletF64_Size1(const double* src, double* dst) {
  const double re = src[0], im = src[1];
  dst[0] = re;
  dst[1] = im;
}
void ComplexFFTCodeletF64_Size2(const double* src, double* dst) {
  ComplexCodelet<2, false>(src, dst, 1.0);
}
void ComplexFFTCodeletF64_Size4(const double* src, double* dst) {
  ComplexCodelet<4, false>(src, dst, 1.0);
}
void ComplexFFTCodeletF64_Size8(const double* src, double* dst) {
  ComplexCodelet<8, false>(src, dst, 1.0);
}
void ComplexFFTCodeletF64_Size16(const double* src, double* dst) {
  ComplexCodelet<16, false>(src, dst, 1.0);
}
void ComplexFFTCodeletF64_Size32(const double* src, double* dst) {
  ComplexCodelet<32, false>(src, dst, 1.0);
}
void ComplexFFTCodeletScaledF64_Size1(const double* src, double* dst, double f) {
  ComplexCodelet<1, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size2(const double* src, double* dst, double f) {
  ComplexCodelet<2, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size4(const double* src, double* dst, double f) {
  ComplexCodelet<4, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size8(const double* src, double* dst, double f) {
  ComplexCodelet<8, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size16(const double* src, double* dst, double f) {
  ComplexCodelet<16, true>(src, dst, f);
}
void ComplexFFTCodeletScaledF64_Size32(const double* src, double* dst, double f) {
  ComplexCodelet<32, true>(src, dst, f);
}

const CodeletSlotF64 ForwardCodeletTableF64[kCodeletSlotsF64] = {
    {.plain = RealFFTCodeletF64_Order0},           {.plain = RealFFTCodeletF64_Order1},
    {.plain = RealFFTCodeletF64_Order2},           {.plain = RealFFTCodeletF64_Order3},
    {.plain = RealFFTCodeletF64_Order4},           {.plain = RealFFTCodeletF64_Order5},
    {.scaled = RealFFTCodeletScaledF64_Order0},    {.scaled = RealFFTCodeletScaledF64_Order1},
    {.scaled = RealFFTCodeletScaledF64_Order2},    {.scaled = RealFFTCodeletScaledF64_Order3},
    {.scaled = RealFFTCodeletScaledF64_Order4},    {.scaled = RealFFTCodeletScaledF64_Order5},
    {.plain = ComplexFFTCodeletF64_Size1},         {.plain = ComplexFFTCodeletF64_Size2},
    {.plain = ComplexFFTCodeletF64_Size4},         {.plain = ComplexFFTCodeletF64_Size8},
    {.plain = ComplexFFTCodeletF64_Size16},        {.plain = ComplexFFTCodeletF64_Size32},
    {.scaled = ComplexFFTCodeletScaledF64_Size1},  {.scaled = ComplexFFTCodeletScaledF64_Size2},
    {.scaled = ComplexFFTCodeletScaledF64_Size4},  {.scaled = ComplexFFTCodeletScaledF64_Size8},
    {.scaled = ComplexFFTCodeletScaledF64_Size16}, {.scaled = ComplexFFTCodeletScaledF64_Size32},
};

}  // namespace vexaperf
