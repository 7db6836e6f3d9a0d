// The one-channel members (minimum, maximum, both, and the indexed forms) and the unsigned 16-bit
// maximum, each family with its own block structure: alignment heads that bring the main loops
// to aligned loads, independent accumulators, partial loads at the row ends filled with the
// identity, and the per-row exit tests.
#pragma once

#include "kernels/extremum/ExtremumCore.inl"

namespace vexaperf {
namespace {

inline uintptr_t AddrOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

inline __m128i Load8(const void* p) {
  return _mm_loadl_epi64(static_cast<const __m128i*>(p));
}  // upper half zero
inline __m128i Load4(const void* p) {
  int32_t v;
  __builtin_memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}

// ---- unsigned 8-bit, levels 1 to 5 -----------------------------------------------------------
// Two vector accumulators and a scalar per side. Per row: a head of 8, 4 and single bytes up to
// the 16-byte boundary when the row is longer than that distance; 32-byte blocks of aligned
// loads; then 16, 8 and 4 bytes; then 0 to 3 single bytes. Partial loads fill the bytes they do
// not load with the side's identity (0 for a maximum, 255 for a minimum).
template <class Op>
struct U8Side {
  static __m128i Id() { return _mm_set1_epi8(char(Op::template Identity<uint8_t>())); }
  __m128i v0 = Id(), v1 = Id();
  uint8_t s = Op::template Identity<uint8_t>();

  void First(const uint8_t* p) {
    v0 = Op::template V<uint8_t>(v0, _mm_load_si128(reinterpret_cast<const __m128i*>(p)));
  }
  void Second(const uint8_t* p) {
    v1 = Op::template V<uint8_t>(v1, _mm_load_si128(reinterpret_cast<const __m128i*>(p)));
  }
  void Partial(__m128i loaded, __m128i unloaded) {
    v1 = Op::template V<uint8_t>(v1, _mm_or_si128(loaded, _mm_and_si128(unloaded, Id())));
  }
  void Byte(uint8_t b) { s = Op::S(s, b); }
  bool VectorsHold(uint8_t bound) const {
    const __m128i v = Op::template V<uint8_t>(v0, v1);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(bound)))) != 0;
  }
  uint8_t Result() const {
    __m128i v = Op::template V<uint8_t>(v0, v1);
    v = Op::template V<uint8_t>(v, _mm_srli_si128(v, 8));
    v = Op::template V<uint8_t>(v, _mm_srli_si128(v, 4));
    v = Op::template V<uint8_t>(v, _mm_srli_si128(v, 2));
    v = Op::template V<uint8_t>(v, _mm_srli_si128(v, 1));
    return Op::S(s, uint8_t(_mm_cvtsi128_si32(v)));
  }
};

template <class A, class B>
struct BothSides {
  A& a;
  B& b;
  void First(const uint8_t* p) { a.First(p), b.First(p); }
  void Second(const uint8_t* p) { a.Second(p), b.Second(p); }
  void Partial(__m128i loaded, __m128i unloaded) {
    a.Partial(loaded, unloaded), b.Partial(loaded, unloaded);
  }
  void Byte(uint8_t x) { a.Byte(x), b.Byte(x); }
};

// The vector steps of one row; leaves p at the 0 to 3 tail bytes and returns their count.
template <class Sink>
inline uint32_t U8VectorSteps(Sink& k, const uint8_t*& p, uint32_t width) {
  const __m128i above8 = _mm_set_epi64x(-1, 0);
  const __m128i above4 = _mm_set_epi32(-1, -1, -1, 0);
  uint32_t n = width;
  const uint32_t d = AddrOf(p) & 15 ? 16 - uint32_t(AddrOf(p) & 15) : 0;
  if (d > 0 && width > d) {
    uint32_t h = d;
    if (h >= 8) {
      k.Partial(Load8(p), above8);
      p += 8, h -= 8;
    }
    if (h >= 4) {
      k.Partial(Load4(p), above4);
      p += 4, h -= 4;
    }
    for (; h > 0; --h) k.Byte(*p++);
    n = width - d;
  }
  for (; n >= 32; n -= 32, p += 32) {
    k.First(p);
    k.Second(p + 16);
  }
  if (n >= 16) {
    k.Second(p);
    p += 16, n -= 16;
  }
  if (n >= 8) {
    k.Partial(Load8(p), above8);
    p += 8, n -= 8;
  }
  if (n >= 4) {
    k.Partial(Load4(p), above4);
    p += 4, n -= 4;
  }
  return n;
}

