// Extremum walks over images of interleaved pixels, compiled once per level file (internal
// linkage in each). One walker serves every layout: a row is read in blocks whose byte count is
// a multiple of both the 16-byte vector and the pixel, so each lane of each vector accumulator
// always holds the same channel; the last pixels of a row go one element at a time into
// per-channel scalars. Loads never reach outside the row's bytes. Channels are sorted out from
// the lanes only when a result (or an early-exit test) needs them.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "kernels/Unaligned.h"

namespace vexaperf {
namespace {

// ---- 16-byte vectors of each element type --------------------------------------------------

template <typename T>
struct Vec;

template <>
struct Vec<uint8_t> {
  using V = __m128i;
  static V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static V Splat(uint8_t v) { return _mm_set1_epi8(char(v)); }
  static V Min(V acc, V x) { return _mm_min_epu8(acc, x); }
  static V Max(V acc, V x) { return _mm_max_epu8(acc, x); }
  static void Store(uint8_t* out, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); }
};

template <>
struct Vec<int16_t> {
  using V = __m128i;
  static V Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static V Splat(int16_t v) { return _mm_set1_epi16(v); }
  static V Min(V acc, V x) { return _mm_min_epi16(acc, x); }
  static V Max(V acc, V x) { return _mm_max_epi16(acc, x); }
  static void Store(int16_t* out, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); }
};

template <>
struct Vec<uint16_t> {
  using V = __m128i;
  static V Load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static V Splat(uint16_t v) { return _mm_set1_epi16(short(v)); }
#if VEXA_LEVEL >= 4
  static V Max(V acc, V x) { return _mm_max_epu16(acc, x); }
  static V Min(V acc, V x) { return _mm_min_epu16(acc, x); }
#else
  // No unsigned 16-bit maximum before SSE4.1: flip the top bits, which maps unsigned order
  // onto signed order, and use the signed one.
  static V Max(V acc, V x) {
    const V flip = _mm_set1_epi16(short(0x8000));
    return _mm_xor_si128(_mm_max_epi16(_mm_xor_si128(acc, flip), _mm_xor_si128(x, flip)), flip);
  }
  static V Min(V acc, V x) {
    const V flip = _mm_set1_epi16(short(0x8000));
    return _mm_xor_si128(_mm_min_epi16(_mm_xor_si128(acc, flip), _mm_xor_si128(x, flip)), flip);
  }
#endif
  static void Store(uint16_t* out, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); }
};

