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

// Span 8 for odd log2 n: x[4+k] turned by e^(∓2πik/8); c = cos π/4 and -c read from record n/8.
template <bool Inv>
void Radix2Span8(double* x, int32_t n, const double* tw) {
  const double c = tw[6 * (n / 8)], mc = tw[6 * (n / 8) + 1];
  for (int64_t g = 0; g < n; g += 8) {
    for (int k = 0; k < 4; ++k) {
      const P z = Ld(x, g + 4 + k);
      P t;
      if constexpr (Inv) {
        switch (k) {
          case 0: t = z; break;
          case 1: t = {(z.re - z.im) * c, (z.re + z.im) * c}; break;
          case 2: t = {-z.im, z.re}; break;
          default: t = {(z.re + z.im) * mc, (z.re - z.im) * c}; break;
        }
      } else {
        switch (k) {
          case 0: t = z; break;
          case 1: t = {(z.re + z.im) * c, (z.im - z.re) * c}; break;
          case 2: t = {z.im, -z.re}; break;
          default: t = {(z.re - z.im) * mc, (z.re + z.im) * mc}; break;
        }
      }
      const P a = Ld(x, g + k);
      St(x, g + k, Add(a, t));
      St(x, g + 4 + k, Sub(a, t));
    }
  }
}

template <bool Inv>
void Radix4Passes(double* x, int32_t n, const double* tw) {
  if (n < 4) return;
  for (int64_t g = 0; g < n; g += 4)
    Butterfly4<Inv>(x, g, 1, Ld(x, g), Ld(x, g + 1), Ld(x, g + 2), Ld(x, g + 3));
  int64_t S = 16;
  if (__builtin_ctz(unsigned(n)) % 2 == 1) {
    Radix2Span8<Inv>(x, n, tw);
    S = 32;
  }
  for (; S <= n; S *= 4) {
    const int64_t L = S / 4, stride = n / S;
    for (int64_t g = 0; g < n; g += S) {
      Butterfly4<Inv>(x, g, L, Ld(x, g), Ld(x, g + L), Ld(x, g + 2 * L), Ld(x, g + 3 * L));
      for (int64_t k = 1; k < L; ++k) {
        const double* r = tw + 6 * k * stride;
        Butterfly4<Inv>(x, g + k, L, Ld(x, g + k), Rot<Inv>(Ld(x, g + k + L), r + 2),
                        Rot<Inv>(Ld(x, g + k + 2 * L), r), Rot<Inv>(Ld(x, g + k + 3 * L), r + 4));
      }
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