// Minimum or maximum: the bound in the vectors ends the walk after the vector steps, the bound
// in the scalar after a row's tail.
template <class Op>
inline void U8Extreme(const uint8_t* src, int32_t step, uint32_t width, uint32_t height,
                      uint8_t* out) {
  U8Side<Op> side;
  const uint8_t bound = Op::template Bound<uint8_t>();
  for (uint32_t r = 0; r < height; ++r) {
    const uint8_t* p = RowAt(src, step, r);
    uint32_t tail = U8VectorSteps(side, p, width);
    if (side.VectorsHold(bound)) {
      *out = bound;
      return;
    }
    if (tail > 0) {
      for (; tail > 0; --tail) side.Byte(*p++);
      if (side.s == bound) {
        *out = bound;
        return;
      }
    }
  }
  *out = side.Result();
}

// Both at once; the walk ends only once 0 and 255 have both been seen.
inline void U8MinMax(const uint8_t* src, int32_t step, uint32_t width, uint32_t height,
                     uint8_t* outMin, uint8_t* outMax) {
  U8Side<MinOp> lo;
  U8Side<MaxOp> hi;
  BothSides<U8Side<MinOp>, U8Side<MaxOp>> both{lo, hi};
  for (uint32_t r = 0; r < height; ++r) {
    const uint8_t* p = RowAt(src, step, r);
    uint32_t tail = U8VectorSteps(both, p, width);
    if (lo.VectorsHold(0) && hi.VectorsHold(255)) {
      *outMin = 0;
      *outMax = 255;
      return;
    }
    if (tail > 0) {
      for (; tail > 0; --tail) both.Byte(*p++);
      if (lo.s == 0 && hi.s == 255) {
        *outMin = 0;
        *outMax = 255;
        return;
      }
    }
  }
  *outMin = lo.Result();
  *outMax = hi.Result();
}

// The extreme and its first position: after each row the extreme of the rows so far; a strictly
// better one records the row; the bound ends the walk. Then the best row is searched.
template <class Op>
inline void U8Index(const uint8_t* src, int32_t step, uint32_t width, uint32_t height,
                    uint8_t* outValue, int32_t* outX, int32_t* outY) {
  U8Side<Op> side;
  uint8_t best = Op::template Identity<uint8_t>();
  uint32_t bestRow = 0;
  for (uint32_t r = 0; r < height; ++r) {
    const uint8_t* p = RowAt(src, step, r);
    for (uint32_t tail = U8VectorSteps(side, p, width); tail > 0; --tail) side.Byte(*p++);
    const uint8_t m = side.Result();
    if (Op::Better(m, best)) {
      best = m;
      bestRow = r;
      if (best == Op::template Bound<uint8_t>()) break;
    }
  }
  const uint8_t* row = RowAt(src, step, bestRow);
  *outValue = best;
  *outX = int32_t(Find(row, width, best) - row);
  *outY = int32_t(bestRow);
}

// ---- signed 16-bit, levels 1 to 6 ------------------------------------------------------------
// Four accumulators per side, starting at the identity, which also fills partial loads. Rows
// starting on a 16-byte boundary take the aligned body (64 bytes a step), odd rows the unaligned
// body (32 bytes a step), other even rows a prologue up to the boundary and then the aligned
// body; then a tail of 4, 2 and 1 elements.
inline __m128i S16Partial(const int16_t* p, uint32_t count, __m128i fill) {
  if (count >= 4) return _mm_unpacklo_epi64(Load8(p), _mm_unpackhi_epi64(fill, fill));
  __m128i v = fill;
  v = _mm_insert_epi16(v, Ld(p), 0);
  if (count >= 2) v = _mm_insert_epi16(v, Ld(p + 1), 1);
  return v;
}

