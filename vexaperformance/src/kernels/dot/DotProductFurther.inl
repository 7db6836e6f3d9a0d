// Further dot products (mixed precision, complex, scaled integer, exact 16-bit), compiled once
// per level block. Lane sums are kept as plain scalars in the exact order of the vector code;
// every sum starts at +0 and no multiplication is fused with an addition.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/Unaligned.h"

#include "dispatch/LevelTarget.h"

namespace vexaperf {
namespace {

inline bool FurtherAligned(const void* p, uintptr_t k) {
  return (reinterpret_cast<uintptr_t>(p) & (k - 1)) == 0;
}

struct Complex64 {
  double re = 0, im = 0;
  void Add(double r, double i) {
    re = re + r;
    im = im + i;
  }
};

// ---- mixed precision and complex --------------------------------------------------------------

inline void F32ToF64(const float* a, const float* b, int64_t n, double* out) {
  double v0[2] = {0, 0}, v1[2] = {0, 0};
  auto q = [&](int64_t k) { return double(Ld(a + k)) * double(Ld(b + k)); };
  int64_t i = 0;
  for (; n - i >= 6; i += 6) {
    v0[0] = v0[0] + q(i), v0[1] = v0[1] + q(i + 1);
    v1[0] = v1[0] + q(i + 2), v1[1] = v1[1] + q(i + 3);
    v0[0] = v0[0] + q(i + 4), v0[1] = v0[1] + q(i + 5);
  }
  for (; i < n; ++i) v1[0] = v1[0] + q(i);
  *out = (v0[0] + v1[0]) + (v0[1] + v1[1]);
}

inline void F32CF32ToCF64(const float* a, const float* b, int64_t n, double* out) {
  Complex64 v0, v1;
  auto c = [&](Complex64& v, int64_t k) {
    v.Add(double(Ld(a + k)) * double(Ld(b + (2 * k))),
          double(Ld(a + k)) * double(Ld(b + (2 * k + 1))));
  };
  int64_t i = 0;
  if ((reinterpret_cast<uintptr_t>(a) & 7) == 4) c(v0, i++);
  for (; n - i >= 4; i += 4) {
    c(v0, i);
    c(v1, i + 1);
    c(v0, i + 2);
    c(v1, i + 3);
  }
  for (; i < n; ++i) c(v1, i);
  out[0] = v0.re + v1.re;
  out[1] = v0.im + v1.im;
}

template <typename T, typename Sum>
inline void ComplexXY(const T* a, const T* b, int64_t n, Sum* out) {
  Sum xr = 0, xi = 0, yr = 0, yi = 0;
  for (int64_t k = 0; k < n; ++k) {
    const Sum ar = Sum(Ld(a + (2 * k))), ai = Sum(Ld(a + (2 * k + 1))), br = Sum(Ld(b + (2 * k))),
              bi = Sum(Ld(b + (2 * k + 1)));
    xr = xr + ar * br;
    xi = xi + ar * bi;
    yr = yr + ai * br;
    yi = yi + ai * bi;
  }
  out[0] = xr - yi;
  out[1] = xi + yr;
}

inline void F32CF32(const float* a, const float* b, int64_t n, float* out) {
  float v[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};  // two accumulators, two complex slots each
  auto c = [&](int acc, int slot, int64_t k) {
    v[acc][2 * slot] = v[acc][2 * slot] + Ld(a + k) * Ld(b + (2 * k));
    v[acc][2 * slot + 1] = v[acc][2 * slot + 1] + Ld(a + k) * Ld(b + (2 * k + 1));
  };
  const uintptr_t bAddr = reinterpret_cast<uintptr_t>(b);
  const bool bPast8 = (bAddr & 15) == 8;
  const bool shortBlocks = (bAddr & 7) != 0 || (bPast8 && !FurtherAligned(a, 4));
  const int64_t block = shortBlocks ? 6 : 12;
  int64_t i = 0;
  if (bPast8 && i < n) c(0, 0, i++);
  for (; n - i >= block; i += block)
    for (int64_t p = 0; p < block / 2; ++p) {
      c(int(p & 1), 0, i + 2 * p);
      c(int(p & 1), 1, i + 2 * p + 1);
    }
  for (; i < n; ++i) c(0, 0, i);
  out[0] = (v[0][0] + v[1][0]) + (v[0][2] + v[1][2]);
  out[1] = (v[0][1] + v[1][1]) + (v[0][3] + v[1][3]);
}

inline void CF32(const float* a, const float* b, int64_t n, float* out) {
  float x[2][2] = {{0, 0}, {0, 0}}, y[2][2] = {{0, 0}, {0, 0}};  // [slot][re, im]
  auto addNormal = [&](int s, int64_t k) {
    const float ar = Ld(a + (2 * k)), ai = Ld(a + (2 * k + 1)), br = Ld(b + (2 * k)),
                bi = Ld(b + (2 * k + 1));
    x[s][0] = x[s][0] + ar * br, x[s][1] = x[s][1] + ar * bi;
    y[s][0] = y[s][0] + ai * br, y[s][1] = y[s][1] + ai * bi;
  };
  // Roles exchanged: the cross products land in the other sum.
  auto addExchanged = [&](int s, int64_t k) {
    const float ar = Ld(a + (2 * k)), ai = Ld(a + (2 * k + 1)), br = Ld(b + (2 * k)),
                bi = Ld(b + (2 * k + 1));
    x[s][0] = x[s][0] + br * ar, x[s][1] = x[s][1] + br * ai;
    y[s][0] = y[s][0] + bi * ar, y[s][1] = y[s][1] + bi * ai;
  };
  const bool a16 = FurtherAligned(a, 16), b16 = FurtherAligned(b, 16);
  int64_t start = 0;
  bool exchanged = false;
  if (!a16 && !b16 && (FurtherAligned(a, 8) || FurtherAligned(b, 8)) && n > 0) {
    addNormal(0, 0);
    start = 1;
    exchanged = !FurtherAligned(a + 2, 16);
  } else if (!a16 && b16) {
    exchanged = true;
  }
  for (int64_t k = start; k < n; ++k) {
    if (exchanged)
      addExchanged(int((k - start) & 1), k);
    else
      addNormal(int((k - start) & 1), k);
  }
  const float z0r = x[0][0] - y[0][1], z0i = x[0][1] + y[0][0];
  const float z1r = x[1][0] - y[1][1], z1i = x[1][1] + y[1][0];
  out[0] = z0r + z1r;
  out[1] = z0i + z1i;
}

inline void F64CF64(const double* a, const double* b, int64_t n, double* out) {
  Complex64 v[4];
  auto c = [&](int acc, int64_t k) {
    v[acc].Add(Ld(a + k) * Ld(b + (2 * k)), Ld(a + k) * Ld(b + (2 * k + 1)));
  };
  int64_t i = 0;
  if (FurtherAligned(b, 16)) {
    for (; n - i >= 4; i += 4) c(0, i), c(1, i + 1), c(2, i + 2), c(3, i + 3);
  } else {
    for (; n - i >= 3; i += 3) c(2, i), c(3, i + 1), c(2, i + 2);
  }
  for (; i < n; ++i) c(0, i);
  out[0] = (v[0].re + v[1].re) + (v[2].re + v[3].re);
  out[1] = (v[0].im + v[1].im) + (v[2].im + v[3].im);
}

// ---- scaled integer ---------------------------------------------------------------------------

// Runs with the SSE rounding mode at round-to-nearest, restoring the caller's control word.
class NearestRounding {
 public:
  NearestRounding() : saved_(_mm_getcsr()) {
    if (saved_ & 0x6000) _mm_setcsr(saved_ & ~0x6000u);
  }
  ~NearestRounding() {
    if (saved_ & 0x6000) _mm_setcsr(saved_);
  }

