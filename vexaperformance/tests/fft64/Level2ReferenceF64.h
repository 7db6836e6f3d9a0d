// The level-2 double kernel's order of operations, shared by the kernel tests.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "FFTOracleF64.h"

namespace fft64test {

// The level-2 kernel's order of operations written out point by point from its definition: the
// kernel gives these bits for every n, which pins the pass plan, the operation order and √½.
struct Cd {
  double re, im;
};
inline Cd operator+(Cd a, Cd b) { return {a.re + b.re, a.im + b.im}; }
inline Cd operator-(Cd a, Cd b) { return {a.re - b.re, a.im - b.im}; }
inline Cd MinusI(Cd a) { return {a.im, -a.re}; }
inline Cd PlusI(Cd a) { return {-a.im, a.re}; }

struct Level2Reference {
  bool inv;
  bool productsFirstOnFirstPass = false;  // the separate-array kernels' radix-8 first pass
  std::vector<int> plan = {};  // radices of the passes, first to last; empty: level 2's own plan
  static constexpr double c = 0x1.6a09e667f3bccp-1;  // 0x3FE6A09E667F3BCC

  Cd Rot(Cd a) const { return inv ? PlusI(a) : MinusI(a); }
  void R4(Cd a0, Cd a1, Cd a2, Cd a3, Cd* y) const {
    const Cd s0 = a0 + a2, d0 = a0 - a2, s1 = a1 + a3, d1 = Rot(a1 - a3);
    y[0] = s0 + s1;
    y[1] = d0 + d1;
    y[2] = s0 - s1;
    y[3] = d0 - d1;
  }
  void R8(const Cd* a, bool interleaved, Cd* y) const {
    Cd E[4], O[4];
    R4(a[0], a[2], a[4], a[6], E);
    R4(a[1], a[3], a[5], a[7], O);
    if (interleaved) {
      const Cd m1 = MinusI(O[1]), m3 = MinusI(O[3]);
      const Cd t1 = inv ? O[1] - m1 : O[1] + m1, t3 = inv ? O[3] + m3 : O[3] - m3;
      O[1] = {t1.re * c, t1.im * c};
      O[3] = {t3.re * -c, t3.im * -c};
    } else {
      const double r1 = c * O[1].re, i1 = c * O[1].im, r3 = -c * O[3].re, i3 = -c * O[3].im;
      O[1] = inv ? Cd{r1 - i1, i1 + r1} : Cd{r1 + i1, i1 - r1};
      O[3] = inv ? Cd{r3 + i3, i3 - r3} : Cd{r3 - i3, i3 + r3};
    }
    O[2] = Rot(O[2]);
    for (int t = 0; t < 4; ++t) {
      y[t] = E[t] + O[t];
      y[t + 4] = E[t] - O[t];
    }
  }
  Cd Twiddle(Cd u, Cd w) const {
    if (inv) return {u.re * w.re + u.im * w.im, w.re * u.im - w.im * u.re};
    return {u.re * w.re - u.im * w.im, w.re * u.im + w.im * u.re};
  }

  std::vector<Cd> Run(const std::vector<Cd>& x, const double* tw) const {
    const int n = int(x.size()), m = std::countr_zero(uint64_t(n));
    std::vector<Cd> y(n);
    if (n == 8) {
      R8(x.data(), true, y.data());
      return y;
    }
    const int first = !plan.empty() ? plan[0] : n == 64 || (n >= 512 && n != 1024) ? 8 : 4;
    const int firstBits = first == 8 ? 3 : 2;
    for (int g = 0; g < n / first; ++g) {
      const int q = int(ReverseBits(uint64_t(g), m - firstBits));
      Cd a[8];
      for (int j = 0; j < first; ++j) a[j] = x[q + j * (n / first)];
      if (first == 4)
        R4(a[0], a[1], a[2], a[3], &y[first * g]);
      else
        R8(a, !productsFirstOnFirstPass, &y[first * g]);
    }
    const int rev4[4] = {0, 2, 1, 3}, rev8[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int s = first, pass = 1; s < n; ++pass) {
      const int r = n / s;
      const int R = !plan.empty()                    ? plan[pass]
                    : r == 8                         ? 8
                    : r == 4                         ? 4
                    : r == 16 || r == 32 || r == 128 ? 4
                                                     : 8;
      for (int b0 = 0; b0 < n; b0 += R * s)
        for (int k = 0; k < s; ++k) {
          const double* rec = tw + (k / 2) * 4 * (R - 1);
          Cd u[8], out[8];
          for (int e = 0; e < R; ++e) {
            const int rho = R == 4 ? rev4[e] : rev8[e];
            u[e] = y[b0 + k + rho * s];
            if (e > 0) {
              const double* w = rec + 4 * (e - 1);
              u[e] = Twiddle(u[e], {w[k % 2], w[2 + k % 2]});
            }
          }
          if (R == 4)
            R4(u[0], u[1], u[2], u[3], out);
          else
            R8(u, false, out);
          for (int t = 0; t < R; ++t) y[b0 + k + t * s] = out[t];
        }
      tw += (s / 2) * 4 * (R - 1);
      s *= R;
    }
    return y;
  }
};

}  // namespace fft64test