template <class Op>
struct S16Side {
  static __m128i Id() { return _mm_set1_epi16(Op::template Identity<int16_t>()); }
  __m128i a[4] = {Id(), Id(), Id(), Id()};
  void Take(int k, __m128i x) { a[k] = Op::template V<int16_t>(a[k], x); }
  void Partial(const int16_t* p, uint32_t count) { Take(0, S16Partial(p, count, Id())); }
  __m128i Combined() const {
    return Op::template V<int16_t>(Op::template V<int16_t>(a[0], a[1]),
                                   Op::template V<int16_t>(a[2], a[3]));
  }
  bool Holds(int16_t bound) const {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(Combined(), _mm_set1_epi16(bound))) != 0;
  }
  int16_t Result() const {
    __m128i m = Combined();
    m = Op::template V<int16_t>(m, _mm_srli_si128(m, 8));
    m = Op::template V<int16_t>(m, _mm_srli_si128(m, 4));
    m = Op::template V<int16_t>(m, _mm_srli_si128(m, 2));
    return int16_t(_mm_cvtsi128_si32(m));
  }
};

template <class A, class B>
struct BothS16 {
  A& a;
  B& b;
  void Take(int k, __m128i x) { a.Take(k, x), b.Take(k, x); }
  void Partial(const int16_t* p, uint32_t count) { a.Partial(p, count), b.Partial(p, count); }
};

template <class Sink>
inline void S16Row(Sink& k, const int16_t* q, uint32_t n) {
  auto aligned = [](const int16_t* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
  };
  auto unaligned = [](const int16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  if (AddrOf(q) & 1) {
    for (; n >= 16; n -= 16, q += 16) {
      k.Take(0, unaligned(q));
      k.Take(1, unaligned(q + 8));
    }
    if (n >= 8) {
      k.Take(0, unaligned(q));
      n -= 8, q += 8;
    }
  } else {
    const uint32_t d = AddrOf(q) & 15 ? 8 - uint32_t(AddrOf(q) & 15) / 2 : 0;
    if (d > 0 && n > d) {
      n -= d;
      uint32_t left = d;
      if (left >= 4) {
        k.Partial(q, 4);
        q += 4, left -= 4;
      }
      if (left >= 2) {
        k.Partial(q, 2);
        q += 2, left -= 2;
      }
      if (left == 1) {
        k.Partial(q, 1);
        q += 1;
      }
    }
    if ((AddrOf(q) & 15) == 0) {
      for (; n >= 32; n -= 32, q += 32) {
        k.Take(0, aligned(q));
        k.Take(1, aligned(q + 8));
        k.Take(2, aligned(q + 16));
        k.Take(3, aligned(q + 24));
      }
      if (n >= 16) {
        k.Take(0, aligned(q));
        k.Take(1, aligned(q + 8));
        n -= 16, q += 16;
      }
      if (n >= 8) {
        k.Take(0, aligned(q));
        n -= 8, q += 8;
      }
    }
  }
  if (n >= 4) {
    k.Partial(q, 4);
    n -= 4, q += 4;
  }
  if (n >= 2) {
    k.Partial(q, 2);
    n -= 2, q += 2;
  }
  if (n == 1) k.Partial(q, 1);
}

template <class Op>
inline void S16Extreme(const int16_t* src, int32_t step, uint32_t width, uint32_t height,
                       int16_t* out) {
  S16Side<Op> side;
  const int16_t bound = Op::template Bound<int16_t>();
  for (uint32_t r = 0; r < height; ++r) {
    S16Row(side, RowAt(src, step, r), width);
    if (side.Holds(bound)) {
      St(out, bound);
      return;
    }
  }
  St(out, side.Result());
}

inline void S16MinMax(const int16_t* src, int32_t step, uint32_t width, uint32_t height,
                      int16_t* outMin, int16_t* outMax) {
  S16Side<MinOp> lo;
  S16Side<MaxOp> hi;
  BothS16<S16Side<MinOp>, S16Side<MaxOp>> both{lo, hi};
  for (uint32_t r = 0; r < height; ++r) {
    S16Row(both, RowAt(src, step, r), width);
    if (lo.Holds(-32768) && hi.Holds(32767)) {
      St(outMin, int16_t(-32768));
      St(outMax, int16_t(32767));
      return;
    }
  }
  St(outMin, lo.Result());
  St(outMax, hi.Result());
}

template <class Op>
inline void S16Index(const int16_t* src, int32_t step, uint32_t width, uint32_t height,
                     int16_t* outValue, int32_t* outX, int32_t* outY) {
  S16Side<Op> side;
  int16_t best = Op::template Identity<int16_t>();
  uint32_t bestRow = 0;
  for (uint32_t r = 0; r < height; ++r) {
    S16Row(side, RowAt(src, step, r), width);
    const int16_t m = side.Result();
    if (Op::Better(m, best)) {
      best = m;
      bestRow = r;
      if (best == Op::template Bound<int16_t>()) break;
    }
  }
  const int16_t* row = RowAt(src, step, bestRow);
  St(outValue, best);
  *outX = int32_t(Find(row, width, best) - row);
  *outY = int32_t(bestRow);
}

// ---- unsigned 16-bit, levels 1 to 6 ----------------------------------------------------------
// Rows narrower than 11 elements go element by element; wider rows take a head up to the
// 16-byte boundary (none for an odd start), blocks of 32 elements in two accumulators (reset per
// row), then 16, 8 and 4 elements, a fold into the running result, and 0 to 3 single elements.
// 0xFFFF ends the walk after its row. A width or height of 0 or less stores 0 and reads nothing.
inline void MaxU16Walk(const uint16_t* src, int32_t step, int32_t width, int32_t height,
                       uint16_t* out) {
  using VT = Vec<uint16_t>;
  uint32_t m = 0;
  if (width < 1 || height < 1) {
    St(out, uint16_t(0));
    return;
  }
  auto raise = [&](const uint16_t* p, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t x = Ld(p + i);
      m = x > m ? x : m;
    }
  };
  for (int32_t r = 0; r < height; ++r) {
    const uint16_t* q = RowAt(src, step, uint32_t(r));
    uint32_t n = uint32_t(width);
    if (width < 11) {
      raise(q, n);
    } else {
      __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128();
      if ((AddrOf(q) & 1) == 0) {
        const uint32_t h = uint32_t((0u - (AddrOf(q) / 2)) & 7);
        raise(q, h);
        q += h, n -= h;
      }
      auto load = [&](const uint16_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      };
      for (; n >= 32; n -= 32, q += 32) {
        a = VT::Max(a, load(q));
        b = VT::Max(b, load(q + 8));
        a = VT::Max(a, load(q + 16));
        b = VT::Max(b, load(q + 24));
      }
      if (n >= 16) {
        a = VT::Max(a, load(q));
        b = VT::Max(b, load(q + 8));
        n -= 16, q += 16;
      }
      if (n >= 8) {
        a = VT::Max(a, load(q));
        n -= 8, q += 8;
      }
      if (n >= 4) {
        a = VT::Max(a, Load8(q));
        n -= 4, q += 4;
      }
      a = VT::Max(a, b);
      a = VT::Max(a, _mm_srli_si128(a, 8));
      a = VT::Max(a, _mm_srli_si128(a, 4));
      uint16_t lanes[8];
      VT::Store(lanes, a);
      m = lanes[0] > m ? lanes[0] : m;
      m = lanes[1] > m ? lanes[1] : m;
      raise(q, n);
    }
    if (m == 0xFFFF) break;
  }
  St(out, uint16_t(m));
}

