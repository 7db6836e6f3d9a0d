// Float and double dot-product bodies, compiled once per level file (internal linkage in each).
// Every sum starts at +0 and adds products rounded on their own; the order of the additions is
// each body's contract and must not change.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/Unaligned.h"

#include "dispatch/LevelTarget.h"

namespace vexaperf {
namespace {

inline bool IsAligned(const void* p, uintptr_t k) {
  return (reinterpret_cast<uintptr_t>(p) & (k - 1)) == 0;
}

// Elements of T before the next `boundary`-byte boundary of p (p a multiple of sizeof(T)).
template <typename T>
inline int32_t HeadCount(const T* p, uintptr_t boundary) {
  return int32_t(((boundary - (reinterpret_cast<uintptr_t>(p) & (boundary - 1))) & (boundary - 1)) /
                 sizeof(T));
}

template <typename T>
inline T Sequential(const T* a, const T* b, int32_t from, int32_t to, T s) {
  for (int32_t i = from; i < to; ++i) s = s + Ld(a + i) * Ld(b + i);
  return s;
}

// ---- float, levels 1 to 5 -------------------------------------------------------------------

struct F32Lanes {
  __m128 v0 = _mm_setzero_ps(), v1 = _mm_setzero_ps(), v2 = _mm_setzero_ps(), v3 = _mm_setzero_ps();

  void Head(const float* a, const float* b, int32_t i) {
    v0 = _mm_add_ss(v0, _mm_set_ss(Ld(a + i) * Ld(b + i)));
  }

  // Pairs: even offsets into lane 0, odd into lane 1, a last single into lane 0.
  void Pairs(const float* a, const float* b, int32_t i, int32_t n) {
    for (; i + 1 < n; i += 2)
      v0 = _mm_add_ps(
          v0, _mm_setr_ps(Ld(a + i) * Ld(b + i), Ld(a + (i + 1)) * Ld(b + (i + 1)), 0.0f, 0.0f));
    if (i < n) Head(a, b, i);
  }

  // Blocks of 16 from b aligned; a aligned when kAlignedA.
  template <bool kAlignedA>
  int32_t Blocks16(const float* a, const float* b, int32_t i, int32_t n) {
    for (; n - i >= 16; i += 16) {
      auto la = [&](int k) { return kAlignedA ? _mm_load_ps(a + i + k) : _mm_loadu_ps(a + i + k); };
      v0 = _mm_add_ps(v0, _mm_mul_ps(la(0), _mm_load_ps(b + i)));
      v1 = _mm_add_ps(v1, _mm_mul_ps(la(4), _mm_load_ps(b + i + 4)));
      v2 = _mm_add_ps(v2, _mm_mul_ps(la(8), _mm_load_ps(b + i + 8)));
      v3 = _mm_add_ps(v3, _mm_mul_ps(la(12), _mm_load_ps(b + i + 12)));
    }
    return i;
  }

