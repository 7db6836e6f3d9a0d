// Level-6 (AVX2 with FMA) vector operations.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fftrecord/RealFFTRecord.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr uint64_t kZero64 = 0;
// Order matters: each piece uses the ones before it.
// clang-format off
#include "vector/CopySmall.inc"
#include "vector/AvxBodies.inc"
#include "vector/ElementCount.inc"
#include "vector/FlipBody.inc"
// clang-format on

constexpr float kTinyF32 = 0x1p-126f;
constexpr int kShortPieces[] = {4, 2, 1};

inline void Move32u(uint8_t* d, const uint8_t* s) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}

// Square sum with the imaginary square rounded first and the rest fused.
inline float FusedSquareSum(const float* s) { return __builtin_fmaf(s[0], s[0], s[1] * s[1]); }

// Second-order refinement of the reciprocal-square-root estimate; `bad` collects lanes that need
// the exact root (e*r NaN: zero, infinite or NaN x; or a tiny non-zero x the estimate treats as 0).
inline __m256 RefinedRoot(__m256 x, __m256* bad) {
  const __m256 r = _mm256_rsqrt_ps(x);
  const __m256 xr = _mm256_mul_ps(x, r);
  const __m256 e = _mm256_fnmadd_ps(xr, r, _mm256_set1_ps(1.0f));
  const __m256 er = _mm256_mul_ps(e, r);
  const __m256 t = _mm256_fmadd_ps(_mm256_set1_ps(0.375f), e, _mm256_set1_ps(0.5f));
  const __m256 r2 = _mm256_fmadd_ps(t, er, r);
  *bad = _mm256_or_ps(_mm256_cmp_ps(er, er, _CMP_UNORD_Q),
                      _mm256_cmp_ps(x, _mm256_set1_ps(kTinyF32), _CMP_LT_OQ));
  return _mm256_mul_ps(r2, x);
}
}  // namespace

void CopyBody_L6(const void* srcv, void* dstv, int count) {
  const auto* s = static_cast<const uint8_t*>(srcv);
  auto* d = static_cast<uint8_t*>(dstv);
  int64_t n = count;
  if (n < 128) {
    if (n & 64) {
      Move32u(d, s);
      Move32u(d + 32, s + 32);
      d += 64;
      s += 64;
    }
    if (n & 32) {
      Move32u(d, s);
      d += 32;
      s += 32;
    }
    if (n & 16) {
      Move16u(d, s);
      d += 16;
      s += 16;
    }
    if (n & 8) {
      Move8(d, s);
      d += 8;
      s += 8;
    }
    if (n & 4) {
      Move4(d, s);
      d += 4;
      s += 4;
    }
    if (n & 2) {
      Move2(d, s);
      d += 2;
      s += 2;
    }
    if (n & 1) *d = *s;
    _mm256_zeroupper();
    return;
  }
  if (n >= 225) {
    while (reinterpret_cast<uintptr_t>(d) & 31) {
      *d++ = *s++;
      --n;
    }
  }
  for (; n >= 64; n -= 64, d += 64, s += 64) {
    Move32u(d, s);
    Move32u(d + 32, s + 32);
  }
  for (; n >= 16; n -= 16, d += 16, s += 16) Move16u(d, s);
  for (int64_t i = 0; i < n; ++i) d[i] = s[i];
  _mm256_zeroupper();
}

void CopyBodyLarge_L6(const void* src, void* dst, int n) {
  CopyLargeBody(static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), n);
}

int CopyBytes_L6(const void* src, void* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  if (n < 0x8000)
    CopyBody_L6(src, dst, n);
  else
    CopyBodyLarge_L6(src, dst, n);
  return kStatusOk;
}

void ZeroBytes_L6(void* dst, int n) {
  ZeroBody32(dst, n);
  _mm256_zeroupper();
}

void ZeroBytesLarge_L6(void* dst, int n) {
  if (n <= 0x200000) {
    ZeroBytes_L6(dst, n);
    return;
  }
  ZeroLargeBody<true>(dst, n);
  _mm256_zeroupper();
}