// ---- float, levels 1 to 6 --------------------------------------------------------------------
// Two accumulators per side starting at the identity (-inf for a maximum, +inf for a minimum),
// which also fills the lanes of partial loads. Rows on a 4-byte boundary take a head of 2 and 1
// elements up to the 16-byte boundary (only when the row is longer), then blocks of 8 from
// aligned addresses; other rows take LDDQU loads. Then 4, 2 and 1 elements. NaN elements never
// enter (a NaN lane is replaced by the accumulator's own value); a result is NaN exactly when
// the first element is. Every combination keeps its first operand only when it is strictly
// larger (smaller), so that of two zeros the accumulator takes the incoming one and the
// reduction's order decides the sign of a zero result. No float walk ends early.
template <class Op>
struct F32Side {
  static float Id() { return Op::template Identity<float>(); }
  // max(p, q) = (p > q) ? p : q; min(p, q) = (p < q) ? p : q.
  static __m128 Lanes(__m128 p, __m128 q) { return Op::kMax ? _mm_max_ps(p, q) : _mm_min_ps(p, q); }
  static float Pick(float p, float q) { return Op::Better(p, q) ? p : q; }
  static __m128 Take(__m128 acc, __m128 x) {
    const __m128 number = _mm_cmpord_ps(x, x);
    return Lanes(acc, _mm_or_ps(_mm_and_ps(number, x), _mm_andnot_ps(number, acc)));
  }
  __m128 a = _mm_set1_ps(Id()), b = _mm_set1_ps(Id());
  void A(__m128 x) { a = Take(a, x); }
  void B(__m128 x) { b = Take(b, x); }
  void Partial(const float* p, uint32_t count) {
    A(count >= 2 ? _mm_setr_ps(Ld(p), Ld(p + 1), Id(), Id())
                 : _mm_setr_ps(Ld(p), Id(), Id(), Id()));
  }
  float Result() const {
    float l[4];
    _mm_storeu_ps(l, Lanes(a, b));
    const float c0 = Pick(l[0], l[2]);
    const float c1 = Pick(l[1], l[3]);
    return Pick(c1, c0);
  }
};

