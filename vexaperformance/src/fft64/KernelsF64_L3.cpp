// Level-3 double kernels: scalar arithmetic on interleaved points, one value an instruction.
#include "dispatch/LevelTarget.h"

#include <cstdint>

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
inline void Move(const double* s, int64_t from, double* d, int64_t to) { St(d, to, Ld(s, from)); }
inline void Exchange(double* x, int64_t i, int64_t j) {
  const P a = Ld(x, i);
  St(x, i, Ld(x, j));
  St(x, j, a);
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

void BitReverseCopyF64_L3(const double* src, double* dst, int32_t n, const int32_t* table) {
  if (n < 8) {
    Move(src, 0, dst, 0);
    Move(src, n - 1, dst, n - 1);
    if (n > 2) {
      Move(src, 1, dst, 2);
      Move(src, 2, dst, 1);
    }
    return;
  }
  const int64_t h = n / 2;
  const int32_t* e = table;
  for (; *e >= 2; e += 2) {
    const int64_t i = e[0] / 2, j = e[1] / 2;
    for (int side = 0; side < 2; ++side) {
      const int64_t a = side ? j : i, b = side ? i : j;
      Move(src, a, dst, b);
      Move(src, h + a, dst, b + 1);
      Move(src, a + 1, dst, h + b);
      Move(src, h + a + 1, dst, h + b + 1);
    }
  }
  // The separator stands for group 0; the singles end at the next value below 2.
  do {
    const int64_t i = *e / 2;
    Move(src, i, dst, i);
    Move(src, h + i, dst, i + 1);
    Move(src, i + 1, dst, h + i);
    Move(src, h + i + 1, dst, h + i + 1);
  } while (*++e >= 2);
}

void BitReverseInPlaceF64_L3(double* data, int32_t n, const int32_t* table) {
  if (n < 4) return;
  const int64_t h = n / 2;
  const int32_t* e = table;
  for (; *e >= 2; e += 2) {
    const int64_t i = e[0] / 2, j = e[1] / 2;
    Exchange(data, i, j);
    Exchange(data, i + 1, h + j);
    Exchange(data, h + i, j + 1);
    Exchange(data, h + i + 1, h + j + 1);
  }
  // The terminator ends the singles without an exchange of its own.
  do Exchange(data, *e / 2 + 1, h + *e / 2);
  while (*++e >= 2);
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
  if (n == 1) return;
  if (n < (1 << 17)) {
    for (int64_t k = 1; k < n / 2; ++k) {
      const int64_t p = n - k;
      const P a = Ld(data, k), b = Ld(data, p);
      const double t0 = table[2 * k], t1 = table[2 * k + 1];
      const double u = t0 * (a.im + b.im) + t1 * (a.re - b.re);
      const double v = t1 * (a.im + b.im) - t0 * (a.re - b.re);
      St(data, k, {b.re + u, v - b.im});
      St(data, p, {a.re - u, v - a.im});
    }
  } else {
    const double* coarse = table + 2 * 512;
    for (int64_t B = 0; B < n / 1024; ++B) {
      const P c = {coarse[2 * B], coarse[2 * B + 1]};
      for (int64_t k = B == 0 ? 1 : 512 * B; k < 512 * B + 512; ++k) {
        const int64_t p = n - k;
        const double* f = table + 2 * (k % 512);
        const P W = {f[0] * c.re - f[1] * c.im, f[1] * c.re + f[0] * c.im};
        const P a = Ld(data, k), b = Ld(data, p);
        const double Pr = 0.5 * (a.re - b.re), Q = 0.5 * (a.im + b.im);
        const double R = 0.5 * (a.re + b.re), D = 0.5 * (a.im - b.im);
        const double u = W.im * Pr + W.re * Q, v = W.im * Q - W.re * Pr;
        St(data, k, {R + u, D + v});
        St(data, p, {R - u, v - D});
      }
    }
  }
  data[n + 1] = -data[n + 1];
}

}  // namespace vexaperf