  float Final() const {
    const __m128 t = _mm_add_ps(_mm_add_ps(v0, v1), _mm_add_ps(v2, v3));
    float lane[4];
    _mm_storeu_ps(lane, t);
    return (lane[0] + lane[2]) + (lane[1] + lane[3]);
  }
};

// n <= 15 at levels 1 to 5: an even and an odd running sum.
inline float ShortEvenOdd(const float* a, const float* b, int32_t n) {
  float e = 0.0f, o = 0.0f;
  int32_t i = 0;
  for (; i + 1 < n; i += 2) {
    e = e + Ld(a + i) * Ld(b + i);
    o = o + Ld(a + (i + 1)) * Ld(b + (i + 1));
  }
  if (n & 1) o = o + Ld(a + (n - 1)) * Ld(b + (n - 1));
  return o + e;
}

inline void DotF32Level1(const float* a, const float* b, int32_t n, float* out) {
  if (n <= 15) {
    *out = ShortEvenOdd(a, b, n);
    return;
  }
  F32Lanes acc;
  int32_t i = 0;
  if (IsAligned(a, 16) && IsAligned(b, 16)) {
    i = acc.Blocks16<true>(a, b, 0, n);
  } else {
    if (!IsAligned(b, 4) && IsAligned(a, 4)) {
      const float* t = a;
      a = b;
      b = t;
    }
    // Heads until b is 16-byte aligned; a b that is not even 4-byte aligned never gets there.
    while (i < n && !IsAligned(b + i, 16)) acc.Head(a, b, i++);
    if (IsAligned(a + i, 16))
      i = acc.Blocks16<true>(a, b, i, n);
    else
      i = acc.Blocks16<false>(a, b, i, n);
  }
  acc.Pairs(a, b, i, n);
  *out = acc.Final();
}

#if VEXA_LEVEL >= 2
// Twelve products of a (misaligned by kOff floats, read as aligned blocks shifted into place)
// and an aligned b into v0, v1 and v2.
template <int kOff>
int32_t ShiftedBlocks12(F32Lanes& acc, const float* a, const float* b, int32_t i, int32_t n) {
  for (; n - i >= 16; i += 12) {
    const float* base = a + i - kOff;
    const __m128i x0 = _mm_castps_si128(_mm_load_ps(base));
    const __m128i x1 = _mm_castps_si128(_mm_load_ps(base + 4));
    const __m128i x2 = _mm_castps_si128(_mm_load_ps(base + 8));
    const __m128i x3 = _mm_castps_si128(_mm_load_ps(base + 12));
    const __m128 a0 = _mm_castsi128_ps(_mm_alignr_epi8(x1, x0, kOff * 4));
    const __m128 a1 = _mm_castsi128_ps(_mm_alignr_epi8(x2, x1, kOff * 4));
    const __m128 a2 = _mm_castsi128_ps(_mm_alignr_epi8(x3, x2, kOff * 4));
    acc.v0 = _mm_add_ps(acc.v0, _mm_mul_ps(a0, _mm_load_ps(b + i)));
    acc.v1 = _mm_add_ps(acc.v1, _mm_mul_ps(a1, _mm_load_ps(b + i + 4)));
    acc.v2 = _mm_add_ps(acc.v2, _mm_mul_ps(a2, _mm_load_ps(b + i + 8)));
  }
  return i;
}

inline void DotF32Level2(const float* a, const float* b, int32_t n, float* out) {
  if (n <= 15) {
    *out = ShortEvenOdd(a, b, n);
    return;
  }
  F32Lanes acc;
  int32_t i = 0;
  if (IsAligned(a, 16) && IsAligned(b, 16)) {
    i = acc.Blocks16<true>(a, b, 0, n);
  } else if (!IsAligned(a, 4) || !IsAligned(b, 4)) {
    // no blocks: everything through the pairs step
  } else {
    if (!IsAligned(b, 16) && IsAligned(a, 16)) {
      const float* t = a;
      a = b;
      b = t;
    }
    while (i < n && !IsAligned(b + i, 16)) acc.Head(a, b, i++);
    if (IsAligned(a + i, 16)) {
      i = acc.Blocks16<true>(a, b, i, n);
    } else if (i < n) {
      // One step of four, then blocks of twelve over the shifted a.
      acc.v0 = _mm_add_ps(acc.v0, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_load_ps(b + i)));
      i += 4;
      switch ((reinterpret_cast<uintptr_t>(a + i) & 15) / 4) {
        case 1: i = ShiftedBlocks12<1>(acc, a, b, i, n); break;
        case 2: i = ShiftedBlocks12<2>(acc, a, b, i, n); break;
        default: i = ShiftedBlocks12<3>(acc, a, b, i, n); break;
      }
    }
  }
  acc.Pairs(a, b, i, n);
  *out = acc.Final();
}
#endif

#if VEXA_LEVEL >= 6
// ---- float, level 6: 8-lane accumulators ----------------------------------------------------
inline float Reduce8(__m256 v) {
  const __m128 y = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  float l[4];
  _mm_storeu_ps(l, y);
  return (l[0] + l[2]) + (l[1] + l[3]);
}

inline void DotF32Level6(const float* a, const float* b, int32_t n, float* out) {
  if (n < 16 || !IsAligned(b, 4)) {
    *out = Sequential(a, b, 0, n, 0.0f);
    return;
  }
  const int32_t h = HeadCount(b, 32);
  if (n < h + 16) {
    *out = Sequential(a, b, 0, n, 0.0f);
    return;
  }
  float s = Sequential(a, b, 0, h, 0.0f);
  __m256 v0 = _mm256_setr_ps(s, 0, 0, 0, 0, 0, 0, 0);
  __m256 v1 = _mm256_setzero_ps();
  const int32_t m = n - ((n - h) % 16);
  for (int32_t i = h; i < m; i += 16) {
    v0 = _mm256_add_ps(v0, _mm256_mul_ps(_mm256_loadu_ps(a + i), _mm256_load_ps(b + i)));
    v1 = _mm256_add_ps(v1, _mm256_mul_ps(_mm256_loadu_ps(a + i + 8), _mm256_load_ps(b + i + 8)));
  }
  s = Reduce8(_mm256_add_ps(v0, v1));
  int32_t i = m;
  if (n - i >= 8) {
    const __m256 w = _mm256_add_ps(_mm256_setr_ps(s, 0, 0, 0, 0, 0, 0, 0),
                                   _mm256_mul_ps(_mm256_loadu_ps(a + i), _mm256_load_ps(b + i)));
    s = Reduce8(w);
    i += 8;
  }
  *out = Sequential(a, b, i, n, s);
}
#endif

// ---- double, levels 1, 2, 4, 5 and 6 --------------------------------------------------------
inline void DotF64Level1(const double* a, const double* b, int32_t n, double* out) {
  __m128d v0 = _mm_setzero_pd(), v1 = _mm_setzero_pd(), v2 = _mm_setzero_pd(),
          v3 = _mm_setzero_pd();
  int32_t i = 0;
  auto single = [&](int32_t k) { v0 = _mm_add_sd(v0, _mm_set_sd(Ld(a + k) * Ld(b + k))); };
  auto aligned = [&] {
    for (; n - i >= 8; i += 8) {
      v0 = _mm_add_pd(v0, _mm_mul_pd(_mm_load_pd(a + i), _mm_load_pd(b + i)));
      v1 = _mm_add_pd(v1, _mm_mul_pd(_mm_load_pd(a + i + 2), _mm_load_pd(b + i + 2)));
      v2 = _mm_add_pd(v2, _mm_mul_pd(_mm_load_pd(a + i + 4), _mm_load_pd(b + i + 4)));
      v3 = _mm_add_pd(v3, _mm_mul_pd(_mm_load_pd(a + i + 6), _mm_load_pd(b + i + 6)));
    }
    for (; n - i >= 2; i += 2)
      v0 = _mm_add_pd(v0, _mm_mul_pd(_mm_load_pd(a + i), _mm_load_pd(b + i)));
    if (i < n) single(i++);
  };
  if (IsAligned(a, 16) && IsAligned(b, 16)) {
    aligned();
  } else {
    if (!IsAligned(b, 8) && IsAligned(a, 8)) {
      const double* t = a;
      a = b;
      b = t;
    }
    while (i < n && !IsAligned(b + i, 16)) single(i++);
    if (i < n) {
      if (IsAligned(a + i, 16)) {
        aligned();
      } else {
        for (; n - i >= 6; i += 6) {
          auto la = [&](int k) { return _mm_loadu_pd(a + i + k); };  // a is not 16-byte aligned
          v0 = _mm_add_pd(v0, _mm_mul_pd(la(0), _mm_load_pd(b + i)));
          v1 = _mm_add_pd(v1, _mm_mul_pd(la(2), _mm_load_pd(b + i + 2)));
          v2 = _mm_add_pd(v2, _mm_mul_pd(la(4), _mm_load_pd(b + i + 4)));
        }
        while (i < n) single(i++);
      }
    }
  }
  const __m128d t = _mm_add_pd(_mm_add_pd(v0, v1), _mm_add_pd(v2, v3));
  double lane[2];
  _mm_storeu_pd(lane, t);
  *out = lane[0] + lane[1];
}

}  // namespace
}  // namespace vexaperf