template <class A, class B>
struct BothF32 {
  A& a;
  B& b;
  void TakeA(__m128 x) { a.A(x), b.A(x); }
  void TakeB(__m128 x) { a.B(x), b.B(x); }
  void Partial(const float* p, uint32_t count) { a.Partial(p, count), b.Partial(p, count); }
};

template <class S>
struct OneF32 {
  S& s;
  void TakeA(__m128 x) { s.A(x); }
  void TakeB(__m128 x) { s.B(x); }
  void Partial(const float* p, uint32_t count) { s.Partial(p, count); }
};

template <class Sink>
inline void F32Row(Sink& k, const float* p, uint32_t n) {
  auto lddqu = [](const float* q) {
    return _mm_castsi128_ps(_mm_lddqu_si128(reinterpret_cast<const __m128i*>(q)));
  };
  const uintptr_t addr = AddrOf(p);
  const bool fourAligned = (addr & 3) == 0;
  if (fourAligned && (addr & 15)) {
    const uint32_t h = 4 - uint32_t(addr & 15) / 4;
    if (n > h) {
      if (h >= 2) {
        k.Partial(p, 2);
        p += 2;
      }
      if (h & 1) {
        k.Partial(p, 1);
        p += 1;
      }
      n -= h;
    }
  }
  if (fourAligned && (AddrOf(p) & 15) == 0) {
    for (; n >= 8; n -= 8, p += 8) {
      k.TakeA(_mm_load_ps(p));
      k.TakeB(_mm_load_ps(p + 4));
    }
  } else {
    for (; n >= 8; n -= 8, p += 8) {
      k.TakeA(lddqu(p));
      k.TakeB(lddqu(p + 4));
    }
  }
  if (n >= 4) {
    k.TakeA(lddqu(p));
    n -= 4, p += 4;
  }
  if (n >= 2) {
    k.Partial(p, 2);
    n -= 2, p += 2;
  }
  if (n == 1) k.Partial(p, 1);
}

template <class Op>
inline void F32Extreme(const float* src, int32_t step, uint32_t width, uint32_t height,
                       float* out) {
  F32Side<Op> side;
  OneF32<F32Side<Op>> sink{side};
  for (uint32_t r = 0; r < height; ++r) F32Row(sink, RowAt(src, step, r), width);
  float m = side.Result();
  if (width > 0 && __builtin_isnan(Ld(src))) m = Ld(src);
  St(out, m);
}

inline void F32MinMax(const float* src, int32_t step, uint32_t width, uint32_t height,
                      float* outMin, float* outMax) {
  F32Side<MinOp> lo;
  F32Side<MaxOp> hi;
  BothF32<F32Side<MinOp>, F32Side<MaxOp>> both{lo, hi};
  for (uint32_t r = 0; r < height; ++r) F32Row(both, RowAt(src, step, r), width);
  float a = lo.Result(), b = hi.Result();
  if (width > 0 && __builtin_isnan(Ld(src))) a = b = Ld(src);
  St(outMin, a);
  St(outMax, b);
}

template <class Op>
inline void F32Index(const float* src, int32_t step, uint32_t width, uint32_t height,
                     float* outValue, int32_t* outX, int32_t* outY) {
  if (width > 0 && __builtin_isnan(Ld(src))) {
    St(outValue, Ld(src));
    *outX = 0;
    *outY = 0;
    return;
  }
  F32Side<Op> side;
  OneF32<F32Side<Op>> sink{side};
  float best = Op::template Identity<float>();
  uint32_t bestRow = 0;
  for (uint32_t r = 0; r < height; ++r) {
    F32Row(sink, RowAt(src, step, r), width);
    const float m = side.Result();
    if (Op::Better(m, best)) {
      best = m;
      bestRow = r;
    }
  }
  const float* row = RowAt(src, step, bestRow);
  St(outValue, best);
  *outX = int32_t(Find(row, width, best) - row);
  *outY = int32_t(bestRow);
}

}  // namespace
}  // namespace vexaperf
