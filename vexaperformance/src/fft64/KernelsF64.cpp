#include "fft64/KernelsF64.h"

#include "fft64/ComplexMathF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {

using fft64::Add;
using fft64::AddTimesI;
using fft64::Cx;
using fft64::LoadCx;
using fft64::StoreCx;
using fft64::Sub;
using fft64::SubTimesI;

inline Cx Mul(Cx w, Cx z) { return {w.re * z.re - w.im * z.im, w.re * z.im + w.im * z.re}; }
// conj(w)·z: the inverse direction reads the same forward-signed tables.
inline Cx MulConj(Cx w, Cx z) { return {w.re * z.re + w.im * z.im, w.re * z.im - w.im * z.re}; }

inline void CopyPoint(const double* src, int from, double* dst, int to) {
  dst[2 * to] = src[2 * from];
  dst[2 * to + 1] = src[2 * from + 1];
}

#include "fft64/InverseRecombineScalarF64.inc"

inline int Log2(int n) { return 31 - __builtin_clz(static_cast<unsigned>(n)); }

// The separator ends the pairs: the first pair whose first entry names point 0.
inline int PairCount(const int32_t* table) {
  int k = 0;
  while (table[2 * k] / 2 > 0) ++k;
  return k;
}

template <bool Inverse>
void FirstPass(double* x, int n) {
  for (int g = 0; g < n; g += 4) {
    const Cx a0 = LoadCx(x, g), a1 = LoadCx(x, g + 1), a2 = LoadCx(x, g + 2), a3 = LoadCx(x, g + 3);
    const Cx s01 = Add(a0, a1), d01 = Sub(a0, a1), s23 = Add(a2, a3), d23 = Sub(a2, a3);
    StoreCx(x, g, Add(s01, s23));
    StoreCx(x, g + 2, Sub(s01, s23));
    StoreCx(x, g + 1, Inverse ? AddTimesI(d01, d23) : SubTimesI(d01, d23));
    StoreCx(x, g + 3, Inverse ? SubTimesI(d01, d23) : AddTimesI(d01, d23));
  }
}

// Radix-2 pass over blocks of 8 for odd log2(n): point 4+j is rotated by W_8^(∓j). The value
// √½ comes from twiddle triple n/8 (w^(n/8) = (√½, -√½)).
template <bool Inverse>
void Radix2Pass8(double* x, int n, const double* twiddles) {
  const double c = twiddles[6 * (n / 8)];
  const double s = twiddles[6 * (n / 8) + 1];
  // Forward: c1 = (c, -c), c3 = (s, s) with s = -c. Inverse: the conjugates.
  const Cx c1 = Inverse ? Cx{c, c} : Cx{c, -c};
  const Cx c3 = Inverse ? Cx{s, -s} : Cx{s, s};
  for (int b = 0; b < n; b += 8) {
    for (int j = 0; j < 4; ++j) {
      const Cx u = LoadCx(x, b + j);
      const Cx z = LoadCx(x, b + 4 + j);
      Cx v;
      switch (j) {
        case 0: v = z; break;
        case 1: v = Mul(c1, z); break;
        case 2: v = Inverse ? Cx{-z.im, z.re} : Cx{z.im, -z.re}; break;
        default: v = Mul(c3, z); break;
      }
      StoreCx(x, b + j, Add(u, v));
      StoreCx(x, b + 4 + j, Sub(u, v));
    }
  }
}

// One radix-4 pass of block length L: the sub-transforms at offsets 0, Q, 2Q, 3Q hold the
// inputs of residues 0, 2, 1, 3 and take the twiddles 1, w^2j, w^j, w^3j.
template <bool Inverse>
void Radix4Pass(double* x, int n, int L, const double* twiddles) {
  const int Q = L / 4;
  const int stride = n / L;
  for (int b = 0; b < n; b += L) {
    double* blk = x + 2 * b;
    for (int j = 0; j < Q; ++j) {
      const Cx a0 = LoadCx(blk, j);
      Cx a1 = LoadCx(blk, Q + j), a2 = LoadCx(blk, 2 * Q + j), a3 = LoadCx(blk, 3 * Q + j);
      if (j != 0) {
        const double* t = twiddles + 6 * j * stride;
        const Cx w1 = {t[0], t[1]}, w2 = {t[2], t[3]}, w3 = {t[4], t[5]};
        if constexpr (Inverse) {
          a1 = MulConj(w2, a1);
          a2 = MulConj(w1, a2);
          a3 = MulConj(w3, a3);
        } else {
          a1 = Mul(w2, a1);
          a2 = Mul(w1, a2);
          a3 = Mul(w3, a3);
        }
      }
      const Cx s01 = Add(a0, a1), d01 = Sub(a0, a1), s23 = Add(a2, a3), d23 = Sub(a2, a3);
      StoreCx(blk, j, Add(s01, s23));
      StoreCx(blk, 2 * Q + j, Sub(s01, s23));
      StoreCx(blk, Q + j, Inverse ? AddTimesI(d01, d23) : SubTimesI(d01, d23));
      StoreCx(blk, 3 * Q + j, Inverse ? SubTimesI(d01, d23) : AddTimesI(d01, d23));
    }
  }
}