int MultiplyInPlaceF32_L6(const float* src, float* sd, int n) {
  if (!src || !sd) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  int i = 0;
  const uintptr_t addr = reinterpret_cast<uintptr_t>(sd);
  bool aligned = false;
  if (n < 16) {
    i = 0;
  } else if (n <= 32) {
    for (; i + 16 <= n; i += 16)
      for (int k = 0; k < 16; k += 8)
        _mm256_storeu_ps(sd + i + k,
                         _mm256_mul_ps(_mm256_loadu_ps(src + i + k), _mm256_loadu_ps(sd + i + k)));
  } else if ((addr & 3) == 0) {
    const int head = int(((32 - (addr & 31)) & 31) / 4);
    for (; i < head; ++i) sd[i] = src[i] * sd[i];
    aligned = true;
  }
  if (aligned) {
    for (; i + 16 <= n; i += 16)
      for (int k = 0; k < 16; k += 8)
        _mm256_store_ps(sd + i + k,
                        _mm256_mul_ps(_mm256_loadu_ps(src + i + k), _mm256_load_ps(sd + i + k)));
    for (; i + 8 <= n; i += 8)
      _mm256_store_ps(sd + i, _mm256_mul_ps(_mm256_loadu_ps(src + i), _mm256_load_ps(sd + i)));
  }
  for (; i < n; ++i) sd[i] = src[i] * sd[i];
  _mm256_zeroupper();
  return kStatusOk;
}

int MultiplyInPlaceF64_L6(const double* src, double* sd, int n) {
  if (!src || !sd) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  int i = 0;
  const uintptr_t addr = reinterpret_cast<uintptr_t>(sd);
  bool aligned = false;
  if (n == 16) {
    for (int k = 0; k < 16; k += 4)
      _mm256_storeu_pd(sd + k, _mm256_mul_pd(_mm256_loadu_pd(src + k), _mm256_loadu_pd(sd + k)));
    i = 16;
  } else if (n > 16 && (addr & 7) == 0) {
    const int head = int(((32 - (addr & 31)) & 31) / 8);
    for (; i < head; ++i) sd[i] = src[i] * sd[i];
    aligned = true;
  }
  if (aligned) {
    for (; i + 16 <= n; i += 16)
      for (int k = 0; k < 16; k += 4)
        _mm256_store_pd(sd + i + k,
                        _mm256_mul_pd(_mm256_loadu_pd(src + i + k), _mm256_load_pd(sd + i + k)));
    for (; i + 4 <= n; i += 4)
      _mm256_store_pd(sd + i, _mm256_mul_pd(_mm256_loadu_pd(src + i), _mm256_load_pd(sd + i)));
  }
  for (; i < n; ++i) sd[i] = src[i] * sd[i];
  _mm256_zeroupper();
  return kStatusOk;
}

int SqrtShortF32_L6(const float* src, float* dst, int count) {
  alignas(32) float a[8], b[8];
  for (int k = 0; k < 8; ++k) a[k] = b[k] = 1.0f;
  int at = 0, bAt = 0;
  if (count & 8) {
    for (int k = 0; k < 8; ++k) a[k] = src[k];
    at = 8;
  }
  for (int piece : kShortPieces) {
    if (count & piece) {
      for (int k = 0; k < piece; ++k) b[bAt + k] = src[at + k];
      at += piece;
      bAt += piece;
    }
  }
  const __m256 va = _mm256_load_ps(a), vb = _mm256_load_ps(b);
  __m256 badA, badB;
  __m256 ra = RefinedRoot(va, &badA), rb = RefinedRoot(vb, &badB);
  int result = 0;
  if (_mm256_movemask_ps(_mm256_or_ps(badA, badB))) {
    ra = _mm256_sqrt_ps(va);
    rb = _mm256_sqrt_ps(vb);
    const __m256 zero = _mm256_setzero_ps();
    result = _mm256_movemask_ps(_mm256_cmp_ps(va, zero, _CMP_LT_OQ)) |
             _mm256_movemask_ps(_mm256_cmp_ps(vb, zero, _CMP_LT_OQ));
  }
  _mm256_store_ps(a, ra);
  _mm256_store_ps(b, rb);
  at = 0;
  bAt = 0;
  if (count & 8) {
    for (int k = 0; k < 8; ++k) dst[k] = a[k];
    at = 8;
  }
  for (int piece : kShortPieces) {
    if (count & piece) {
      for (int k = 0; k < piece; ++k) dst[at + k] = b[bAt + k];
      at += piece;
      bAt += piece;
    }
  }
  _mm256_zeroupper();
  return result;
}

