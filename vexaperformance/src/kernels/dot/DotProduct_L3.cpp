// Level-3 dot products: scalar sums only (the float kernel of level 3 is the level-2 one).
#include "kernels/dot/DotProductCore.inl"
#include "kernels/dot/DotProductKernels.h"

namespace vexaperf {

// Four scalar sums: blocks of eight feed s0..s3 twice; the rest feeds s0..s3 once when four or
// more remain, then s0 and s1 when two or three remain, then s0.
void DotProductF64_L3(const double* a, const double* b, int32_t n, double* out) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int32_t i = 0;
  for (; n - i >= 8; i += 8) {
    s0 = s0 + Ld(a + i) * Ld(b + i);
    s1 = s1 + Ld(a + (i + 1)) * Ld(b + (i + 1));
    s2 = s2 + Ld(a + (i + 2)) * Ld(b + (i + 2));
    s3 = s3 + Ld(a + (i + 3)) * Ld(b + (i + 3));
    s0 = s0 + Ld(a + (i + 4)) * Ld(b + (i + 4));
    s1 = s1 + Ld(a + (i + 5)) * Ld(b + (i + 5));
    s2 = s2 + Ld(a + (i + 6)) * Ld(b + (i + 6));
    s3 = s3 + Ld(a + (i + 7)) * Ld(b + (i + 7));
  }
  if (n - i >= 4) {
    s0 = s0 + Ld(a + i) * Ld(b + i);
    s1 = s1 + Ld(a + (i + 1)) * Ld(b + (i + 1));
    s2 = s2 + Ld(a + (i + 2)) * Ld(b + (i + 2));
    s3 = s3 + Ld(a + (i + 3)) * Ld(b + (i + 3));
    i += 4;
  }
  if (n - i >= 2) {
    s0 = s0 + Ld(a + i) * Ld(b + i);
    s1 = s1 + Ld(a + (i + 1)) * Ld(b + (i + 1));
    i += 2;
  }
  if (i < n) s0 = s0 + Ld(a + i) * Ld(b + i);
  *out = (s0 + s1) + (s2 + s3);
}

// Complex double by real double: even-offset elements feed (s0, s1), odd ones (s2, s3).
void DotProductF64CF64_L3(const double* a, const double* b, uint32_t n, double* out) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  uint32_t i = 0;
  for (; n - i >= 4; i += 4) {
    s0 = s0 + Ld(a + i) * Ld(b + (2 * i));
    s1 = s1 + Ld(a + i) * Ld(b + (2 * i + 1));
    s2 = s2 + Ld(a + (i + 1)) * Ld(b + (2 * i + 2));
    s3 = s3 + Ld(a + (i + 1)) * Ld(b + (2 * i + 3));
    s0 = s0 + Ld(a + (i + 2)) * Ld(b + (2 * i + 4));
    s1 = s1 + Ld(a + (i + 2)) * Ld(b + (2 * i + 5));
    s2 = s2 + Ld(a + (i + 3)) * Ld(b + (2 * i + 6));
    s3 = s3 + Ld(a + (i + 3)) * Ld(b + (2 * i + 7));
  }
  if (n - i >= 2) {
    s0 = s0 + Ld(a + i) * Ld(b + (2 * i));
    s1 = s1 + Ld(a + i) * Ld(b + (2 * i + 1));
    s2 = s2 + Ld(a + (i + 1)) * Ld(b + (2 * i + 2));
    s3 = s3 + Ld(a + (i + 1)) * Ld(b + (2 * i + 3));
    i += 2;
  }
  if (i < n) {
    s0 = s0 + Ld(a + i) * Ld(b + (2 * i));
    s1 = s1 + Ld(a + i) * Ld(b + (2 * i + 1));
  }
  out[0] = s0 + s2;
  out[1] = s1 + s3;
}

// Complex by complex: even-offset elements into (re0, im0), odd ones into (re1, im1); each
// element adds its two real products, then subtracts or adds the cross ones.
void DotProductCF64_L3(const double* a, const double* b, uint32_t n, double* out) {
  double re[2] = {0, 0}, im[2] = {0, 0};
  auto add = [&](int slot, uint32_t k) {
    const double ar = Ld(a + (2 * k)), ai = Ld(a + (2 * k + 1)), br = Ld(b + (2 * k)),
                 bi = Ld(b + (2 * k + 1));
    re[slot] = (re[slot] + ar * br) - ai * bi;
    im[slot] = (im[slot] + ar * bi) + ai * br;
  };
  uint32_t i = 0;
  for (; n - i >= 2; i += 2) {
    add(0, i);
    add(1, i + 1);
  }
  if (i < n) add(0, i);
  out[0] = re[0] + re[1];
  out[1] = im[0] + im[1];
}

}  // namespace vexaperf