template <bool Inverse>
void Butterflies(double* x, int n, const double* twiddles) {
  if (n < 4) return;
  FirstPass<Inverse>(x, n);
  int L = 16;
  if (Log2(n) % 2 == 1) {
    Radix2Pass8<Inverse>(x, n, twiddles);
    L = 32;
  }
  for (; L <= n; L *= 4) Radix4Pass<Inverse>(x, n, L, twiddles);
}

}  // namespace

void BitReverseCopyF64(const double* src, double* dst, int n, const int32_t* table) {
  if (n < 8) {
    CopyPoint(src, 0, dst, 0);
    CopyPoint(src, n - 1, dst, n - 1);
    if (n > 2) {
      CopyPoint(src, 1, dst, 2);
      CopyPoint(src, 2, dst, 1);
    }
    return;
  }
  const int h = n / 2;
  const int pairs = PairCount(table);
  for (int k = 0; k < pairs; ++k) {
    const int i = table[2 * k] / 2, j = table[2 * k + 1] / 2;
    CopyPoint(src, i, dst, j);
    CopyPoint(src, h + i, dst, j + 1);
    CopyPoint(src, j, dst, i);
    CopyPoint(src, h + j, dst, i + 1);
    CopyPoint(src, i + 1, dst, h + j);
    CopyPoint(src, h + i + 1, dst, h + j + 1);
    CopyPoint(src, j + 1, dst, h + i);
    CopyPoint(src, h + j + 1, dst, h + i + 1);
  }
  const int32_t* e = table + 2 * pairs;
  do {
    const int i = *e / 2;
    CopyPoint(src, i, dst, i);
    CopyPoint(src, h + i, dst, i + 1);
    CopyPoint(src, i + 1, dst, h + i);
    CopyPoint(src, h + i + 1, dst, h + i + 1);
    ++e;
  } while (*e / 2 > 0);
}

void ComplexFFTButterfliesF64(double* x, int n, const double* twiddles) {
  Butterflies<false>(x, n, twiddles);
}

void ComplexFFTInvButterfliesF64(double* x, int n, const double* twiddles) {
  Butterflies<true>(x, n, twiddles);
}

int32_t MultiplyConstInPlaceF64(double factor, double* x, int count) {
  if (x == nullptr) return -8;
  if (count < 1) return -6;
  if (factor == 1.0) return 0;
  if (factor == 0.0) return ZeroF64(x, count);  // +0.0 even over infinities and NaNs
  for (int i = 0; i < count; ++i) x[i] *= factor;
  return 0;
}

void RealFFTForwardRecombineF64(double* x, int h, const double* table) {
  if (h == 1) return;
  if (h < kTwoLevelRecombineHalfF64) {
    for (int p = 1; p < h / 2; ++p) {
      const int q = h - p;
      const double A = x[2 * p], B = x[2 * p + 1], C = x[2 * q], D = x[2 * q + 1];
      const double t0 = table[2 * p], t1 = table[2 * p + 1];
      const double g = t0 * (B + D) + t1 * (A - C);
      const double f = t1 * (B + D) - t0 * (A - C);
      x[2 * p] = C + g;
      x[2 * q] = A - g;
      x[2 * p + 1] = f - D;
      x[2 * q + 1] = f - B;
    }
  } else {
    const double* coarse = table + 2 * 512;
    for (int p = 1; p < h / 2; ++p) {
      const int q = h - p;
      const Cx c = {coarse[2 * (p / 512)], coarse[2 * (p / 512) + 1]};
      const Cx f = {table[2 * (p % 512)], table[2 * (p % 512) + 1]};
      const Cx W = {c.re * f.re - c.im * f.im, f.re * c.im + f.im * c.re};
      const double A = x[2 * p], B = x[2 * p + 1], C = x[2 * q], D = x[2 * q + 1];
      const double a = (A - C) * 0.5, b = (B + D) * 0.5, cc = (A + C) * 0.5, e = (B - D) * 0.5;
      const double u = W.im * a + W.re * b;
      const double v = W.im * b - W.re * a;
      x[2 * p] = cc + u;
      x[2 * p + 1] = v + e;
      x[2 * q] = cc - u;
      x[2 * q + 1] = v - e;
    }
  }
  x[h + 1] = -x[h + 1];
}

void RealFFTInverseRecombineF64(const double* src, double* dst, int halfLength, int /*direction*/,
                                const double* table) {
  InverseRecombineScalar(src, dst, halfLength, table, kTwoLevelRecombineHalfF64);
}

}  // namespace vexaperf
