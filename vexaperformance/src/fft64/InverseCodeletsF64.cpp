// Level-0 inverse codelets of the double-precision real FFT (unnormalised, sign +). The
// rounding steps follow fixed rules (which products are formed first, where the factor of a
// scaled member enters), so these members give the same bits wherever they are rebuilt.
#include "fft64/CodeletsF64.h"
#include "fft64/ComplexMathF64.h"

#include <utility>

namespace vexaperf {
namespace {

using fft64::Add;
using fft64::AddTimesI;
using fft64::Cx;
using fft64::kSqrt2;
using fft64::kSqrtHalf;
using fft64::Scale;
using fft64::Sub;
using fft64::SubTimesI;

// ---------------------------------------------------------------------------------------------
// Real inverse: split-radix decimation in frequency on the output index, every sub-problem a
// real inverse transform of a head-packed half spectrum.

// General rotation of (a, b) by e^(+iθ), θ = J·π/16: each product rounded, then one addition.
template <int J>
inline Cx RotGeneral(Cx t) {
  constexpr Cx u = fft64::UnitPi16(J);
  return {t.re * u.re - t.im * u.im, t.re * u.im + t.im * u.re};
}

template <int M>
inline void RealInv(const double* y, double* x);

// The first layer of a split-radix step on an M-point head-packed input.
template <int M>
struct FirstLayer {
  static constexpr int Q = M / 4;
  double p[Q], m[Q], g[Q], j[Q];  // index 0 of g and j unused
  double r, d;

  void Load(const double* y) {
    constexpr int H = M / 2;
    p[0] = y[0] + y[1];
    m[0] = y[0] - y[1];
    r = 2.0 * y[2 * Q];
    d = 2.0 * y[2 * Q + 1];
    for (int k = 1; k < Q; ++k) {
      const double rk = y[2 * k], ik = y[2 * k + 1];
      const double rh = y[2 * (H - k)], ih = y[2 * (H - k) + 1];
      p[k] = rk + rh;
      m[k] = rk - rh;
      g[k] = ik - ih;
      j[k] = ik + ih;
    }
    g[0] = j[0] = 0.0;
  }

