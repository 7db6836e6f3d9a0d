// Point-wise maximum bodies, compiled once per level file (internal linkage in each).
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "kernels/Unaligned.h"
#include "levels/Status.h"

namespace vexaperf {
namespace {

template <typename T>
inline T ElementMax(T a, T b) {
  return a > b ? a : b;  // for floats: NaN or equal values give b
}

inline uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// One element; both sources are read before dst is written.
template <typename T>
inline void Elem(const T* a, const T* b, T* dst, uint32_t i) {
  St(dst + i, ElementMax(Ld(a + i), Ld(b + i)));
}

// ---- 16-byte vector maxima at the level's instruction set -----------------------------------

inline __m128i LoadI(const void* p, bool lddqu) {
#if VEXA_LEVEL >= 1
  if (lddqu) return _mm_lddqu_si128(static_cast<const __m128i*>(p));
#endif
  (void)lddqu;
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline __m128i MaxU8x16(__m128i a, __m128i b) { return _mm_max_epu8(a, b); }

inline __m128i MaxU16x8(__m128i a, __m128i b) {
#if VEXA_LEVEL >= 4
  return _mm_max_epu16(a, b);
#else
  return _mm_add_epi16(_mm_subs_epu16(a, b), b);  // (a - b saturated at 0) + b, never overflows
#endif
}

// One 16-byte vector of T at i: dst[i..] = max(a[i..], b[i..]). Sources are loaded before the
// store, so dst may be a or b.
template <typename T>
inline void MaxVector16(const T* a, const T* b, T* dst, bool lddqu) {
  if constexpr (sizeof(T) == 1) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), MaxU8x16(LoadI(a, lddqu), LoadI(b, lddqu)));
  } else if constexpr (sizeof(T) == 2) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), MaxU16x8(LoadI(a, false), LoadI(b, lddqu)));
  } else if constexpr (sizeof(T) == 4) {
    _mm_storeu_ps(dst, _mm_max_ps(_mm_loadu_ps(a), _mm_loadu_ps(b)));  // (a > b) ? a : b
  } else {
    _mm_storeu_pd(dst, _mm_max_pd(_mm_loadu_pd(a), _mm_loadu_pd(b)));
  }
}

// ---- level-0 and level-1 bodies ---------------------------------------------------------------

template <typename T>
inline int32_t PointwiseBody(const T* a, const T* b, T* dst, uint32_t n, bool lddqu) {
  if (!a || !b || !dst) return kStatusNullPointer;
  if (n == 0) return kStatusBadSize;
  if constexpr (sizeof(T) == 1) {
    // Bytes go two at a time, the odd one last.
    uint32_t i = 0;
    for (; i + 1 < n; i += 2) {
      dst[i] = a[i] >= b[i] ? a[i] : b[i];
      dst[i + 1] = a[i + 1] >= b[i + 1] ? a[i + 1] : b[i + 1];
    }
    if (i < n) dst[i] = a[i] >= b[i] ? a[i] : b[i];
    return kStatusOk;
  } else {
    const uint64_t bytes = uint64_t(n) * sizeof(T);
    auto overlaps = [&](const T* src) {
      const uint64_t d = Addr(dst) > Addr(src) ? Addr(dst) - Addr(src) : Addr(src) - Addr(dst);
      return d < bytes;
    };
    const uint32_t head = uint32_t(((16 - (Addr(dst) & 15)) & 15) / sizeof(T));
    uint32_t i = 0;
    if (n >= 8 && !overlaps(a) && !overlaps(b) && Addr(dst) % sizeof(T) == 0 && n >= head + 8) {
      for (; i < head; ++i) Elem(a, b, dst, i);
      const uint32_t blockEnd = n - ((n - head) % 8);
      constexpr uint32_t perVector = 16 / sizeof(T);
      for (; i < blockEnd; i += perVector) MaxVector16(a + i, b + i, dst + i, lddqu);
    }
    for (; i < n; ++i) Elem(a, b, dst, i);
    return kStatusOk;
  }
}

// ---- level 2 to 6 kernels ---------------------------------------------------------------------

template <typename T>
constexpr uint32_t VectorThreshold() {
  return sizeof(T) == 1 ? 47 : sizeof(T) == 2 ? 23 : sizeof(T) == 4 ? 11 : 5;
}

template <typename T>
inline void PointwiseKernel(const T* a, const T* b, T* dst, uint32_t n) {
  constexpr uint32_t step = 32 / sizeof(T);  // one main step moves 32 bytes per array
  constexpr bool wideFloat = sizeof(T) == 4 && VEXA_LEVEL >= 5;
  constexpr uintptr_t boundary = wideFloat ? 32 : 16;
  uint32_t i = 0;
  if (n >= VectorThreshold<T>()) {
    if (Addr(dst) % (sizeof(T) < 2 ? 2 : sizeof(T)) == 0) {
      const uint32_t head =
          uint32_t(((boundary - (Addr(dst) & (boundary - 1))) & (boundary - 1)) / sizeof(T));
      for (; i < head && i < n; ++i) Elem(a, b, dst, i);
    }
    for (; n - i >= step; i += step) {
#if VEXA_LEVEL >= 5
      if constexpr (wideFloat) {
        _mm256_storeu_ps(dst + i, _mm256_max_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i)));
        continue;
      }
#endif
      MaxVector16(a + i, b + i, dst + i, VEXA_LEVEL >= 1);
      MaxVector16(a + i + step / 2, b + i + step / 2, dst + i + step / 2, VEXA_LEVEL >= 1);
    }
  }
  for (; i < n; ++i) Elem(a, b, dst, i);
}

}  // namespace
}  // namespace vexaperf

#define VEXA_DEFINE_POINTWISE_KERNELS(L)                                                      \
  void PointwiseMaxU8_##L(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t n) {     \
    PointwiseKernel(a, b, dst, n);                                                            \
    VEXA_LEAVE_AVX();                                                                         \
  }                                                                                           \
  void PointwiseMaxU16_##L(const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t n) { \
    PointwiseKernel(a, b, dst, n);                                                            \
    VEXA_LEAVE_AVX();                                                                         \
  }                                                                                           \
  void PointwiseMaxF32_##L(const float* a, const float* b, float* dst, uint32_t n) {          \
    PointwiseKernel(a, b, dst, n);                                                            \
    VEXA_LEAVE_AVX();                                                                         \
  }                                                                                           \
  void PointwiseMaxF64_##L(const double* a, const double* b, double* dst, uint32_t n) {       \
    PointwiseKernel(a, b, dst, n);                                                            \
    VEXA_LEAVE_AVX();                                                                         \
  }
