// Level-3 double kernels: scalar arithmetic on interleaved points, one value an instruction.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/KernelsF64.h"
#include "fft64/Level3F64.h"
#include "scalebodies/ScaleBodies.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {

struct P {
  double re, im;
};

inline P Ld(const double* x, int64_t i) { return {x[2 * i], x[2 * i + 1]}; }
inline void St(double* x, int64_t i, P v) {
  x[2 * i] = v.re;
  x[2 * i + 1] = v.im;
}
inline P Add(P a, P b) { return {a.re + b.re, a.im + b.im}; }
inline P Sub(P a, P b) { return {a.re - b.re, a.im - b.im}; }
// x·w, or x·conj(w) for the inverse direction (the tables hold forward-signed values).
template <bool Inv>
inline P Rot(P x, const double* w) {
  if constexpr (Inv)
    return {x.re * w[0] + x.im * w[1], x.im * w[0] - x.re * w[1]};
  else
    return {x.re * w[0] - x.im * w[1], x.im * w[0] + x.re * w[1]};
}

// The four outputs of a radix-4 butterfly whose inputs are already rotated: forward
// (a-b) - i(c-d) at offset 1, inverse (a-b) + i(c-d).
template <bool Inv>
inline void Butterfly4(double* x, int64_t i0, int64_t L, P a, P b, P c, P d) {
  const P s = Add(a, b), e = Sub(a, b), t = Add(c, d), f = Sub(c, d);
  St(x, i0, Add(s, t));
  St(x, i0 + 2 * L, Sub(s, t));
  const P up = {e.re - f.im, e.im + f.re}, down = {e.re + f.im, e.im - f.re};
  St(x, i0 + L, Inv ? up : down);
  St(x, i0 + 3 * L, Inv ? down : up);
}

// Span 8 for odd log2 n, one group of eight a step: x[4+k] turned by e^(∓2πik/8) without
// products for k = 0, 2 and as (re ± im)·c for k = 1, 3; c = cos π/4 and -c read from record n/8.
template <bool Inv>
void Radix2Span8(double* x, int32_t n, const double* tw) {
  const double c = tw[6 * (n / 8)], mc = tw[6 * (n / 8) + 1];
  for (int64_t g = 0; g < n; g += 8) {
    const P z0 = Ld(x, g + 4), z1 = Ld(x, g + 5), z2 = Ld(x, g + 6), z3 = Ld(x, g + 7);
    P t1, t2, t3;
    if constexpr (Inv) {
      t1 = {(z1.re - z1.im) * c, (z1.re + z1.im) * c};
      t2 = {-z2.im, z2.re};
      t3 = {(z3.re + z3.im) * mc, (z3.re - z3.im) * c};
    } else {
      t1 = {(z1.re + z1.im) * c, (z1.im - z1.re) * c};
      t2 = {z2.im, -z2.re};
      t3 = {(z3.re - z3.im) * mc, (z3.re + z3.im) * mc};
    }
    const P a0 = Ld(x, g), a1 = Ld(x, g + 1), a2 = Ld(x, g + 2), a3 = Ld(x, g + 3);
    St(x, g, Add(a0, z0));
    St(x, g + 4, Sub(a0, z0));
    St(x, g + 1, Add(a1, t1));
    St(x, g + 5, Sub(a1, t1));
    St(x, g + 2, Add(a2, t2));
    St(x, g + 6, Sub(a2, t2));
    St(x, g + 3, Add(a3, t3));
    St(x, g + 7, Sub(a3, t3));
  }
}

// Column k (k ≥ 1) of a radix-4 pass with record r = (W^k, W^2k, W^3k).
template <bool Inv>
inline void Column4(double* x, int64_t i, int64_t L, const double* r) {
  Butterfly4<Inv>(x, i, L, Ld(x, i), Rot<Inv>(Ld(x, i + L), r + 2), Rot<Inv>(Ld(x, i + 2 * L), r),
                  Rot<Inv>(Ld(x, i + 3 * L), r + 4));
}
template <bool Inv>
inline void Column0(double* x, int64_t i, int64_t L) {
  Butterfly4<Inv>(x, i, L, Ld(x, i), Ld(x, i + L), Ld(x, i + 2 * L), Ld(x, i + 3 * L));
}

// The first radix-4 pass (span S = 4L of 16 or 32): every group written out column by column,
// its L - 1 records picked once before the groups.
template <bool Inv, int L>
void FirstRadix4(double* x, int32_t n, const double* tw) {
  const int64_t stride = n / (4 * L);
  const double* r[L];
  for (int k = 1; k < L; ++k) r[k] = tw + 6 * k * stride;
  for (int64_t g = 0; g < n; g += 4 * L) {
    Column0<Inv>(x, g, L);
#pragma GCC unroll 8
    for (int k = 1; k < L; ++k) Column4<Inv>(x, g + k, L, r[k]);
  }
}

template <bool Inv>
void Radix4Passes(double* x, int32_t n, const double* tw) {
  if (n < 4) return;
  for (int64_t g = 0; g < n; g += 4) Column0<Inv>(x, g, 1);
  int64_t S = 16;
  if (__builtin_ctz(unsigned(n)) % 2 == 1) {
    Radix2Span8<Inv>(x, n, tw);
    S = 32;
  }
  if (S > n) return;
  if (S == 16)
    FirstRadix4<Inv, 4>(x, n, tw);
  else
    FirstRadix4<Inv, 8>(x, n, tw);
  // Later passes step through the records by the stride n/S instead of indexing them.
  for (S *= 4; S <= n; S *= 4) {
    const int64_t L = S / 4, step = 6 * (n / S);
    for (int64_t g = 0; g < n; g += S) {
      Column0<Inv>(x, g, L);
      const double* r = tw + step;
      for (int64_t k = 1; k < L; ++k, r += step) Column4<Inv>(x, g + k, L, r);
    }
  }
}

}  // namespace

// The permutations and the recombination are scalar moves and scalar arithmetic at level 0
// already, with the same tables: level 3 runs them.
void BitReverseCopyF64_L3(const double* src, double* dst, int32_t n, const int32_t* table) {
  BitReverseCopyF64(src, dst, n, table);
}

void BitReverseInPlaceF64_L3(double* data, int32_t n, const int32_t* table) {
  BitReverseInPlaceF64(data, n, table);
}

void ComplexFFTFwdKernelF64_L3(double* data, int32_t n, const double* twiddles) {
  Radix4Passes<false>(data, n, twiddles);
}

void ComplexFFTInvButterfliesF64_L3(double* data, int32_t n, const double* twiddles) {
  Radix4Passes<true>(data, n, twiddles);
}

int32_t MultiplyConstInPlaceF64_L3(double factor, double* data, int32_t count) {
  if (data == nullptr) return -8;
  if (count < 1) return -6;
  if (factor == 1.0) return 0;
  if (factor == 0.0) return ZeroF64_L3(data, count);
  MultiplyConstBodyF64_L3(factor, data, count);
  return 0;
}

void RealFFTRecombineFwdF64_L3(double* data, int32_t n, int32_t /*direction*/,
                               const double* table) {
  RealFFTForwardRecombineF64(data, n, table);
}

}  // namespace vexaperf