#if VEXA_LEVEL >= 1
template <>
struct Vec<float> {
  using V = __m128;
  static V Load(const float* p) {
    return _mm_castsi128_ps(_mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static V Splat(float v) { return _mm_set1_ps(v); }
  // The incoming value x is the first operand, so a NaN x leaves the accumulator unchanged.
  static V Min(V acc, V x) { return _mm_min_ps(x, acc); }
  static V Max(V acc, V x) { return _mm_max_ps(x, acc); }
  static void Store(float* out, V v) { _mm_storeu_ps(out, v); }
};
#endif

// ---- the two operations ---------------------------------------------------------------------

// The types' ranges as plain constants: library inline functions (numeric_limits, isnan) would
// be emitted as weak code compiled for this level and could be shared with baseline callers.
template <typename T>
struct Range;
template <>
struct Range<uint8_t> {
  static constexpr uint8_t kLow = 0, kHigh = 255;
};
template <>
struct Range<int16_t> {
  static constexpr int16_t kLow = -32768, kHigh = 32767;
};
template <>
struct Range<uint16_t> {
  static constexpr uint16_t kLow = 0, kHigh = 65535;
};
template <>
struct Range<float> {
  static constexpr float kLow = -__builtin_inff(), kHigh = __builtin_inff();
};

template <typename T>
constexpr bool kIsFloat = sizeof(T) == 4;

struct MaxOp {
  static constexpr bool kMax = true;
  // Accumulators start at the type's lowest value (an infinity for floats, so that -inf
  // elements come out as themselves); `Bound` is the value after which nothing can change.
  template <typename T>
  static T Identity() {
    return Range<T>::kLow;
  }
  template <typename T>
  static T Bound() {
    return Range<T>::kHigh;
  }
  template <typename T>
  static T S(T acc, T x) {
    return x > acc ? x : acc;
  }  // a NaN x never replaces acc
  template <typename T>
  static bool Better(T x, T best) {
    return x > best;
  }
  template <typename T>
  static typename Vec<T>::V V(typename Vec<T>::V acc, typename Vec<T>::V x) {
    return Vec<T>::Max(acc, x);
  }
};

struct MinOp {
  static constexpr bool kMax = false;
  template <typename T>
  static T Identity() {
    return Range<T>::kHigh;
  }
  template <typename T>
  static T Bound() {
    return Range<T>::kLow;
  }
  template <typename T>
  static T S(T acc, T x) {
    return x < acc ? x : acc;
  }
  template <typename T>
  static bool Better(T x, T best) {
    return x < best;
  }
  template <typename T>
  static typename Vec<T>::V V(typename Vec<T>::V acc, typename Vec<T>::V x) {
    return Vec<T>::Min(acc, x);
  }
};

// ---- one side's accumulators for pixels of C channels ---------------------------------------

template <typename T, class Op, int C>
struct Side {
  using VT = Vec<T>;
  static constexpr int kElemsPerVector = int(16 / sizeof(T));
  // Three vectors for three channels (48 bytes hold whole pixels), two otherwise.
  static constexpr int kVectors = C == 3 ? 3 : 2;
  static constexpr int kBlockElems = kVectors * kElemsPerVector;
  static_assert(kBlockElems % C == 0);

  typename VT::V v[kVectors];
  T s[4];

  Side() {
    for (auto& x : v) x = VT::Splat(Op::template Identity<T>());
    for (auto& x : s) x = Op::template Identity<T>();
  }

  // Adds `elems` elements starting at p, the first of them channel 0.
  void Row(const T* p, uint64_t elems) {
    uint64_t i = 0;
    for (; elems - i >= uint64_t(kBlockElems); i += kBlockElems)
      for (int k = 0; k < kVectors; ++k)
        v[k] = Op::template V<T>(v[k], VT::Load(p + i + k * kElemsPerVector));
    if constexpr (C != 3) {
      if (elems - i >= uint64_t(kElemsPerVector)) {
        v[0] = Op::template V<T>(v[0], VT::Load(p + i));
        i += kElemsPerVector;
      }
    }
    for (; i < elems; ++i) s[i % C] = Op::S(s[i % C], Ld(p + i));
  }

  // The extreme of each channel so far.
  void Result(T* out) const {
    T lanes[kVectors][kElemsPerVector];
    for (int k = 0; k < kVectors; ++k) VT::Store(lanes[k], v[k]);
    for (int c = 0; c < C; ++c) out[c] = s[c];
    for (int k = 0; k < kVectors; ++k)
      for (int j = 0; j < kElemsPerVector; ++j) {
        const int c = (k * kElemsPerVector + j) % C;
        out[c] = Op::S(out[c], lanes[k][j]);
      }
  }

  // True when every channel of `mask` has reached the bound.
  bool Reached(unsigned mask) const {
    T r[4];
    Result(r);
    for (int c = 0; c < C; ++c)
      if ((mask >> c & 1) && r[c] != Op::template Bound<T>()) return false;
    return true;
  }
};

template <typename T>
inline const T* RowAt(const T* src, int32_t step, uint32_t row) {
  return reinterpret_cast<const T*>(reinterpret_cast<const char*>(src) +
                                    int64_t(step) * int64_t(row));
}

// Floats: a result is NaN exactly when the first pixel's channel is NaN (the rule of the level-0
// maximum); NaN elements elsewhere never enter a result.
template <typename T, int C>
inline void FirstNaN(const T* src, T* out, int reported) {
  if constexpr (kIsFloat<T>) {
    for (int c = 0; c < reported; ++c)
      if (__builtin_isnan(Ld(src + c))) out[c] = Ld(src + c);
  } else {
    (void)src, (void)out, (void)reported;
  }
}

// ---- image members -------------------------------------------------------------------------

// Min or max of an image; `exitMask` names the channels that must all reach the bound for the
// walk to end after a row (0: never ends early). `reported` channels are written.
template <typename T, class Op, int C>
inline void Extreme(const T* src, int32_t step, uint32_t width, uint32_t height, T* out,
                    unsigned exitMask, int reported) {
  Side<T, Op, C> side;
  for (uint32_t r = 0; r < height; ++r) {
    side.Row(RowAt(src, step, r), uint64_t(width) * C);
    if (exitMask && side.Reached(exitMask)) break;
  }
  T res[4];
  side.Result(res);
  if (width > 0) FirstNaN<T, C>(src, res, reported);
  for (int c = 0; c < reported; ++c) St(out + c, res[c]);
}

template <typename T, int C>
inline void MinMax(const T* src, int32_t step, uint32_t width, uint32_t height, T* outMin,
                   T* outMax, unsigned exitMask, int reported) {
  Side<T, MinOp, C> lo;
  Side<T, MaxOp, C> hi;
  for (uint32_t r = 0; r < height; ++r) {
    const T* row = RowAt(src, step, r);
    lo.Row(row, uint64_t(width) * C);
    hi.Row(row, uint64_t(width) * C);
    if (exitMask && lo.Reached(exitMask) && hi.Reached(exitMask)) break;
  }
  T a[4], b[4];
  lo.Result(a);
  hi.Result(b);
  if (width > 0) {
    FirstNaN<T, C>(src, a, reported);
    FirstNaN<T, C>(src, b, reported);
  }
  for (int c = 0; c < reported; ++c) {
    St(outMin + c, a[c]);
    St(outMax + c, b[c]);
  }
}

// Per-channel extreme of one row of `count` pixels; the identity when count is 0.
template <typename T, class Op, int C>
inline void RowExtreme(const T* src, uint32_t count, T* out, int reported) {
  Side<T, Op, C> side;
  side.Row(src, uint64_t(count) * C);
  T res[4];
  side.Result(res);
  if (count > 0) FirstNaN<T, C>(src, res, reported);
  for (int c = 0; c < reported; ++c) St(out + c, res[c]);
}

// First element of a row equal to `value` (IEEE equality for floats), or row + count.
template <typename T>
inline const T* Find(const T* row, uint32_t count, T value) {
  using VT = Vec<T>;
  constexpr uint32_t lanes = 16 / sizeof(T);
  uint32_t i = 0;
  const auto want = VT::Splat(value);
  for (; count - i >= lanes; i += lanes) {
    int mask;
    if constexpr (kIsFloat<T>) {
      mask = _mm_movemask_ps(_mm_cmpeq_ps(VT::Load(row + i), want));
    } else if constexpr (sizeof(T) == 1) {
      mask = _mm_movemask_epi8(_mm_cmpeq_epi8(VT::Load(row + i), want));
    } else {
      mask = _mm_movemask_epi8(_mm_cmpeq_epi16(VT::Load(row + i), want));
    }
    if (mask) return row + i + uint32_t(__builtin_ctz(unsigned(mask))) / (sizeof(T) == 2 ? 2 : 1);
  }
  for (; i < count; ++i)
    if (Ld(row + i) == value) return row + i;
  return row + count;
}

// Index of the first pixel (stride C elements) whose channel 0 equals value; count when none.
template <typename T, int C>
inline int32_t FindPixel(const T* row, uint32_t count, T value) {
  for (uint32_t i = 0; i < count; ++i)
    if (Ld(row + uint64_t(i) * C) == value) return int32_t(i);
  return int32_t(count);
}

}  // namespace
}  // namespace vexaperf