 private:
  unsigned saved_;
};

inline int32_t Saturate(double t) {
  if (t > 2147483647.0) return INT32_MAX;
  if (t < -2147483648.0 || t != t) return INT32_MIN;
  return _mm_cvtsd_si32(_mm_set_sd(t));  // nearest, ties to even
}

inline void S32Scaled(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,
                      const double* scale) {
  NearestRounding nearest;
  double v0[2] = {0, 0}, v1[2] = {0, 0};
  auto q = [&](int64_t k) { return double(Ld(a + k)) * double(Ld(b + k)); };
  int64_t i = 0;
  for (; n - i >= 12; i += 6) {
    v0[0] = v0[0] + q(i), v0[1] = v0[1] + q(i + 1);
    v1[0] = v1[0] + q(i + 2), v1[1] = v1[1] + q(i + 3);
    v0[0] = v0[0] + q(i + 4), v0[1] = v0[1] + q(i + 5);
  }
  for (; i < n; ++i) v0[0] = v0[0] + q(i);
  const double s = (v0[0] + v1[0]) + (v0[1] + v1[1]);
  *out = Saturate(s * *scale);
}

inline void S32CS32Scaled(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,
                          const double* scale) {
  NearestRounding nearest;
  Complex64 v0, v1;
  auto c = [&](Complex64& v, int64_t k) {
    v.Add(double(Ld(a + k)) * double(Ld(b + (2 * k))),
          double(Ld(a + k)) * double(Ld(b + (2 * k + 1))));
  };
  int64_t i = 0;
  for (; n - i >= 8; i += 4) c(v0, i), c(v1, i + 1), c(v0, i + 2), c(v1, i + 3);
  for (; i < n; ++i) c(v0, i);
  out[0] = Saturate((v0.re + v1.re) * *scale);
  out[1] = Saturate((v0.im + v1.im) * *scale);
}

inline void CS32Scaled(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,
                       const double* scale) {
  NearestRounding nearest;
  double s[2];
  ComplexXY<int32_t, double>(a, b, n, s);
  out[0] = Saturate(s[0] * *scale);
  out[1] = Saturate(s[1] * *scale);
}

inline void S16S32Scaled(const int16_t* a, const int32_t* b, int64_t n, int32_t* out,
                         const double* scale) {
  NearestRounding nearest;
  double v0[2] = {0, 0}, v1[2] = {0, 0};
  auto q = [&](int64_t k) { return double(Ld(a + k)) * double(Ld(b + k)); };
  int64_t i = 0;
  while (i < n && !FurtherAligned(a + i, 16)) v0[0] = v0[0] + q(i++);
  for (; n - i >= 8; i += 8) {
    v0[0] = v0[0] + q(i), v0[1] = v0[1] + q(i + 1);
    v1[0] = v1[0] + q(i + 2), v1[1] = v1[1] + q(i + 3);
    v0[0] = v0[0] + q(i + 4), v0[1] = v0[1] + q(i + 5);
    v1[0] = v1[0] + q(i + 6), v1[1] = v1[1] + q(i + 7);
  }
  for (; i < n; ++i) v0[0] = v0[0] + q(i);
  *out = Saturate(((v0[0] + v1[0]) + (v0[1] + v1[1])) * *scale);
}

// ---- exact 16-bit -----------------------------------------------------------------------------
// Integer sums do not depend on their order; 64-bit sums are exact for every valid count.

inline void S16ToS64(const int16_t* a, const int16_t* b, int64_t n, int64_t* out) {
  int64_t s = 0;
  int64_t i = 0;
  // Pair sums of two products fit in 32 bits except for four factors of -32768, which the
  // bias of one keeps in range; the bias is added back at the end.
  int64_t pairs = 0;
  for (; n - i >= 2; i += 2, ++pairs) {
    const uint32_t pair = uint32_t(int32_t(Ld(a + i)) * Ld(b + i)) +
                          uint32_t(int32_t(Ld(a + (i + 1))) * Ld(b + (i + 1)));
    s += int64_t(int32_t(pair - 1u));
  }
  if (i < n) s += int64_t(Ld(a + i)) * Ld(b + i);
  *out = s + pairs;
}

inline void S16CS16ToCS64(const int16_t* a, const int16_t* b, int64_t n, int64_t* out) {
  int64_t re = 0, im = 0;
  for (int64_t k = 0; k < n; ++k) {
    re += int64_t(Ld(a + k)) * Ld(b + (2 * k));
    im += int64_t(Ld(a + k)) * Ld(b + (2 * k + 1));
  }
  out[0] = re;
  out[1] = im;
}

inline void CS16ToCS64(const int16_t* a, const int16_t* b, int64_t n, int64_t* out) {
  int64_t re = 0, im = 0;
  for (int64_t k = 0; k < n; ++k) {
    const int64_t ar = Ld(a + (2 * k)), ai = Ld(a + (2 * k + 1)), br = Ld(b + (2 * k)),
                  bi = Ld(b + (2 * k + 1));
    re += ar * br - ai * bi;
    im += ar * bi + ai * br;
  }
  out[0] = re;
  out[1] = im;
}

}  // namespace
}  // namespace vexaperf