  void Scale(double f) {
    r *= f;
    d *= f;
    for (int k = 0; k < Q; ++k) {
      p[k] *= f;
      m[k] *= f;
      if (k > 0) {
        g[k] *= f;
        j[k] *= f;
      }
    }
  }
};

// Outputs 2n from U, 4n+1 from V and 4n+3 from W, given the first layer.
template <int M>
inline void RealInvFromLayer(const FirstLayer<M>& L, double* x) {
  constexpr int Q = M / 4;
  constexpr int E = M / 8;
  double even[M / 2];
  if constexpr (M == 32) {
    // U (16 points) by one radix-2 step of decimation in frequency.
    double U[16];
    U[0] = L.p[0];
    U[1] = L.r;
    for (int k = 1; k < 8; ++k) {
      U[2 * k] = L.p[k];
      U[2 * k + 1] = L.g[k];
    }
    FirstLayer<16> L2;
    L2.Load(U);
    double evenU[8], oddU[8];
    double A[8] = {L2.p[0], L2.r, L2.p[1], L2.g[1], L2.p[2], L2.g[2], L2.p[3], L2.g[3]};
    RealInv<8>(A, evenU);
    const Cx z1 = RotGeneral<2>(Cx{L2.m[1], L2.j[1]});
    const Cx z2 = {(L2.m[2] - L2.j[2]) * kSqrtHalf, (L2.m[2] + L2.j[2]) * kSqrtHalf};
    const Cx z3 = RotGeneral<6>(Cx{L2.m[3], L2.j[3]});
    double B[8] = {L2.m[0], -L2.d, z1.re, z1.im, z2.re, z2.im, z3.re, z3.im};
    RealInv<8>(B, oddU);
    for (int n = 0; n < 8; ++n) {
      even[2 * n] = evenU[n];
      even[2 * n + 1] = oddU[n];
    }
  } else {
    double U[M / 2];
    U[0] = L.p[0];
    U[1] = L.r;
    for (int k = 1; k < Q; ++k) {
      U[2 * k] = L.p[k];
      U[2 * k + 1] = L.g[k];
    }
    RealInv<M / 2>(U, even);
  }

  double V[Q], W[Q];
  V[0] = L.m[0] - L.d;
  W[0] = L.m[0] + L.d;
  if constexpr (M >= 8) {
    V[1] = (L.m[E] - L.j[E]) * kSqrt2;
    W[1] = (L.m[E] + L.j[E]) * -kSqrt2;
    [&]<int... k>(std::integer_sequence<int, k...>) {
      (
          [&] {
            constexpr int kk = k + 1;
            const Cx t = {L.m[kk] - L.j[Q - kk], L.j[kk] - L.m[Q - kk]};
            const Cx u = {L.m[kk] + L.j[Q - kk], L.j[kk] + L.m[Q - kk]};
            const Cx v = RotGeneral<kk * 32 / M>(t);
            const Cx w = RotGeneral<3 * kk * 32 / M>(u);
            V[2 * kk] = v.re;
            V[2 * kk + 1] = v.im;
            W[2 * kk] = w.re;
            W[2 * kk + 1] = w.im;
          }(),
          ...);
    }
    (std::make_integer_sequence<int, E - 1>{});
  }
  double xv[Q], xw[Q];
  RealInv<Q>(V, xv);
  RealInv<Q>(W, xw);
  for (int n = 0; n < M / 2; ++n) x[2 * n] = even[n];
  for (int n = 0; n < Q; ++n) {
    x[4 * n + 1] = xv[n];
    x[4 * n + 3] = xw[n];
  }
}

template <int M>
inline void RealInv(const double* y, double* x) {
  if constexpr (M == 1) {
    x[0] = y[0];
  } else if constexpr (M == 2) {
    const double a = y[0], b = y[1];
    x[0] = a + b;
    x[1] = a - b;
  } else {
    FirstLayer<M> L;
    L.Load(y);
    RealInvFromLayer<M>(L, x);
  }
}

template <int M, bool Scaled>
inline void RealInvCodelet(const double* src, double* dst, double f) {
  FirstLayer<M> L;
  L.Load(src);  // reads every input before anything is stored
  if constexpr (Scaled) L.Scale(f);
  double x[M];
  RealInvFromLayer<M>(L, x);
  for (int n = 0; n < M; ++n) dst[n] = x[n];
}

// ---------------------------------------------------------------------------------------------
// Complex inverse: radix-4 decimation in frequency with w = e^(+2πi/P).

enum class QuarterForm { SumFirst, ProductFirst };

// Rotation of u by e^(+iπJ/16).
template <int J, QuarterForm F>
inline Cx RotInv(Cx u) {
  constexpr int j = J & 31;
  if constexpr (j == 0) {
    return u;
  } else if constexpr (j == 8) {
    return {-u.im, u.re};
  } else if constexpr (j == 16) {
    return {-u.re, -u.im};
  } else if constexpr (j == 24) {
    return {u.im, -u.re};
  } else if constexpr (j == 4 || j == 12) {
    if constexpr (F == QuarterForm::SumFirst) {
      if constexpr (j == 4)
        return {(u.re - u.im) * kSqrtHalf, (u.re + u.im) * kSqrtHalf};
      else
        return {-((u.re + u.im) * kSqrtHalf), (u.re - u.im) * kSqrtHalf};
    } else {
      const Cx p = {u.re * kSqrtHalf, u.im * kSqrtHalf};
      if constexpr (j == 4)
        return {p.re - p.im, p.re + p.im};
      else
        return {-p.re - p.im, p.re - p.im};
    }
  } else {
    static_assert(j % 4 != 0, "odd multiples of π/4 other than π/4 and 3π/4 do not occur");
    return RotGeneral<j>(u);
  }
}

template <int P, bool Scaled>
inline void ComplexInv(const Cx* z, Cx* X, double f) {
  constexpr int Q = P / 4;
  constexpr QuarterForm form = P == 8 ? QuarterForm::ProductFirst : QuarterForm::SumFirst;
  Cx y[4][Q];
  [&]<int... n>(std::integer_sequence<int, n...>) {
    (
        [&] {
          const Cx a = z[n], b = z[n + Q], c = z[n + 2 * Q], d = z[n + 3 * Q];
          Cx s0 = Add(a, c), s1 = Sub(a, c), t0 = Add(b, d), t1 = Sub(b, d);
          if constexpr (Scaled) {
            s0 = Scale(s0, f);
            s1 = Scale(s1, f);
            t0 = Scale(t0, f);
            t1 = Scale(t1, f);
          }
          y[0][n] = Add(s0, t0);
          y[1][n] = RotInv<n * 32 / P, form>(AddTimesI(s1, t1));
          y[2][n] = RotInv<2 * n * 32 / P, form>(Sub(s0, t0));
          y[3][n] = RotInv<3 * n * 32 / P, form>(SubTimesI(s1, t1));
        }(),
        ...);
  }
  (std::make_integer_sequence<int, Q>{});
  for (int j = 0; j < 4; ++j) {
    if constexpr (P == 4) {
      X[j] = y[j][0];
    } else if constexpr (P == 8) {
      X[j] = Add(y[j][0], y[j][1]);
      X[j + 4] = Sub(y[j][0], y[j][1]);
    } else if constexpr (P == 16) {
      Cx r[4];
      ComplexInv<4, false>(y[j], r, 1.0);
      for (int k = 0; k < 4; ++k) X[4 * k + j] = r[k];
    } else {
      Cx r[8];
      ComplexInv<8, false>(y[j], r, 1.0);
      for (int k = 0; k < 8; ++k) X[4 * k + j] = r[k];
    }
  }
}

template <int P, bool Scaled>
inline void ComplexInvCodelet(const double* src, double* dst, double f) {
  Cx z[P], X[P];
  for (int n = 0; n < P; ++n) z[n] = fft64::LoadCx(src, n);
  ComplexInv<P, Scaled>(z, X, f);
  for (int k = 0; k < P; ++k) fft64::StoreCx(dst, k, X[k]);
}

}  // namespace

void RealFFTInvCodelet4F64(const double* src, double* dst) {
  RealInvCodelet<4, false>(src, dst, 1.0);
}
void RealFFTInvCodelet8F64(const double* src, double* dst) {
  RealInvCodelet<8, false>(src, dst, 1.0);
}
void RealFFTInvCodelet16F64(const double* src, double* dst) {
  RealInvCodelet<16, false>(src, dst, 1.0);
}
void RealFFTInvCodelet32F64(const double* src, double* dst) {
  RealInvCodelet<32, false>(src, dst, 1.0);
}
void RealFFTInvScaledCodelet4F64(const double* src, double* dst, double f) {
  RealInvCodelet<4, true>(src, dst, f);
}
void RealFFTInvScaledCodelet8F64(const double* src, double* dst, double f) {
  RealInvCodelet<8, true>(src, dst, f);
}
void RealFFTInvScaledCodelet16F64(const double* src, double* dst, double f) {
  RealInvCodelet<16, true>(src, dst, f);
}
void RealFFTInvScaledCodelet32F64(const double* src, double* dst, double f) {
  RealInvCodelet<32, true>(src, dst, f);
}

void ComplexFFTInvCodelet4F64(const double* src, double* dst) {
  ComplexInvCodelet<4, false>(src, dst, 1.0);
}
void ComplexFFTInvCodelet8F64(const double* src, double* dst) {
  ComplexInvCodelet<8, false>(src, dst, 1.0);
}
void ComplexFFTInvCodelet16F64(const double* src, double* dst) {
  ComplexInvCodelet<16, false>(src, dst, 1.0);
}
void ComplexFFTInvCodelet32F64(const double* src, double* dst) {
  ComplexInvCodelet<32, false>(src, dst, 1.0);
}
void ComplexFFTInvScaledCodelet4F64(const double* src, double* dst, double f) {
  ComplexInvCodelet<4, true>(src, dst, f);
}
void ComplexFFTInvScaledCodelet8F64(const double* src, double* dst, double f) {
  ComplexInvCodelet<8, true>(src, dst, f);
}
void ComplexFFTInvScaledCodelet16F64(const double* src, double* dst, double f) {
  ComplexInvCodelet<16, true>(src, dst, f);
}
void ComplexFFTInvScaledCodelet32F64(const double* src, double* dst, double f) {
  ComplexInvCodelet<32, true>(src, dst, f);
}

const CodeletSlotF64 InverseCodeletTableF64[kInverseCodeletSlotsF64] = {
    {.plain = RealFFTCodeletF64_Order0},
    {.plain = RealFFTCodeletF64_Order1},
    {.plain = RealFFTInvCodelet4F64},
    {.plain = RealFFTInvCodelet8F64},
    {.plain = RealFFTInvCodelet16F64},
    {.plain = RealFFTInvCodelet32F64},
    {.scaled = RealFFTCodeletScaledF64_Order0},
    {.scaled = RealFFTCodeletScaledF64_Order1},
    {.scaled = RealFFTInvScaledCodelet4F64},
    {.scaled = RealFFTInvScaledCodelet8F64},
    {.scaled = RealFFTInvScaledCodelet16F64},
    {.scaled = RealFFTInvScaledCodelet32F64},
    {.plain = ComplexFFTCodeletF64_Size1},
    {.plain = ComplexFFTCodeletF64_Size2},
    {.plain = ComplexFFTInvCodelet4F64},
    {.plain = ComplexFFTInvCodelet8F64},
    {.plain = ComplexFFTInvCodelet16F64},
    {.plain = ComplexFFTInvCodelet32F64},
    {.scaled = ComplexFFTCodeletScaledF64_Size1},
    {.scaled = ComplexFFTCodeletScaledF64_Size2},
    {.scaled = ComplexFFTInvScaledCodelet4F64},
    {.scaled = ComplexFFTInvScaledCodelet8F64},
    {.scaled = ComplexFFTInvScaledCodelet16F64},
    {.scaled = ComplexFFTInvScaledCodelet32F64},
    {.plain = nullptr},
    {.plain = nullptr},
    {.plain = nullptr},
    {.plain = nullptr},
    {.plain = nullptr},
};

}  // namespace vexaperf