int ComplexMagnitudeBodyF32_L6(const float* src, float* dst, int n) {
  // Run with every exception masked and hand the caller no invalid or divide-by-zero flag.
  const unsigned entry = _mm_getcsr();
  if ((entry & 0x1F80u) != 0x1F80u) _mm_setcsr((entry | 0x1F80u) & ~0x1Fu);
  int64_t i = 0;
  const unsigned b = unsigned(reinterpret_cast<uintptr_t>(dst) >> 2) & 7;
  if (b != 0) {
    const int k = n < int(8 - b) ? n : int(8 - b);
    for (int j = 0; j < k; ++j) dst[j] = FusedSquareSum(src + 2 * j);
    SqrtShortF32_L6(dst, dst, k);
    i = k;
  }
  if ((reinterpret_cast<uintptr_t>(dst + i) & 31) == 0) {
    for (; i + 16 <= n; i += 16) {
      __m256 x[2];
      for (int h = 0; h < 2; ++h) {
        const float* s = src + 2 * (i + 8 * h);
        const __m256 lo = _mm256_loadu_ps(s), hi = _mm256_loadu_ps(s + 8);
        const __m256 sl = _mm256_mul_ps(lo, lo), sh = _mm256_mul_ps(hi, hi);
        // Pairwise sums re^2 + im^2, back in element order.
        const __m256 sum = _mm256_hadd_ps(sl, sh);
        x[h] =
            _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(sum), _MM_SHUFFLE(3, 1, 2, 0)));
      }
      __m256 bad0, bad1;
      __m256 y0 = RefinedRoot(x[0], &bad0), y1 = RefinedRoot(x[1], &bad1);
      if (_mm256_movemask_ps(_mm256_or_ps(bad0, bad1))) {
        y0 = _mm256_sqrt_ps(x[0]);
        y1 = _mm256_sqrt_ps(x[1]);
      }
      _mm256_store_ps(dst + i, y0);
      _mm256_store_ps(dst + i + 8, y1);
    }
    const int rest = int(n - i);
    for (int j = 0; j < rest; ++j) dst[i + j] = FusedSquareSum(src + 2 * (i + j));
    SqrtShortF32_L6(dst + i, dst + i, rest);
  } else {
    // The output cannot reach 32-byte alignment: a plain loop, exact roots throughout.
    for (; i < n; ++i) dst[i] = __builtin_sqrtf(FusedSquareSum(src + 2 * i));
  }
  const unsigned now = _mm_getcsr();
  if ((entry ^ now) & ~0x20u) _mm_setcsr((entry & ~0x3Fu) | (entry & 0x05u) | (now & 0x3Au));
  _mm256_zeroupper();
  return 0;
}

int ComplexMagnitudeF64_L6(const double* src, double* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  for (int64_t i = 0; i < n; ++i) {
    const double re = src[2 * i], im = src[2 * i + 1];
    dst[i] = __builtin_sqrt(__builtin_fma(re, re, im * im));
  }
  return kStatusOk;
}

#define LEVEL 6
#define VEXA_OWN_COPY_BYTES
#define VEXA_OWN_MULTIPLY
#define VEXA_OWN_MAGNITUDE_F64
#define VEXA_ZERO_ROUTE ZeroBytesLarge_L6
#include "vector/CommonMembers.inc"

}  // namespace vexaperf