#define VEXA_DEFINE_FURTHER_DOT_KERNELS(L)                                                         \
  void DotProductF32ToF64_##L(const float* a, const float* b, int64_t n, double* out) {            \
    F32ToF64(a, b, n, out);                                                                        \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductF32CF32ToCF64_##L(const float* a, const float* b, int64_t n, double* out) {       \
    F32CF32ToCF64(a, b, n, out);                                                                   \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductCF32ToCF64_##L(const float* a, const float* b, int64_t n, double* out) {          \
    ComplexXY<float, double>(a, b, n, out);                                                        \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductF32CF32_##L(const float* a, const float* b, int64_t n, float* out) {              \
    F32CF32(a, b, n, out);                                                                         \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductCF32_##L(const float* a, const float* b, int64_t n, float* out) {                 \
    CF32(a, b, n, out);                                                                            \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductF64CF64_##L(const double* a, const double* b, int64_t n, double* out) {           \
    F64CF64(a, b, n, out);                                                                         \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductCF64_##L(const double* a, const double* b, int64_t n, double* out) {              \
    ComplexXY<double, double>(a, b, n, out);                                                       \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductS32Scaled_##L(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,        \
                               const double* scale) {                                              \
    S32Scaled(a, b, n, out, scale);                                                                \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductS32CS32Scaled_##L(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,    \
                                   const double* scale) {                                          \
    S32CS32Scaled(a, b, n, out, scale);                                                            \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductCS32Scaled_##L(const int32_t* a, const int32_t* b, int64_t n, int32_t* out,       \
                                const double* scale) {                                             \
    CS32Scaled(a, b, n, out, scale);                                                               \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductS16S32Scaled_##L(const int16_t* a, const int32_t* b, int64_t n, int32_t* out,     \
                                  const double* scale) {                                           \
    S16S32Scaled(a, b, n, out, scale);                                                             \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductS16ToS64_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out) {       \
    S16ToS64(a, b, n, out);                                                                        \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductS16CS16ToCS64_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out) {  \
    S16CS16ToCS64(a, b, n, out);                                                                   \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductCS16ToCS64_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out) {     \
    CS16ToCS64(a, b, n, out);                                                                      \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void DotProductS16ToS64Ladder_##L(const int16_t* a, const int16_t* b, int64_t n, int64_t* out) { \
    S16ToS64(a, b, n, out);                                                                        \
    VEXA_LEAVE_AVX();                                                                              \
  }
