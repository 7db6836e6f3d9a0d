// Level-0 kernels of the single-precision real FFT: scaling, forward and inverse real-spectrum
// recombination, the bit-reversal copy, the forward radix kernel and the inverse middle-order
// transform.
#include <emmintrin.h>

#include <initializer_list>
#include <type_traits>

#include "fft32/ComplexMathF32.h"
#include "fft32/ComplexSseF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fft32/SplitLanesF32.h"
#include "fftrecord/ReverseBits.h"
#include "vector/VectorOps.h"

namespace vexaperf {

int MultiplyConstInPlaceF32(float factor, float* data, int count) {
  if (!data) return kStatusNullPointer;
  if (count < 1) return kStatusBadSize;
  if (factor == 1.0f) return kStatusOk;
  if (factor == 0.0f) return ZeroF32(data, count);
  int i = 0;
  const uintptr_t addr = reinterpret_cast<uintptr_t>(data);
  int head = 0;
  bool vector = count >= 8 && (addr & 3) == 0;
  if (vector) {
    head = int(((16 - (addr & 15)) & 15) / 4);
    if (count - head < 8) vector = false;
  }
  if (vector) {
    for (; i < head; ++i) data[i] = data[i] * factor;
    const __m128 f = _mm_set1_ps(factor);
    const int end = head + ((count - head) & ~7);
    for (; i < end; i += 8) {
      _mm_store_ps(data + i, _mm_mul_ps(_mm_load_ps(data + i), f));
      _mm_store_ps(data + i + 4, _mm_mul_ps(_mm_load_ps(data + i + 4), f));
    }
  }
  for (; i < count; ++i) data[i] = data[i] * factor;
  return kStatusOk;
}

// The kernel sizes (complex points) that run split lanes between their first and last pass;
// below, no pass lies between them.
constexpr int kSplitFirst = 128, kSplitLast = 1024;

// Four-bit reversals: the places of a 16-point block.
constexpr int kRev4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// Fine and coarse tables take over from 2^18 complex points (real order 19).
constexpr int kTwoLevelPoints = 1 << 18;

// The pair loops below hold two complex values a register (see fft32/ComplexSseF32.h).
using fft32::DupIm;
using fft32::DupRe;
using fft32::NegIm;
using fft32::NegRe;

namespace {

using fft32::Lanes;

// Four interleaved complex values from p in lanes 0 to 3 (Forth) or 3 to 0 (Back).
inline Lanes LanesForth(const float* p) {
  return fft32::Deinterleave(_mm_loadu_ps(p), _mm_loadu_ps(p + 4));
}
inline Lanes LanesBack(const float* p) {
  const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
  return {_mm_shuffle_ps(b, a, _MM_SHUFFLE(0, 2, 0, 2)),
          _mm_shuffle_ps(b, a, _MM_SHUFFLE(1, 3, 1, 3))};
}
// The inverse recombination's pair formula lane for lane: z the points k, y their partners n - k,
// t the entries of k; low receives the points k, high the points n - k.
inline void RecombineInvLanes(const Lanes& z, const Lanes& y, const Lanes& t, Lanes& low,
                              Lanes& high) {
  const __m128 Sr = _mm_add_ps(z.re, y.re), Si = _mm_sub_ps(z.im, y.im);
  const __m128 Dr = _mm_sub_ps(z.re, y.re), Di = _mm_add_ps(z.im, y.im);
  const __m128 c = _mm_sub_ps(_mm_mul_ps(t.im, Dr), _mm_mul_ps(t.re, Di));
  const __m128 e = _mm_add_ps(_mm_mul_ps(t.re, Dr), _mm_mul_ps(t.im, Di));
  low = {_mm_add_ps(Sr, c), _mm_add_ps(Si, e)};
  high = {_mm_sub_ps(Sr, c), _mm_sub_ps(e, Si)};
}
}  // namespace

void RealFFTRecombineF32(float* Z, int n, const float* table) {
  if (n <= 1) return;
  if (n < kTwoLevelPoints) {
    int k = 1;
    // Pairs k + j and their mirrors n - k - j in lanes j = 0 to 3, the scalar steps below lane for
    // lane.
    for (; k + 3 < n / 2; k += 4) {
      float* b = Z + 2 * (n - k - 3);
      const Lanes a = LanesForth(Z + 2 * k), y = LanesBack(b), w = LanesForth(table + 2 * k);
      const __m128 s = _mm_sub_ps(a.re, y.re), t = _mm_add_ps(a.im, y.im);
      const __m128 p = _mm_add_ps(_mm_mul_ps(w.re, t), _mm_mul_ps(w.im, s));
      const __m128 q = _mm_sub_ps(_mm_mul_ps(w.im, t), _mm_mul_ps(w.re, s));
      fft32::StInterleaved(Z + 2 * k, {_mm_add_ps(y.re, p), _mm_sub_ps(q, y.im)});
      const __m128 hr = _mm_sub_ps(a.re, p), hi = _mm_sub_ps(q, a.im);  // lane j: point n - k - j
      _mm_storeu_ps(b, fft32::SwapValues(_mm_unpackhi_ps(hr, hi)));
      _mm_storeu_ps(b + 4, fft32::SwapValues(_mm_unpacklo_ps(hr, hi)));
    }
    // Pairs k, k + 1 and their mirrors n - k - 1, n - k, two complex values a register.
    for (; k + 1 < n / 2; k += 2) {
      float* a = Z + 2 * k;
      float* b = Z + 2 * (n - k - 1);
      const __m128 av = _mm_loadu_ps(a), bv = fft32::SwapValues(_mm_loadu_ps(b));
      const __m128 tv = _mm_loadu_ps(table + 2 * k);
      // (s, t) = (ar - br, ai + bi); p = A t + B s, q = B t - A s.
      const __m128 st = _mm_add_ps(av, _mm_xor_ps(bv, NegRe()));
      const __m128 At = _mm_mul_ps(DupRe(tv), fft32::SwapParts(st));
      const __m128 Bs = _mm_mul_ps(DupIm(tv), st);
      const __m128 pq = _mm_add_ps(_mm_xor_ps(At, NegIm()), Bs);
      _mm_storeu_ps(a, _mm_add_ps(pq, _mm_xor_ps(bv, NegIm())));  // (br + p, q - bi)
      _mm_storeu_ps(
          b, fft32::SwapValues(_mm_add_ps(_mm_xor_ps(av, NegIm()), _mm_xor_ps(pq, NegRe()))));
    }
    for (; k < n / 2; ++k) {
      float* a = Z + 2 * k;
      float* b = Z + 2 * (n - k);
      const float ar = a[0], ai = a[1], br = b[0], bi = b[1];
      const float A = table[2 * k], B = table[2 * k + 1];
      const float s = ar - br, t = ai + bi;
      const float p = A * t + B * s;
      const float q = B * t - A * s;
      a[0] = br + p;
      a[1] = q - bi;
      b[0] = ar - p;
      b[1] = q - ai;
    }
  } else {
    const float* coarse = table + 2048;
    for (int k = 1; k < n / 2; ++k) {
      const float* C = coarse + 2 * (k >> 10);
      const float* F = table + 2 * (k & 1023);
      const float ur = C[0] * F[0] - C[1] * F[1];
      const float ui = C[0] * F[1] + C[1] * F[0];
      float* a = Z + 2 * k;
      float* b = Z + 2 * (n - k);
      const float ar = a[0], ai = a[1], br = b[0], bi = b[1];
      const float er = (ar + br) * 0.5f, ei = (ai - bi) * 0.5f;
      const float s = (ar - br) * 0.5f, t = (ai + bi) * 0.5f;
      const float P = ui * s + ur * t;
      const float Q = ui * t - ur * s;
      a[0] = er + P;
      a[1] = ei + Q;
      b[0] = er - P;
      b[1] = Q - ei;
    }
  }
  Z[n + 1] = -Z[n + 1];  // pair n/2 becomes its conjugate
}

void RealFFTRecombineInvF32(const float* src, float* dst, int count, int /*direction*/,
                            const float* table) {
  if (count <= 1) return;
  const int quarter = count / 2;  // N/4
  auto pair = [&](int k, float t0, float t1) {
    const int m = count - k;
    const float Zr = src[2 * k], Zi = src[2 * k + 1], Yr = src[2 * m], Yi = src[2 * m + 1];
    const float Sr = Zr + Yr, Si = Zi - Yi, Dr = Zr - Yr, Di = Zi + Yi;
    const float c = t1 * Dr - t0 * Di;
    const float e = t0 * Dr + t1 * Di;
    dst[2 * k] = Sr + c;
    dst[2 * k + 1] = Si + e;
    dst[2 * m] = Sr - c;
    dst[2 * m + 1] = e - Si;
  };
  if (count < kTwoLevelPoints) {
    int k = 1;
    // Pairs k + j and their mirrors n - k - j in lanes j = 0 to 3, the pair formula lane for lane.
    for (; k + 3 < quarter; k += 4) {
      Lanes low, high;
      float* b = dst + 2 * (count - k - 3);
      RecombineInvLanes(LanesForth(src + 2 * k), LanesBack(src + 2 * (count - k - 3)),
                        LanesForth(table + 2 * k), low, high);
      fft32::StInterleaved(dst + 2 * k, low);
      _mm_storeu_ps(b, fft32::SwapValues(_mm_unpackhi_ps(high.re, high.im)));
      _mm_storeu_ps(b + 4, fft32::SwapValues(_mm_unpacklo_ps(high.re, high.im)));
    }
    for (; k + 1 < quarter; k += 2) {
      const int m = count - k - 1;
      const __m128 z = _mm_loadu_ps(src + 2 * k), y = fft32::SwapValues(_mm_loadu_ps(src + 2 * m));
      const __m128 t = _mm_loadu_ps(table + 2 * k);
      const __m128 S = _mm_add_ps(z, _mm_xor_ps(y, NegIm()));  // (Zr + Yr, Zi - Yi)
      const __m128 D = _mm_add_ps(z, _mm_xor_ps(y, NegRe()));  // (Zr - Yr, Zi + Yi)
      // (c, e) = (t1 Dr - t0 Di, t0 Dr + t1 Di)
      const __m128 U = _mm_mul_ps(fft32::SwapParts(t), DupRe(D));
      const __m128 W = _mm_mul_ps(t, DupIm(D));
      const __m128 ce = _mm_add_ps(U, _mm_xor_ps(W, NegRe()));
      _mm_storeu_ps(dst + 2 * k, _mm_add_ps(S, ce));
      _mm_storeu_ps(dst + 2 * m,
                    fft32::SwapValues(_mm_add_ps(_mm_xor_ps(S, NegIm()), _mm_xor_ps(ce, NegRe()))));
    }
    for (; k < quarter; ++k) pair(k, table[2 * k], table[2 * k + 1]);
  } else {
    const float* coarse = table + 2048;
    for (int k = 1; k < quarter; ++k) {
      const float* C = coarse + 2 * (k >> 10);
      const float* F = table + 2 * (k & 1023);
      pair(k, C[0] * F[0] - C[1] * F[1], F[0] * C[1] + F[1] * C[0]);
    }
  }
  dst[2 * quarter] = src[2 * quarter] * 2.0f;
  dst[2 * quarter + 1] = src[2 * quarter + 1] * -2.0f;
}

// Up to this many points the fused walk below is faster than recombining and then reversing
// (beyond the first-level cache its scattered stores are not).
constexpr int kFusedReversalPoints = 1 << 12;

namespace {

// Lane j of x and of y side by side in the 16-byte unit at at_j.
__attribute__((always_inline)) inline void StUnits(const Lanes& x, const Lanes& y, float* at0,
                                                   float* at1, float* at2, float* at3) {
  const __m128 x01 = _mm_unpacklo_ps(x.re, x.im), x23 = _mm_unpackhi_ps(x.re, x.im);
  const __m128 y01 = _mm_unpacklo_ps(y.re, y.im), y23 = _mm_unpackhi_ps(y.re, y.im);
  _mm_storeu_ps(at0, _mm_movelh_ps(x01, y01));
  _mm_storeu_ps(at1, _mm_movehl_ps(y01, x01));
  _mm_storeu_ps(at2, _mm_movelh_ps(x23, y23));
  _mm_storeu_ps(at3, _mm_movehl_ps(y23, x23));
}

// The inverse pairs r..r + 3 with their mirrors n - r - j, and h - r - j with h + r + j (h = n/2,
// 4 <= r, r % 4 == 0), into bit-reversed order: the unit at rev(r + j) (rev1..rev4) gets points
// r + j and h + r + j, the unit at flip ^ rev(r + j - 1) = rev(h - r - j) (rev0..rev3) points
// h - r - j and n - r - j (flip = n - 2).
__attribute__((always_inline)) inline void RecombineInvQuad(const float* src, float* dst, int n,
                                                            const float* table, int r,
                                                            uint32_t rev0, uint32_t rev1,
                                                            uint32_t rev2, uint32_t rev3,
                                                            uint32_t rev4) {
  const int h = n / 2;
  const uint32_t flip = static_cast<uint32_t>(n) - 2;
  auto at = [dst](uint32_t u) { return dst + 2 * size_t(u); };
  Lanes lowA, highA, lowB, highB;
  RecombineInvLanes(LanesForth(src + 2 * r), LanesBack(src + 2 * (n - r - 3)),
                    LanesForth(table + 2 * r), lowA, highA);
  RecombineInvLanes(LanesBack(src + 2 * (h - r - 3)), LanesForth(src + 2 * (h + r)),
                    LanesBack(table + 2 * (h - r - 3)), lowB, highB);
  StUnits(lowA, highB, at(rev1), at(rev2), at(rev3), at(rev4));
  StUnits(lowB, highA, at(flip ^ rev0), at(flip ^ rev1), at(flip ^ rev2), at(flip ^ rev3));
}

// The inverse recombination of two pairs a register: z the points k, k' and y their mirrors n - k,
// n - k' lane for lane, t the entries of k and k'. a receives the points k, k' and b the points
// n - k, n - k' (the scalar pair's operations lane for lane).
inline void RecombineInvTwo(__m128 z, __m128 y, __m128 t, __m128& a, __m128& b) {
  const __m128 conj = _mm_xor_ps(y, NegIm());
  const __m128 S = _mm_add_ps(z, conj);  // (Zr + Yr, Zi - Yi)
  const __m128 D = _mm_sub_ps(z, conj);  // (Zr - Yr, Zi + Yi): x - (-y) is x + y
  // (c, e) = (t1 Dr - t0 Di, t0 Dr + t1 Di)
  const __m128 U = _mm_mul_ps(fft32::SwapParts(t), DupRe(D));
  const __m128 W = _mm_mul_ps(t, DupIm(D));
  const __m128 ce = _mm_add_ps(U, _mm_xor_ps(W, NegRe()));
  a = _mm_add_ps(S, ce);
  b = _mm_add_ps(_mm_xor_ps(S, NegIm()), _mm_xor_ps(ce, NegRe()));
}

// The inverse recombination into bit-reversed order for arrays beyond the first-level cache
// (count < kTwoLevelPoints, count >= 128, src != dst). The output goes in 16-byte units: unit
// rev(r), r < h = n/2, holds points r and r + h. Points r..r + 3 (r a multiple of 4) and their
// partners h - r..h - r - 3 fill their units four pairs a step on split lanes (RecombineInvQuad);
// r = 2, 3 take the pair form.
// An index splits into 3 high bits, k middle and 3 low bits; walking r tile by tile (the 32 points
// r < h of a middle value) reads and writes the same 2 x 16 cache lines of source and output for
// a whole tile: rev maps the tile of a middle value onto the tile of its reverse.
void RecombineInvTiles(const float* src, float* dst, int n, const float* table) {
  const int h = n / 2, bits = 31 - __builtin_clz(static_cast<unsigned>(n));  // bsr
  const int k = bits - 6, tiles = 1 << k, row = n / 8;
  const uint32_t flip = static_cast<uint32_t>(n) - 2;  // rev(h - 1 - r) = flip ^ rev(r)
  constexpr uint32_t kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  auto unit = [dst](uint32_t at, __m128 v) { _mm_storeu_ps(dst + 2 * at, v); };
  // The units of points r, r + 1 (r even) and their partners, given rev(r) and rev(r - 1).
  auto four = [&](int r, uint32_t revR, uint32_t revBefore) __attribute__((always_inline)) {
    const int m = h - r - 1;
    __m128 a1, b1, a2, b2;
    // a1, b1: points r, r + 1 and n - r, n - r - 1; a2, b2: h - r, h - r - 1 and h + r, h + r + 1.
    auto back = [](const float* p) { return fft32::SwapValues(_mm_loadu_ps(p)); };
    RecombineInvTwo(_mm_loadu_ps(src + 2 * r), back(src + 2 * (n - r - 1)),
                    _mm_loadu_ps(table + 2 * r), a1, b1);
    RecombineInvTwo(back(src + 2 * m), _mm_loadu_ps(src + 2 * (h + r)), back(table + 2 * m), a2,
                    b2);
    unit(revR, _mm_movelh_ps(a1, b2));
    unit(revR + static_cast<uint32_t>(h), _mm_movehl_ps(b2, a1));
    unit(flip ^ revBefore, _mm_movelh_ps(a2, b1));
    unit(flip ^ revR, _mm_movehl_ps(b1, a2));
  };
  for (int mid = 0; mid < tiles / 2; ++mid) {
    const uint32_t column = ReverseBits(static_cast<uint32_t>(mid), k) * 8;
    for (int hi = 0; hi < 4; ++hi) {
      const int base = hi * row + 8 * mid;
      const uint32_t col = column + kRev3[hi];
      if (base == 0) {
        // Points 1, h - 1 and their partners; point 0 is the caller's, point h is doubled.
        auto two = [](const float* p, const float* q) {
          const __m128d lo = _mm_load_sd(reinterpret_cast<const double*>(p));
          return _mm_castpd_ps(_mm_loadh_pd(lo, reinterpret_cast<const double*>(q)));
        };
        __m128 a, b;
        const __m128 z = two(src + 2, src + 2 * (h - 1)),
                     y = two(src + 2 * (n - 1), src + 2 * (h + 1));
        const __m128 t = two(table + 2, table + 2 * (h - 1));
        RecombineInvTwo(z, y, t, a, b);  // a: points 1, h - 1; b: n - 1, h + 1
        unit(static_cast<uint32_t>(h), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 1, 0)));
        unit(flip, _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 3, 2)));
        dst[2] = src[2 * h] * 2.0f;
        dst[3] = src[2 * h + 1] * -2.0f;
        four(2, kRev3[2] * row + col, kRev3[1] * row + col);
      } else {
        RecombineInvQuad(src, dst, n, table, base,
                         ReverseBits(static_cast<uint32_t>(base - 1), bits), col,
                         kRev3[1] * row + col, kRev3[2] * row + col, kRev3[3] * row + col);
      }
      RecombineInvQuad(src, dst, n, table, base + 4, kRev3[3] * row + col, kRev3[4] * row + col,
                       kRev3[5] * row + col, kRev3[6] * row + col, kRev3[7] * row + col);
    }
  }
  // The points of the middle tile with low bits 0 and their partners (the same tile).
  for (int hi = 0; hi < 2; ++hi) {
    const uint32_t r = static_cast<uint32_t>(hi * row + 4 * tiles);
    four(static_cast<int>(r), ReverseBits(r, bits), ReverseBits(r - 1, bits));
  }
}

}  // namespace

void RealFFTRecombineInvReversedF32(const float* src, float* dst, int count, const float* table,
                                    const int32_t* bitReversal) {
  if (src != dst && count > kFusedReversalPoints && count < kTwoLevelPoints) {
    RecombineInvTiles(src, dst, count, table);
    return;
  }
  if (src == dst || count < 16 || count > kFusedReversalPoints) {
    RealFFTRecombineInvF32(src, dst, count, -1, table);
    BitReverseInPlaceF32(dst, count, bitReversal);
    return;
  }
  // Pairs r, n - r and h - r, h + r (h = n/2) a register: their outputs fill the 16-byte units
  // at rev(r) (points r, r + h) and rev(h - r) (points h - r, n - r). Point 0 is in place.
  const int h = count / 2, bits = 31 - __builtin_clz(static_cast<unsigned>(count));  // bsr
  auto pair = [&](int k, int to) {  // the pair k, n - k into the unit at `to`
    const int m = count - k;
    const float Zr = src[2 * k], Zi = src[2 * k + 1], Yr = src[2 * m], Yi = src[2 * m + 1];
    const float t0 = table[2 * k], t1 = table[2 * k + 1];
    const float Sr = Zr + Yr, Si = Zi - Yi, Dr = Zr - Yr, Di = Zi + Yi;
    const float c = t1 * Dr - t0 * Di;
    const float e = t0 * Dr + t1 * Di;
    dst[2 * to] = Sr + c;
    dst[2 * to + 1] = Si + e;
    dst[2 * to + 2] = Sr - c;
    dst[2 * to + 3] = e - Si;
  };
  auto two = [](const float* a, const float* b) {
    const __m128d lo = _mm_load_sd(reinterpret_cast<const double*>(a));
    return _mm_castpd_ps(_mm_loadh_pd(lo, reinterpret_cast<const double*>(b)));
  };
  // rev(h - r) = rev(h - 1) ^ rev(r - 1) = (n - 2) ^ rev(r - 1).
  const uint32_t mirror = static_cast<uint32_t>(count) - 2;
  auto step = [&](int r, uint32_t rev, uint32_t revBefore) {
    const __m128 z = two(src + 2 * r, src + 2 * (h - r));
    const __m128 y = two(src + 2 * (count - r), src + 2 * (h + r));
    const __m128 t = two(table + 2 * r, table + 2 * (h - r));
    const __m128 S = _mm_add_ps(z, _mm_xor_ps(y, NegIm()));  // (Zr + Yr, Zi - Yi)
    const __m128 D = _mm_add_ps(z, _mm_xor_ps(y, NegRe()));  // (Zr - Yr, Zi + Yi)
    // (c, e) = (t1 Dr - t0 Di, t0 Dr + t1 Di)
    const __m128 U = _mm_mul_ps(fft32::SwapParts(t), DupRe(D));
    const __m128 W = _mm_mul_ps(t, DupIm(D));
    const __m128 ce = _mm_add_ps(U, _mm_xor_ps(W, NegRe()));
    const __m128 a = _mm_add_ps(S, ce);  // points r, h - r
    const __m128 b = _mm_add_ps(_mm_xor_ps(S, NegIm()), _mm_xor_ps(ce, NegRe()));  // n - r, h + r
    _mm_storeu_ps(dst + 2 * rev, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 1, 0)));
    _mm_storeu_ps(dst + 2 * (mirror ^ revBefore), _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 3, 2)));
  };
  // r = 4q + j: rev(r) = rev(4q) + rev(j), rev(1) = n/2, rev(2) = n/4, rev(3) = 3n/4.
  const uint32_t r1 = static_cast<uint32_t>(h), r2 = r1 / 2, r3 = r1 + r2;
  step(1, r1, 0);
  step(2, r2, r1);
  step(3, r3, r2);
  // rev(4q) has its top two bits clear, so rev(4q + j) = rev(4q) + rev(j), and n - 2 ^ rev(4q)
  // has them set: rev(h - 4q - j) = (n - 2 ^ rev(4q + j - 1)) is that minus rev(j - 1) (j = 2,
  // 3), or the previous q's minus rev(3) (j = 0).
  const ptrdiff_t o1 = 2 * ptrdiff_t(r1), o2 = 2 * ptrdiff_t(r2), o3 = o1 + o2;
  float* mirrorAt = dst + 2 * ptrdiff_t(mirror);  // unit n - 2 ^ rev(4q - 4), rev(0) = 0
  uint32_t base = 0;  // rev(4q) = rev_{bits - 2}(q): from q - 1 to q its top ctz(q) + 1 bits flip
  for (int q = 1; q < h / 8; ++q) {
    const uint32_t flip = static_cast<uint32_t>(q ^ (q - 1));  // bits 0 to ctz(q)
    base ^= flip << (bits - 3 - (31 - __builtin_clz(flip)));   // bsr, baseline (not tzcnt)
    // Lanes j = 0 to 3: the pairs r + j, n - r - j (a) and h - r - j, h + r + j (b); the units
    // rev(r + j) take points r + j and h + r + j, the units rev(h - r - j) points h - r - j and
    // n - r - j.
    const int r = 4 * q;
    Lanes lowA, highA, lowB, highB;
    RecombineInvLanes(LanesForth(src + 2 * r), LanesBack(src + 2 * (count - r - 3)),
                      LanesForth(table + 2 * r), lowA, highA);
    RecombineInvLanes(LanesBack(src + 2 * (h - r - 3)), LanesForth(src + 2 * (h + r)),
                      LanesBack(table + 2 * (h - r - 3)), lowB, highB);
    float* const at = dst + 2 * ptrdiff_t(base);
    float* const before = mirrorAt;
    mirrorAt = dst + 2 * ptrdiff_t(mirror ^ base);
    StUnits(lowA, highB, at, at + o1, at + o2, at + o3);
    StUnits(lowB, highA, before - o3, mirrorAt, mirrorAt - o1, mirrorAt - o2);
  }
  pair(h / 2, 2);              // points h/2 and 3h/2: rev(h/2) = 2
  dst[2] = src[2 * h] * 2.0f;  // point h: rev(h) = 1
  dst[3] = src[2 * h + 1] * -2.0f;
}

namespace {

// The 8 x 8 points of a tile (rows `stride` floats apart) in their reversed places: source row
// hi, point lo goes to row rev3(lo), point rev3(hi) of the partner tile. Rows hi and hi + 4 land
// side by side (rev3(hi + 4) = rev3(hi) + 1), so each output unit joins two 8-byte halves.
// put(row, unit, value) receives the 32 units of the output tile.
template <class Put>
inline void ReverseTile8(const float* s, int64_t stride, Put&& put) {
  constexpr int kRev2[4] = {0, 2, 1, 3};
  constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
#pragma GCC unroll 4
  for (int hi = 0; hi < 4; ++hi) {
    const float* a = s + hi * stride;
    const float* c = a + 4 * stride;
#pragma GCC unroll 4
    for (int u = 0; u < 4; ++u) {
      const __m128 x = _mm_loadu_ps(a + 4 * u), y = _mm_loadu_ps(c + 4 * u);
      put(kRev3[2 * u], kRev2[hi], _mm_movelh_ps(x, y));
      put(kRev3[2 * u + 1], kRev2[hi], _mm_movehl_ps(y, x));
    }
  }
}

// The tiles' order for arrays beyond the first-level cache (n >= 8192 points here). An index
// splits into 3 high bits, k middle bits and 3 low bits; its reverse swaps and reverses the outer
// fields and reverses the middle one, so the 64 points of tile `mid` (rows n/8 points apart) fill
// tile rev_k(mid) of the output. Tiles go in pairs with their reverses, both read before either
// is written (src may be dst), and each tile's cache lines are written one after the other.
__attribute__((noinline)) void BitReverseTiles(const float* src, float* dst, int n) {
  const int k = 31 - __builtin_clz(static_cast<unsigned>(n)) - 6;  // bsr, baseline
  const int64_t stride = n / 4;                                    // floats a row
  auto into = [](__m128* t) { return [t](int row, int unit, __m128 v) { t[4 * row + unit] = v; }; };
  for (uint32_t mid = 0; mid < (1u << k); ++mid) {
    const uint32_t rm = ReverseBits(mid, k);
    if (rm < mid) continue;
    __m128 a[32], b[32];
    ReverseTile8(src + 16 * int64_t(mid), stride, into(a));
    if (rm != mid) {
      ReverseTile8(src + 16 * int64_t(rm), stride, into(b));
      StoreTileRows<8>(dst + 16 * int64_t(mid), stride, b);
    }
    StoreTileRows<8>(dst + 16 * int64_t(rm), stride, a);
  }
}

}  // namespace

void BitReverseCopyF32(const float* src, float* dst, int n, const int32_t* t) {
  if (n >= 8192) {
    BitReverseTiles(src, dst, n);
    return;
  }
  auto put = [&](int to, int from) {
    dst[2 * to] = src[2 * from];
    dst[2 * to + 1] = src[2 * from + 1];
  };
  if (n < 8) {
    if (n < 1) return;
    put(0, 0);
    put(n - 1, n - 1);
    if (n > 2) {
      put(1, 2);
      put(2, 1);
    }
    return;
  }
  // Two points a 16-byte unit: each exchange pair moves four units, recombining 8-byte halves.
  // All four are read before any is written: BitReverseInPlaceF32 runs this with src == dst.
  const int h = n / 2;
  auto from = [src](int k) { return _mm_loadu_ps(src + 2 * k); };
  auto to = [dst](int k, __m128 v) { _mm_storeu_ps(dst + 2 * k, v); };
  int i = 0;
  for (;;) {
    const int c = t[i];
    if (c == 0) break;
    const int C = c / 2, A = t[i + 1] / 2;
    i += 2;
    const __m128 xc = from(C), xa = from(A), hc = from(h + C), ha = from(h + A);
    to(A, _mm_movelh_ps(xc, hc));
    to(C, _mm_movelh_ps(xa, ha));
    to(h + A, _mm_movehl_ps(hc, xc));
    to(h + C, _mm_movehl_ps(ha, xa));
  }
  int C = 0;
  for (;;) {
    const __m128 xc = from(C), hc = from(h + C);
    to(C, _mm_movelh_ps(xc, hc));
    to(h + C, _mm_movehl_ps(hc, xc));
    const int v = t[++i];
    if (v == 0) break;
    C = v / 2;
  }
}

namespace {

using fft32::C2;
using fft32::Load;
using fft32::Store;

using fft32::Deinterleave;
using fft32::Gather2;
using fft32::Lanes;
using fft32::Ld2;
using fft32::LdQuad;
using fft32::Mul2;
using fft32::MulConj2;
using fft32::MulL;
using fft32::P2;
using fft32::SplitRadix4;
using fft32::St2;
using fft32::StInterleaved;
using fft32::StQuad;

// The 4-point pass on two blocks at once: lanes of one register hold the same point of the
// blocks at b and b + 4. Forward: outputs s01 + s23, a - i bb, s01 - s23, a + i bb with a = x0 -
// x1, bb = x2 - x3; inverse: a + c, bb + i d, a - c, bb - i d with a = z0 + z1, bb = z0 - z1, c =
// z2 + z3, d = z2 - z3. In: the four registers of points 0-7 of an 8-point run; out: the registers
// to store in their places.
template <bool Inverse>
inline void Points4Regs(P2& r0, P2& r1, P2& q0, P2& q1) {
  const P2 x0 = _mm_movelh_ps(r0, q0), x1 = _mm_movehl_ps(q0, r0);
  const P2 x2 = _mm_movelh_ps(r1, q1), x3 = _mm_movehl_ps(q1, r1);
  P2 o0, o1, o2, o3;
  if constexpr (Inverse) {
    const P2 a = _mm_add_ps(x0, x1), bb = _mm_sub_ps(x0, x1);
    const P2 c = _mm_add_ps(x2, x3), d = _mm_sub_ps(x2, x3);
    o0 = _mm_add_ps(a, c);
    fft32::PlusMinusI2(bb, d, o3, o1);
    o2 = _mm_sub_ps(a, c);
  } else {
    const P2 a = _mm_sub_ps(x0, x1), bb = _mm_sub_ps(x2, x3);
    const P2 s01 = _mm_add_ps(x0, x1), s23 = _mm_add_ps(x2, x3);
    o0 = _mm_add_ps(s01, s23);
    o2 = _mm_sub_ps(s01, s23);
    fft32::PlusMinusI2(a, bb, o1, o3);
  }
  r0 = _mm_movelh_ps(o0, o1);
  r1 = _mm_movelh_ps(o2, o3);
  q0 = _mm_movehl_ps(o1, o0);
  q1 = _mm_movehl_ps(o3, o2);
}

// Radix-2 pass over blocks of 8 points for odd orders: y[k] +- t[k], t[k] the point z[k] = x[4 + k]
// turned by the k-th eighth of the circle (c = cos, s = -c). Forward:
//   t = z0, (c (z1.re + z1.im), c (z1.im - z1.re)), (z2.im, -z2.re), (s (z3.re - z3.im), s (z3.re +
//   z3.im))
// inverse:
//   t = z0, (c (z1.re - z1.im), c (z1.im + z1.re)), (-z2.im, z2.re), (s (z3.re + z3.im), s (z3.im -
//   z3.re))
template <bool Inverse>
inline void Radix2Regs(P2& y01, P2& y23, P2& z01, P2& z23, P2 vc, P2 vs) {
  const P2 negRe = fft32::NegRe(), negIm = fft32::NegIm();
  // Lanes 2, 3 of t01: z1 plus its swapped parts with one sign turned, times c.
  const P2 t1 =
      _mm_mul_ps(vc, _mm_add_ps(z01, _mm_xor_ps(fft32::SwapParts(z01), Inverse ? negRe : negIm)));
  const P2 t01 = fft32::FirstSecond(z01, t1);
  const P2 t2 = _mm_xor_ps(fft32::SwapParts(z23), Inverse ? negRe : negIm);
  // Forward z3.re + z3.im is formed as z3.im + z3.re, the same value.
  const P2 t3 =
      _mm_mul_ps(vs, _mm_add_ps(z23, _mm_xor_ps(fft32::SwapParts(z23), Inverse ? negIm : negRe)));
  const P2 t23 = fft32::FirstSecond(t2, t3);
  z01 = _mm_sub_ps(y01, t01);
  z23 = _mm_sub_ps(y23, t23);
  y01 = _mm_add_ps(y01, t01);
  y23 = _mm_add_ps(y23, t23);
}

// Where the first passes read their blocks of 2^Bits points: in place, or from the natural-order
// input whose bit-reversed copy the block would be: point j of block q is input point
// rev(q) + rev(j) n / 2^Bits. pair(y, j) gives the register of the block's points 2j and 2j + 1.
struct InPlace {
  const float* at(float* x, int /*b*/) const { return x; }
  P2 pair(const float* y, int j) const { return Ld2(y + 4 * j); }
};
template <int Bits>
struct Reversed {
  // The blocks of the reversed copy of n points from point `offset` on.
  Reversed(const float* input, int n, int offset = 0)
      : src(input),
        outer(31 - __builtin_clz(static_cast<unsigned>(n)) - Bits),  // bsr, baseline
        spacing(n >> (Bits - 1)),
        first(offset) {}
  // The block at b, for b = 0, 2^Bits, 2^(Bits + 1)... in turn: from block q - 1 to block q
  // the bits 0 to ctz(q) of the number flip, the top ctz(q) + 1 bits of its reversal.
  const float* at(float* /*x*/, int b) {
    const uint32_t q = static_cast<uint32_t>(first + b) >> Bits;
    if (b == 0) {
      rev = ReverseBits(q, outer);
    } else {
      const uint32_t flip = q ^ (q - 1);                        // bits 0 to ctz(q)
      rev ^= flip << (outer - 1 - (31 - __builtin_clz(flip)));  // bsr, baseline (not tzcnt)
    }
    return src + 2 * rev;
  }
  P2 pair(const float* y, int j) const {
    return Gather2(y + spacing * Rev(2 * j), y + spacing * Rev(2 * j + 1));
  }
  static constexpr int Rev(int j) {
    int r = 0;
    for (int i = 0; i < Bits; ++i) r |= ((j >> i) & 1) << (Bits - 1 - i);
    return r;
  }
  const float* src;
  int outer;    // bits of the block number
  int spacing;  // floats from input point rev(q) to rev(q) + n / 2^Bits
  int first;
  uint32_t rev = 0;  // the reversal of the last block's number
};

// How the first passes store points 4c to 4c + 3 (two registers of two points): as they are, or
// split, the four real parts and then the four imaginary parts (the split routes below).
struct PairsOut {
  static void Put(float* x, P2 a, P2 b) { St2(x, a), St2(x + 4, b); }
};
struct SplitOut {
  static void Put(float* x, P2 a, P2 b) { StQuad(x, Deinterleave(a, b)); }
};

// Odd orders: the 4-point pass and the radix-2 pass, one 8-point block at a time in registers.
template <bool Inverse, class From = InPlace, class Out = PairsOut>
// `from` by value: a copy the stores cannot alias stays in registers.
void FirstPassesOdd(float* data, int n, float c, float s, From from = {}) {
  const P2 vc = _mm_set1_ps(c), vs = _mm_set1_ps(s);
  for (int b = 0; b < n; b += 8) {
    float* x = data + 2 * b;
    const float* y = from.at(x, b);
    P2 p0 = from.pair(y, 0), p1 = from.pair(y, 1), p2 = from.pair(y, 2), p3 = from.pair(y, 3);
    Points4Regs<Inverse>(p0, p1, p2, p3);
    Radix2Regs<Inverse>(p0, p1, p2, p3, vc, vs);
    Out::Put(x, p0, p1);
    Out::Put(x + 8, p2, p3);
  }
}

// One radix-4 butterfly pair: points k, k + 1 at p0 and L, 2L, 3L points on (twiddles t1..t3),
// the outputs in o0..o3. The first pair (k = 0) keeps point 0 untwiddled in its lanes 0 and 1;
// its product with the table's entry 0 is computed and dropped.
template <bool Inverse>
inline void Radix4Regs(const float* p0, int L, const fft32::Turn2& t1, const fft32::Turn2& t2,
                       const fft32::Turn2& t3, bool first, P2& o0, P2& o1, P2& o2, P2& o3) {
  auto turn = [](P2 z, const fft32::Turn2& t) { return Inverse ? MulConj2(z, t) : Mul2(z, t); };
  const float* p1 = p0 + 2 * L;
  const float* p2 = p1 + 2 * L;
  const float* p3 = p2 + 2 * L;
  const P2 q1 = Ld2(p1), q2 = Ld2(p2), q3 = Ld2(p3);
  P2 A1 = turn(q1, t1), A2 = turn(q2, t2), A3 = turn(q3, t3);
  if (first) {
    A1 = fft32::FirstSecond(q1, A1);
    A2 = fft32::FirstSecond(q2, A2);
    A3 = fft32::FirstSecond(q3, A3);
  }
  const P2 q0 = Ld2(p0);
  const P2 s = _mm_add_ps(q0, A1), d = _mm_sub_ps(q0, A1);
  const P2 u = _mm_add_ps(A2, A3), e = _mm_sub_ps(A2, A3);
  P2 minusI, plusI;
  fft32::PlusMinusI2(d, e, minusI, plusI);
  o0 = _mm_add_ps(s, u);
  o1 = Inverse ? plusI : minusI;
  o2 = _mm_sub_ps(s, u);
  o3 = Inverse ? minusI : plusI;
}

// The twiddles of pair k of the last pass (one group): entries k and k + 1 (six floats each) are
// twelve consecutive floats, three loads; each prepared twiddle pair (as PrepareMul or
// PrepareMulConj) takes its real and its imaginary parts with one shuffle each.
template <bool Inverse>
inline void LastPassTwiddles(const float* tw, int k, fft32::Turn2& t1, fft32::Turn2& t2,
                             fft32::Turn2& t3) {
  const P2 sign = Inverse ? fft32::NegIm() : fft32::NegRe();
  const float* w = tw + 6 * k;
  const P2 r0 = Ld2(w), r1 = Ld2(w + 4), r2 = Ld2(w + 8);
  // The parts of the entries' values at lanes 0, 1 of a and lanes 2, 3 of b.
  auto prepare = [&](P2 a, P2 b, int lane) -> fft32::Turn2 {
    if (lane == 2)
      return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 2, 2)),
              _mm_xor_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 3, 3)), sign)};
    return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 2, 0, 0)),
            _mm_xor_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 3, 1, 1)), sign)};
  };
  t1 = prepare(r0, r2, 2);  // lanes 2, 3 of r0 and 0, 1 of r2
  t2 = prepare(r0, r1, 0);  // lanes 0, 1 of r0 and 2, 3 of r1
  t3 = prepare(r1, r2, 0);
}

// The butterfly pair at p0 (points L apart), its outputs stored in place.
template <bool Inverse, bool First>
__attribute__((always_inline)) inline void StoreRadix4(float* p0, int L, const fft32::Turn2& t1,
                                                       const fft32::Turn2& t2,
                                                       const fft32::Turn2& t3) {
  P2 o0, o1, o2, o3;
  Radix4Regs<Inverse>(p0, L, t1, t2, t3, First, o0, o1, o2, o3);
  St2(p0, o0);
  St2(p0 + 2 * L, o1);
  St2(p0 + 4 * L, o2);
  St2(p0 + 6 * L, o3);
}

// Points k and k + 1 of each group of a radix-4 pass (entries `stride` apart), the twiddles
// prepared once for all groups.
template <bool Inverse, bool First>
__attribute__((always_inline)) inline void Radix4Column(float* data, int n, int L, int k,
                                                        int stride, const float* tw) {
  auto prepare = [](P2 w) { return Inverse ? fft32::PrepareMulConj(w) : fft32::PrepareMul(w); };
  const float* w = tw + 6 * (k * stride);
  const float* v = tw + 6 * ((k + 1) * stride);
  const fft32::Turn2 t1 = prepare(Gather2(w + 2, v + 2));
  const fft32::Turn2 t2 = prepare(Gather2(w, v));
  const fft32::Turn2 t3 = prepare(Gather2(w + 4, v + 4));
  for (int b = 0; b < n; b += 4 * L) StoreRadix4<Inverse, First>(data + 2 * (b + k), L, t1, t2, t3);
}

// One radix-4 pass on groups of 4L points, forward (products w·z) or inverse (conj(w)·z):
// points k and k + 1 of each group (L even). The k = 0 column runs on its own, so that no loop
// tests k.
template <bool Inverse>
void Radix4Pairs(float* data, int n, int L, const float* tw) {
  const int stride = n / (4 * L);
  if (stride == 1) {  // the last pass: one group, each pair's twiddles used once
    fft32::Turn2 t1, t2, t3;
    LastPassTwiddles<Inverse>(tw, 0, t1, t2, t3);
    StoreRadix4<Inverse, true>(data, L, t1, t2, t3);
    for (int k = 2; k < L; k += 2) {
      LastPassTwiddles<Inverse>(tw, k, t1, t2, t3);
      StoreRadix4<Inverse, false>(data + 2 * k, L, t1, t2, t3);
    }
    return;
  }
  Radix4Column<Inverse, true>(data, n, L, 0, stride, tw);
  for (int k = 2; k < L; k += 2) Radix4Column<Inverse, false>(data, n, L, k, stride, tw);
}

// Forward4x2 on registers: outputs replace the inputs' slots.
inline void Forward4x2Regs(P2& q0, P2& q1, P2& q2, P2& q3, P2 A1, P2 A2, P2 A3) {
  const P2 s = _mm_add_ps(q0, A1), d = _mm_sub_ps(q0, A1);
  const P2 u = _mm_add_ps(A2, A3), v = _mm_sub_ps(A2, A3);
  q0 = _mm_add_ps(s, u);
  q2 = _mm_sub_ps(s, u);
  fft32::PlusMinusI2(d, v, q1, q3);
}

// Even orders: the 4-point pass, then radix 4 on 16-point blocks, one block at a time in
// registers. Row r of a block holds the points k + 4r, k = 0..3, in p(2r) (k = 0, 1) and
// p(2r + 1) (k = 2, 3): each lane pair takes its own point's products, the other point's lanes
// are computed and dropped.
template <class From = InPlace, class Out = PairsOut>
void FirstPassesEven(float* data, int n, const float* tw, From from = {}) {
  const float* r = tw + 6 * (n / 16);
  const fft32::Turn2 w1 = fft32::PrepareMul(_mm_setr_ps(r[0], r[1], r[0], r[1]));   // (c1, s1)
  const fft32::Turn2 w3 = fft32::PrepareMul(_mm_setr_ps(r[4], r[5], r[4], r[5]));   // (c3, s3)
  const fft32::Turn2 w3x = fft32::PrepareMul(_mm_setr_ps(r[5], r[4], r[5], r[4]));  // (s3, c3)
  const P2 c2 = _mm_set1_ps(r[2]), s2 = _mm_set1_ps(r[3]);
  const P2 negRe = fft32::NegRe(), negIm = fft32::NegIm();
  // (c2 (re + im), c2 (im - re)) and (s2 (re - im), s2 (re + im)), the latter's second sum with
  // its terms in the other order (the same value).
  auto turnC = [&](P2 q) {
    return _mm_mul_ps(c2, _mm_add_ps(q, _mm_xor_ps(fft32::SwapParts(q), negIm)));
  };
  auto turnS = [&](P2 q) {
    return _mm_mul_ps(s2, _mm_add_ps(q, _mm_xor_ps(fft32::SwapParts(q), negRe)));
  };
  for (int b = 0; b < n; b += 16) {
    float* x = data + 2 * b;
    // Named registers, not an array: an array kept its slots on the stack and stored every
    // result twice.
    const float* y = from.at(x, b);
    P2 p0 = from.pair(y, 0), p1 = from.pair(y, 1), p2 = from.pair(y, 2), p3 = from.pair(y, 3);
    P2 p4 = from.pair(y, 4), p5 = from.pair(y, 5), p6 = from.pair(y, 6), p7 = from.pair(y, 7);
    Points4Regs<false>(p0, p1, p2, p3);
    Points4Regs<false>(p4, p5, p6, p7);
    Forward4x2Regs(p0, p2, p4, p6, fft32::FirstSecond(p2, turnC(p2)),
                   fft32::FirstSecond(p4, Mul2(p4, w1)), fft32::FirstSecond(p6, Mul2(p6, w3)));
    Forward4x2Regs(
        p1, p3, p5, p7, fft32::FirstSecond(_mm_xor_ps(fft32::SwapParts(p3), negIm), turnS(p3)),
        fft32::FirstSecond(turnC(p5), Mul2(p5, w3)), fft32::FirstSecond(turnS(p7), Mul2(p7, w3x)));
    Out::Put(x, p0, p1), Out::Put(x + 8, p2, p3);
    Out::Put(x + 16, p4, p5), Out::Put(x + 24, p6, p7);
  }
}

// The inverse radix-4 butterfly on registers, products formed: outputs replace the inputs' slots.
inline void Inverse4x2Regs(P2& B0, P2& q1, P2& q2, P2& q3, P2 T1, P2 T2, P2 T3) {
  const P2 s = _mm_add_ps(B0, T1), d = _mm_sub_ps(B0, T1);
  const P2 u = _mm_add_ps(T2, T3), e = _mm_sub_ps(T2, T3);
  B0 = _mm_add_ps(s, u);
  fft32::PlusMinusI2(d, e, q3, q1);
  q2 = _mm_sub_ps(s, u);
}

// Inverse, even orders: the 4-point pass (unless already done: !Points4), then the radix-4 pass of
// L = 4 on 16-point blocks, one block at a time in registers (rows as in FirstPassesEven); the
// blocks of the first `end` points.
template <class Out = PairsOut, bool Points4 = true>
void InverseFirstPassesEven(float* data, int M, const float* tw, int end) {
  const int stride = M / 16;
  fft32::Turn2 t[2][3];
  for (int h = 0; h < 2; ++h) {
    const float* w = tw + 6 * (2 * h * stride);
    const float* v = tw + 6 * ((2 * h + 1) * stride);
    t[h][0] = fft32::PrepareMulConj(Gather2(w + 2, v + 2));
    t[h][1] = fft32::PrepareMulConj(Gather2(w, v));
    t[h][2] = fft32::PrepareMulConj(Gather2(w + 4, v + 4));
  }
  for (int b = 0; b < end; b += 16) {
    float* x = data + 2 * b;
    // Named registers, not an array: an array kept its slots on the stack and stored every
    // result twice.
    P2 p0 = Ld2(x), p1 = Ld2(x + 4), p2 = Ld2(x + 8), p3 = Ld2(x + 12);
    P2 p4 = Ld2(x + 16), p5 = Ld2(x + 20), p6 = Ld2(x + 24), p7 = Ld2(x + 28);
    if constexpr (Points4) {
      Points4Regs<true>(p0, p1, p2, p3);
      Points4Regs<true>(p4, p5, p6, p7);
    }
    Inverse4x2Regs(p0, p2, p4, p6, fft32::FirstSecond(p2, MulConj2(p2, t[0][0])),
                   fft32::FirstSecond(p4, MulConj2(p4, t[0][1])),
                   fft32::FirstSecond(p6, MulConj2(p6, t[0][2])));
    Inverse4x2Regs(p1, p3, p5, p7, MulConj2(p3, t[1][0]), MulConj2(p5, t[1][1]),
                   MulConj2(p7, t[1][2]));
    Out::Put(x, p0, p1), Out::Put(x + 8, p2, p3);
    Out::Put(x + 16, p4, p5), Out::Put(x + 24, p6, p7);
  }
}

// ---- Split lanes -------------------------------------------------------------------------------
// From the first passes' stores to the last pass's loads the split routes keep each run of four
// points 4c to 4c + 3 as its four real parts and then its four imaginary parts (SplitLanesF32.h).

// The split twiddles of four columns k to k + 3 (24 floats: t[0], t[1] and t[2], real parts
// then imaginary parts).
inline void LoadSplitTwiddles(const float* w, Lanes* t) {
  for (int i = 0; i < 3; ++i) t[i] = {_mm_load_ps(w + 8 * i), _mm_load_ps(w + 8 * i + 4)};
}

// The radix-4 twiddles of the passes of L = 8 to 256 columns, already split, four columns a run of
// 24 floats. A pass of L columns on n points reads entries k n / 4L of the n-point table.
// Default: the entries k of the 4L-point tables read from the constant sine table, bit for bit
// the entries k n / 4L of the records of 128 to 1024 complex points, which read that table too.
// From a 1024-point table: its entries k 256 / L (the blocks of the 2048-point record, whose table
// comes from its own sine table). Built by the records' builders, so the same values.
struct SplitTwiddleTables {
  static constexpr int kFirst = 8, kLast = 256;  // columns
  alignas(16) float parts[6 * (2 * kLast - kFirst)];
  SplitTwiddleTables() {
    alignas(64) float table[6 * (kLast + 1)];
    for (int L = kFirst; L <= kLast; L *= 2) {
      BuildRadix4TwiddlesF32(31 - __builtin_clz(static_cast<unsigned>(4 * L)), kSineTable1024F32,
                             10, reinterpret_cast<uint8_t*>(table));
      Split(table, 1, L);
    }
  }
  explicit SplitTwiddleTables(const float* table1024) {
    for (int L = kFirst; L <= kLast; L *= 2) Split(table1024, kLast / L, L);
  }
  const float* Columns(int L) const { return parts + 6 * (L - kFirst); }

 private:
  void Split(const float* table, int stride, int L) {
    float* out = parts + 6 * (L - kFirst);
    for (int k = 0; k < L; k += 4) {
      auto entry = [&](int j) { return table + 6 * ((k + j) * stride); };
      Lanes t[3];
      fft32::SplitEntries(entry(0), entry(1), entry(2), entry(3), t);
      for (int i = 0; i < 3; ++i) {
        _mm_store_ps(out + 6 * k + 8 * i, t[i].re);
        _mm_store_ps(out + 6 * k + 8 * i + 4, t[i].im);
      }
    }
  }
};
// Made on first use: a transform run from another file's static constructor must not find it empty.
const SplitTwiddleTables& SplitTables() {
  static const SplitTwiddleTables tables;
  return tables;
}
// The split copy of the 2048-point record's block table: its sine table of order 12 and its
// radix-4 table of 1024 points, built as the record builds them.
const SplitTwiddleTables& SplitTables2048() {
  static const SplitTwiddleTables tables = [] {
    alignas(64) float sine[(1 << 12) / 4 + 16];
    alignas(64) float table[6 * (1024 / 4 + 1) + 16];
    BuildSineTableF32(12, reinterpret_cast<uint8_t*>(sine));
    BuildRadix4TwiddlesF32(10, sine, 12, reinterpret_cast<uint8_t*>(table));
    return SplitTwiddleTables(table);
  }();
  return tables;
}

// Columns k to k + 3 of every group of a radix-4 pass between split stores, the twiddles
// prepared once for all groups: from `split` (SplitTables()' run of the pass) when given, else
// from the entries `stride` apart.
template <bool Inverse, bool First>
__attribute__((always_inline)) inline void SplitColumn(float* data, int n, int L, int k, int stride,
                                                       const float* tw, const float* split) {
  Lanes t[3];
  if (split) {
    LoadSplitTwiddles(split + 6 * k, t);
  } else {
    auto entry = [&](int j) { return tw + 6 * ((k + j) * stride); };
    fft32::SplitEntries(entry(0), entry(1), entry(2), entry(3), t);
  }
  for (int b = 0; b < n; b += 4 * L) {
    float* p = data + 2 * (b + k);
    SplitRadix4<Inverse, false>(p, L, t, First,
                                [&](int slot, const Lanes& v) { StQuad(p + 2 * slot * L, v); });
  }
}

// A radix-4 pass on groups of 4L points (L >= 8, not the last), split in and out.
template <bool Inverse>
void Radix4SplitPass(float* data, int n, int L, const float* tw, const float* split) {
  const int stride = n / (4 * L);
  SplitColumn<Inverse, true>(data, n, L, 0, stride, tw, split);
  for (int k = 4; k < L; k += 4) SplitColumn<Inverse, false>(data, n, L, k, stride, tw, split);
}

// The last radix-4 pass (one group of n = 4L points, L = 32 to 256), split in, pairs out; the
// twiddles from SplitTables().
template <bool Inverse>
void Radix4SplitLastPass(float* data, int L) {
  const float* split = SplitTables().Columns(L);
  auto column = [&](int k, auto first) __attribute__((always_inline)) {
    Lanes t[3];
    LoadSplitTwiddles(split + 6 * k, t);
    float* p = data + 2 * k;
    SplitRadix4<Inverse, false>(p, L, t, decltype(first)::value, [&](int slot, const Lanes& v) {
      StInterleaved(p + 2 * slot * L, v);
    });
  };
  column(0, std::true_type{});
  for (int k = 4; k < L; k += 4) column(k, std::false_type{});
}

// All passes of n points (128 to 1024) with split lanes between the first and the last: forward
// from `from` (the first passes' source), inverse in place from bit-reversed order. With `last`,
// tw is the table read from the constant sine table and the radix-4 passes take SplitTables();
// without, all but the last pass, from tw (a 1024-point block of a record with its own sine
// table) or from `blocks`, tw's split copy, when given; the data left split.
// From = FirstPassesDone: the first passes have been run (RealFFTInverseFusedF32), the rest only.
struct FirstPassesDone {};
template <bool Inverse, class From>
void SplitPasses(float* data, int n, const float* tw, From from, bool last = true,
                 const SplitTwiddleTables* blocks = nullptr) {
  int L;
  if ((static_cast<unsigned>(n) & 0xAAAAAAAAu) != 0) {  // odd order
    if constexpr (!std::is_same_v<From, FirstPassesDone>)
      FirstPassesOdd<Inverse, From, SplitOut>(data, n, tw[3 * n / 4], tw[3 * n / 4 + 1], from);
    L = 8;
  } else {
    if constexpr (std::is_same_v<From, FirstPassesDone>)
      ;
    else if constexpr (Inverse)
      InverseFirstPassesEven<SplitOut>(data, n, tw, n);
    else
      FirstPassesEven<From, SplitOut>(data, n, tw, from);
    L = 16;
  }
  for (; 4 * L < n; L *= 4)
    Radix4SplitPass<Inverse>(data, n, L, tw,
                             last     ? SplitTables().Columns(L)
                             : blocks ? blocks->Columns(L)
                                      : nullptr);
  if (last) Radix4SplitLastPass<Inverse>(data, L);
}

// The last radix-4 pass of both split 1024-point blocks of data and their radix-2 join, in one
// sweep: columns k to k + 3 of the last pass of both blocks (points k + jL...), then the join of
// those points: P +- t, t = Q times the entry of K (K = k + jL below 512; conjugated inverse) or
// of K - 512 turned a further quarter. Each point sees the operations of the last pass and of
// the join one after the other. The twiddles from tw, or from its split copy `blocks` when given.
template <bool Inverse>
void SplitLastPassesJoined(float* data, const float* tw, const float* joinTable,
                           const SplitTwiddleTables* blocks) {
  constexpr int L = 256;
  float* P = data;
  float* Q = data + 2 * 1024;
  auto entries = [](const float* w) { return Deinterleave(Ld2(w), Ld2(w + 4)); };
  // a +- t; the quarter turn (t.im, -t.re) forward, (-t.im, t.re) inverse, by renaming.
  auto join = [](float* p, float* q, const Lanes& a, const Lanes& b, const Lanes& w, bool quarter)
      __attribute__((always_inline)) {
    const Lanes t = MulL<Inverse>(b, w);
    if (!quarter) {
      StInterleaved(p, {_mm_add_ps(a.re, t.re), _mm_add_ps(a.im, t.im)});
      StInterleaved(q, {_mm_sub_ps(a.re, t.re), _mm_sub_ps(a.im, t.im)});
    } else if (!Inverse) {
      StInterleaved(p, {_mm_add_ps(a.re, t.im), _mm_sub_ps(a.im, t.re)});
      StInterleaved(q, {_mm_sub_ps(a.re, t.im), _mm_add_ps(a.im, t.re)});
    } else {
      StInterleaved(p, {_mm_sub_ps(a.re, t.im), _mm_add_ps(a.im, t.re)});
      StInterleaved(q, {_mm_add_ps(a.re, t.im), _mm_sub_ps(a.im, t.re)});
    }
  };
  auto column = [&](int k, auto first) __attribute__((always_inline)) {
    Lanes t[3];
    if (blocks) {
      LoadSplitTwiddles(blocks->Columns(L) + 6 * k, t);
    } else {
      const float* e = tw + 6 * k;
      fft32::SplitEntries(e, e + 6, e + 12, e + 18, t);
    }
    Lanes a[4], b[4];
    SplitRadix4<Inverse, false>(P + 2 * k, L, t, decltype(first)::value,
                                [&](int slot, const Lanes& v) { a[slot] = v; });
    SplitRadix4<Inverse, false>(Q + 2 * k, L, t, decltype(first)::value,
                                [&](int slot, const Lanes& v) { b[slot] = v; });
    const Lanes w0 = entries(joinTable + 2 * k), w1 = entries(joinTable + 2 * (k + L));
    join(P + 2 * k, Q + 2 * k, a[0], b[0], w0, false);
    join(P + 2 * (k + L), Q + 2 * (k + L), a[1], b[1], w1, false);
    join(P + 2 * (k + 2 * L), Q + 2 * (k + 2 * L), a[2], b[2], w0, true);
    join(P + 2 * (k + 3 * L), Q + 2 * (k + 3 * L), a[3], b[3], w1, true);
  };
  column(0, std::true_type{});
  for (int k = 4; k < L; k += 4) column(k, std::false_type{});
}

}  // namespace

namespace {

// The forward passes after the copy: first passes as the order's parity gives (Reversed<3> for
// odd orders, Reversed<4> for even ones), then radix 4; all but the last pass when !last.
template <class From>
void ForwardPasses(float* data, int n, const float* tw, const From& from, bool last = true) {
  const bool oddOrder = (static_cast<unsigned>(n) & 0xAAAAAAAAu) == 0 ? false : true;
  // n AND 0xAAAAAAAA is non-zero exactly for odd log2 n; n >= 8 here.
  int G;
  if (oddOrder) {
    FirstPassesOdd<false>(data, n, tw[3 * n / 4], tw[3 * n / 4 + 1], from);
    G = 32;
  } else {
    FirstPassesEven(data, n, tw, from);
    G = 64;
  }
  const int end = last ? n : n / 4;
  for (; G <= end && G <= (oddOrder ? 2048 : 4096); G *= 4) Radix4Pairs<false>(data, n, G / 4, tw);
}

}  // namespace

// Fewer than four points: nothing to do, and nothing read (the 4-point pass would read past
// one or two points).
void ComplexFFTButterfliesF32(float* data, int n, const float* tw) {
  if (n < 4) return;
  // 4-point pass, no twiddles.
  if (n == 4) {
    float* x = data;
    const C2 x0 = Load(x), x1 = Load(x + 2), x2 = Load(x + 4), x3 = Load(x + 6);
    const C2 a{x0.re - x1.re, x0.im - x1.im}, bb{x2.re - x3.re, x2.im - x3.im};
    const C2 s01{x0.re + x1.re, x0.im + x1.im}, s23{x2.re + x3.re, x2.im + x3.im};
    Store(x, {s01.re + s23.re, s01.im + s23.im});
    Store(x + 4, {s01.re - s23.re, s01.im - s23.im});
    Store(x + 2, {a.re + bb.im, a.im - bb.re});
    Store(x + 6, {a.re - bb.im, a.im + bb.re});
    return;
  }
  ForwardPasses(data, n, tw, InPlace{});
}

namespace {
// The runs of four points p + 16 rev4(j) of src, p < 16.
struct Runs256 {
  const float* src;
  auto operator()(int p) const {
    return [in = src + 2 * p](int j) __attribute__((always_inline)) {
      return LanesForth(in + 32 * kRev4[j]);
    };
  }
};
template <bool Inverse, class Loads>
void Lanes256(Loads&& loads, float* dst, const float* tw);
void FirstPassesEvenLanes(const float* src, float* dst, int n, const float* tw, int M);
void FirstPassesOddLanes(const float* src, float* dst, int n, float c, float s);
}  // namespace

void ComplexFFTButterfliesReversingF32(const float* src, float* dst, int n, const float* tw,
                                       const int32_t* bitReversal) {
  if (n == 256 && src != dst) {
    Lanes256<false>(Runs256{src}, dst, tw);
  } else if (src == dst || n < 16) {
    if (src == dst)
      BitReverseInPlaceF32(dst, n, bitReversal);
    else
      BitReverseCopyF32(src, dst, n, bitReversal);
    ComplexFFTButterfliesF32(dst, n, tw);
  } else if (n >= kSplitFirst && n <= kSplitLast) {
    if ((static_cast<unsigned>(n) & 0xAAAAAAAAu) == 0) {
      FirstPassesEvenLanes(src, dst, n, tw, n);
      SplitPasses<false>(dst, n, tw, FirstPassesDone{});
    } else if (n >= 512) {  // 128 points measured a little slower on lanes
      FirstPassesOddLanes(src, dst, n, tw[3 * n / 4], tw[3 * n / 4 + 1]);
      SplitPasses<false>(dst, n, tw, FirstPassesDone{});
    } else {
      SplitPasses<false>(dst, n, tw, Reversed<3>(src, n));
    }
  } else if ((static_cast<unsigned>(n) & 0xAAAAAAAAu) != 0) {
    ForwardPasses(dst, n, tw, Reversed<3>(src, n));
  } else {
    ForwardPasses(dst, n, tw, Reversed<4>(src, n));
  }
}

void ComplexFFTInverseSplitF32(float* data, int M, const float* tw) {
  if (M >= kSplitFirst && M <= kSplitLast)
    SplitPasses<true>(data, M, tw, InPlace{});
  else
    ComplexFFTInverseF32(data, M, tw);
}

void ComplexFFTBlockReversingF32(const float* src, float* block, int offset, int total,
                                 const float* tw) {
  ForwardPasses(block, 1024, tw, Reversed<4>(src, total, offset));
}

namespace {

// The last radix-4 pass of the four 1024-point blocks of data and both radix-2 joins (as
// JoinRunTwice of the large orders: the first pairs blocks 0, 1 and 2, 3 with the entries two
// apart, the second the halves with consecutive entries), in one sweep: pair k of the last pass
// of the four blocks, then both joins of its points k + jL.
template <bool Inverse>
void LastPassesJoinedTwice(float* data, const float* tw, const float* joinTable) {
  constexpr int L = 256, B = 1024;
  float* x0 = data;
  float* x1 = x0 + 2 * B;
  float* x2 = x1 + 2 * B;
  float* x3 = x2 + 2 * B;
  auto turn = [](P2 z, P2 w) { return Inverse ? MulConj2(z, w) : Mul2(z, w); };
  auto quarterTurn = [](P2 t) {
    return _mm_xor_ps(fft32::SwapParts(t), Inverse ? fft32::NegRe() : fft32::NegIm());
  };
  for (int k = 0; k < L; k += 2) {
    fft32::Turn2 t1, t2, t3;
    LastPassTwiddles<Inverse>(tw, k, t1, t2, t3);
    P2 o[4][4];
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m)
      Radix4Regs<Inverse>(data + 2 * (m * B + k), L, t1, t2, t3, k == 0, o[m][0], o[m][1], o[m][2],
                          o[m][3]);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      const int K = k + j * L;
      const int entry = j >= 2 ? K - B / 2 : K;  // the first join's second half turns a quarter
      const P2 w = Gather2(joinTable + 4 * entry, joinTable + 4 * entry + 4);
      P2 t = turn(o[1][j], w), u = turn(o[3][j], w);
      if (j >= 2) t = quarterTurn(t), u = quarterTurn(u);
      const P2 p = o[0][j], r = o[2][j];
      const P2 a0 = _mm_add_ps(p, t), a1 = _mm_sub_ps(p, t);
      const P2 a2 = _mm_add_ps(r, u), a3 = _mm_sub_ps(r, u);
      const P2 v = Ld2(joinTable + 2 * K);
      const P2 v2 = turn(a2, v), v3 = quarterTurn(turn(a3, v));
      St2(x0 + 2 * K, _mm_add_ps(a0, v2));
      St2(x2 + 2 * K, _mm_sub_ps(a0, v2));
      St2(x1 + 2 * K, _mm_add_ps(a1, v3));
      St2(x3 + 2 * K, _mm_sub_ps(a1, v3));
    }
  }
}

// The inverse passes of M >= 8 points in bit-reversed order; all but the last pass when !last.
void InversePasses(float* data, int M, const float* tw, bool last = true) {
  int L;
  const bool oddOrder = (static_cast<unsigned>(M) & 0xAAAAAAAAu) != 0;
  if (oddOrder) {
    FirstPassesOdd<true>(data, M, tw[3 * M / 4], tw[3 * M / 4 + 1]);
    L = 8;
  } else {
    InverseFirstPassesEven(data, M, tw, M);
    L = 16;
  }
  const int end = last ? M : M / 4;
  for (; 4 * L <= end; L *= 4) Radix4Pairs<true>(data, M, L, tw);
}

// All passes but the last of the 1024-point blocks of `total` points, last block first: forward
// from src's bit-reversed copy (or from data already in that order when src is null), inverse
// in place.
void ForwardBlocksButLast(const float* src, float* data, int total, const float* tw) {
  for (int piece = total - 1024; piece >= 0; piece -= 1024) {
    if (src)
      ForwardPasses(data + 2 * piece, 1024, tw, Reversed<4>(src, total, piece), false);
    else
      ForwardPasses(data + 2 * piece, 1024, tw, InPlace{}, false);
  }
}
void InverseBlocksButLast(float* data, int total, const float* tw) {
  for (int piece = total - 1024; piece >= 0; piece -= 1024)
    InversePasses(data + 2 * piece, 1024, tw, false);
}

}  // namespace

// Both blocks split between their first and their last pass.
void ComplexFFTTwoBlocksJoinedF32(const float* src, float* data, const float* tw,
                                  const float* joinTable, bool recordTable) {
  const SplitTwiddleTables* blocks = recordTable ? &SplitTables2048() : nullptr;
  if (src) FirstPassesEvenLanes(src, data, 2048, tw, 1024);
  for (int piece = 1024; piece >= 0; piece -= 1024) {
    if (src)
      SplitPasses<false>(data + 2 * piece, 1024, tw, FirstPassesDone{}, false, blocks);
    else
      SplitPasses<false>(data + 2 * piece, 1024, tw, InPlace{}, false, blocks);
  }
  SplitLastPassesJoined<false>(data, tw, joinTable, blocks);
}

void ComplexFFTTwoBlocksJoinedInvF32(float* data, const float* tw, const float* joinTable,
                                     bool recordTable) {
  const SplitTwiddleTables* blocks = recordTable ? &SplitTables2048() : nullptr;
  for (int piece = 1024; piece >= 0; piece -= 1024)
    SplitPasses<true>(data + 2 * piece, 1024, tw, InPlace{}, false, blocks);
  SplitLastPassesJoined<true>(data, tw, joinTable, blocks);
}

namespace {

// ---- The inverse recombination fused with the first passes ----------------------------------
// The first passes work on blocks of K = 16 (even orders) or 8 (odd) consecutive places of the
// bit-reversed order: the block of class c (at place K rev(c)) holds the points c + kC, C = n/K,
// k = rev(place) in its K places. The recombination's pair x, n - x joins class c with class
// C - c: x = c + kC (k < K/2) and n - x = (C - c) + (K - 1 - k)C. Four classes a..a + 3 in lanes
// (lane = block) and their partners C - a - j give both groups of four blocks whole; each lane
// of a pass then takes the same twiddles, so the passes need no shuffle, and a 4 x 4
// transposition stores the blocks split (four real parts, four imaginary parts), as the split
// passes after them read.

inline Lanes SplatL(const float* w) { return {_mm_set1_ps(w[0]), _mm_set1_ps(w[1])}; }

// The inverse 4-point pass on the places 4g..4g + 3 of four blocks: Points4Regs<true>'s values.
// Its outputs to put(place, value).
template <class Put>
__attribute__((always_inline)) inline void Points4Lanes(const Lanes& x0, const Lanes& x1,
                                                        const Lanes& x2, const Lanes& x3,
                                                        Put&& put) {
  const Lanes a = fft32::AddL(x0, x1), bb = fft32::SubL(x0, x1);
  const Lanes c = fft32::AddL(x2, x3), d = fft32::SubL(x2, x3);
  put(0, fft32::AddL(a, c));
  put(1, Lanes{_mm_sub_ps(bb.re, d.im), _mm_add_ps(bb.im, d.re)});  // bb + i d
  put(2, fft32::SubL(a, c));
  put(3, Lanes{_mm_add_ps(bb.re, d.im), _mm_sub_ps(bb.im, d.re)});  // bb - i d
}

// Places 4s..4s + 3 of four blocks (x[0..3], lane = block) stored split at the blocks' places.
__attribute__((always_inline)) inline void StoreTransposed(const Lanes* x, float* b0, float* b1,
                                                           float* b2, float* b3) {
  auto four = [](__m128 r0, __m128 r1, __m128 r2, __m128 r3, float* p0, float* p1, float* p2,
                 float* p3) {
    const __m128 t0 = _mm_unpacklo_ps(r0, r1), t1 = _mm_unpacklo_ps(r2, r3);
    const __m128 t2 = _mm_unpackhi_ps(r0, r1), t3 = _mm_unpackhi_ps(r2, r3);
    _mm_storeu_ps(p0, _mm_movelh_ps(t0, t1));
    _mm_storeu_ps(p1, _mm_movehl_ps(t1, t0));
    _mm_storeu_ps(p2, _mm_movelh_ps(t2, t3));
    _mm_storeu_ps(p3, _mm_movehl_ps(t3, t2));
  };
  four(x[0].re, x[1].re, x[2].re, x[3].re, b0, b1, b2, b3);
  four(x[0].im, x[1].im, x[2].im, x[3].im, b0 + 4, b1 + 4, b2 + 4, b3 + 4);
}

// The recombined points of the classes a..a + 3 (A, lanes ascending) and C - a - j (B, lanes
// descending), as RealFFTRecombineInvF32's pair formula: A-low k gives A's point k and B's point
// K - 1 - k, B-low k B's point k and A's point K - 1 - k (k < K/2).
struct ClassLanes {
  const float* src;
  const float* table;
  int n, C, a;
  void ALow(int k, Lanes& a0, Lanes& b1) const {
    const int x = a + k * C;
    RecombineInvLanes(LanesForth(src + 2 * x), LanesBack(src + 2 * (n - x - 3)),
                      LanesForth(table + 2 * x), a0, b1);
  }
  void BLow(int k, Lanes& b0, Lanes& a1) const {
    const int x = C - a - 3 + k * C;  // lane 3's point
    RecombineInvLanes(LanesBack(src + 2 * x), LanesForth(src + 2 * (a + (n / C - 1 - k) * C)),
                      LanesBack(table + 2 * x), b0, a1);
  }
};

// Class 0 (points kC): the pairs kC, n - kC (0 < k < K/2) and point n/2 in pair form at places
// rev(k); place 0 is the caller's.
template <int K>
void ClassZero(const float* src, float* dst, int n, const float* table) {
  constexpr int kRev16[17] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15, 0};
  constexpr int shift = K == 16 ? 0 : 1;  // rev3(k) = rev4(k) / 2 for k < 8
  const int C = n / K;
#pragma GCC unroll 8
  for (int k = 1; k < K / 2; ++k) {
    const int x = k * C, m = n - x;
    const float Zr = src[2 * x], Zi = src[2 * x + 1], Yr = src[2 * m], Yi = src[2 * m + 1];
    const float t0 = table[2 * x], t1 = table[2 * x + 1];
    const float Sr = Zr + Yr, Si = Zi - Yi, Dr = Zr - Yr, Di = Zi + Yi;
    const float c = t1 * Dr - t0 * Di;
    const float e = t0 * Dr + t1 * Di;
    float* lo = dst + 2 * (kRev16[k] >> shift);
    float* hi = dst + 2 * (kRev16[K - k] >> shift);
    lo[0] = Sr + c;
    lo[1] = Si + e;
    hi[0] = Sr - c;
    hi[1] = e - Si;
  }
  dst[2] = src[n] * 2.0f;  // point n/2 at place 1
  dst[3] = src[n + 1] * -2.0f;
}

// The places of the A and the B blocks of a step, four real parts and four imaginary parts a
// place, kept in memory: the compiler would otherwise hold them as values and spill them.
template <int K>
struct StepBuffer {
  alignas(16) float at[2][K][8];
  void Put(int blocks, int place, const Lanes& v) {
    _mm_store_ps(at[blocks][place], v.re);
    _mm_store_ps(at[blocks][place] + 4, v.im);
  }
  Lanes Get(int blocks, int place) const {
    return {_mm_load_ps(at[blocks][place]), _mm_load_ps(at[blocks][place] + 4)};
  }
  // Places 4s..4s + 3 of the four blocks stored split at the blocks' places p[0..3].
  void Store(int blocks, int s, float* const* p) const {
    const Lanes x[4] = {Get(blocks, 4 * s), Get(blocks, 4 * s + 1), Get(blocks, 4 * s + 2),
                        Get(blocks, 4 * s + 3)};
    StoreTransposed(x, p[0] + 8 * s, p[1] + 8 * s, p[2] + 8 * s, p[3] + 8 * s);
  }
};

// The places of step q's blocks: A's classes 4q + 1 + j at rev(4q) + rev(j + 1) (j < 3) and
// rev(4q + 4), B's classes C - 4q - 1 - j at (C - 1) ^ rev(4q + j) (rev(C - x) = (C - 1) ^
// rev(x - 1); rev(4q + j) = rev(4q) + rev(j)).
inline void StepPlaces(float* dst, int K, int C, int cb, int q, float** a, float** b) {
  const uint32_t r1 = static_cast<uint32_t>(C) / 2, r2 = r1 / 2, r3 = r1 + r2, last = C - 1;
  const uint32_t base = ReverseBits(static_cast<uint32_t>(4 * q), cb);
  const uint32_t next = ReverseBits(static_cast<uint32_t>(4 * q + 4), cb);
  auto at = [&](uint32_t block) { return dst + 2 * K * size_t(block); };
  a[0] = at(base + r1), a[1] = at(base + r2), a[2] = at(base + r3), a[3] = at(next);
  b[0] = at(last ^ base), b[1] = at(last ^ (base + r1)), b[2] = at(last ^ (base + r2));
  b[3] = at(last ^ (base + r3));
}

// Even orders: the 4-point pass and the radix-4 pass of 16-point blocks (InverseFirstPassesEven's
// values; tw: the table of M points whose entries j M/16 it reads), stored split.
void RecombineFirstPassesEven(const float* src, float* dst, int n, const float* table,
                              const float* tw, int M) {
  constexpr int K = 16;
  const int C = n / K, cb = 31 - __builtin_clz(static_cast<unsigned>(C));  // bsr
  ClassZero<K>(src, dst, n, table);
  InverseFirstPassesEven<SplitOut>(dst, M, tw, K);
  // Column j's twiddles of places 4 + j, 8 + j and 12 + j (entry j M/16: second, first, third).
  alignas(16) float w[4][3][8];
  for (int j = 1; j < 4; ++j) {
    const float* e = tw + 6 * (j * (M / 16));
    for (int i = 0; i < 3; ++i) {
      const float* v = e + (i == 0 ? 2 : i == 1 ? 0 : 4);
      _mm_store_ps(w[j][i], _mm_set1_ps(v[0]));
      _mm_store_ps(w[j][i] + 4, _mm_set1_ps(v[1]));
    }
  }
  auto tws = [&](int j, int i) { return Lanes{_mm_load_ps(w[j][i]), _mm_load_ps(w[j][i] + 4)}; };
  StepBuffer<K> x, y;
  const ptrdiff_t C2 = 2 * C, C16 = 8 * C2;  // floats from point x to x + C, x + 8C
  for (int q = 0; 8 * q < C; ++q) {
    const int a = 4 * q + 1;
    // Pointers of m = 0 (A-lows m and m + 4, B-lows 3 - m and 7 - m, the latter 4C on).
    const float* zA = src + 2 * a;
    const float* yA = src + 2 * (n - a - 3);
    const float* tA = table + 2 * a;
    const float* zB = src + 2 * (C - a - 3 + 3 * C);
    const float* yB = src + 2 * (a + 12 * C);
    const float* tB = table + 2 * (C - a - 3 + 3 * C);
    // The recombined points by number (A's and B's points k at y.at[0][k], y.at[1][k]), then the
    // 4-point pass into places: apart, the recombination's values need no spilling.
#pragma GCC unroll 1
    for (int m = 0; m < 4; ++m) {
      Lanes lo, hi;
      RecombineInvLanes(LanesForth(zA), LanesBack(yA), LanesForth(tA), lo, hi);
      y.Put(0, m, lo), y.Put(1, 15 - m, hi);
      RecombineInvLanes(LanesForth(zA + C16 / 2), LanesBack(yA - C16 / 2), LanesForth(tA + C16 / 2),
                        lo, hi);
      y.Put(0, m + 4, lo), y.Put(1, 11 - m, hi);
      RecombineInvLanes(LanesBack(zB), LanesForth(yB), LanesBack(tB), lo, hi);
      y.Put(1, 3 - m, lo), y.Put(0, 12 + m, hi);
      RecombineInvLanes(LanesBack(zB + C16 / 2), LanesForth(yB - C16 / 2), LanesBack(tB + C16 / 2),
                        lo, hi);
      y.Put(1, 7 - m, lo), y.Put(0, 8 + m, hi);
      zA += C2, yA -= C2, tA += C2, zB -= C2, yB += C2, tB -= C2;
    }
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
#pragma GCC unroll 4
      for (int m = 0; m < 4; ++m) {
        const int g = ((m & 1) << 1) | (m >> 1);  // the group of places of point m: rev2(m)
        Points4Lanes(y.Get(h, m), y.Get(h, m + 8), y.Get(h, m + 4), y.Get(h, m + 12),
                     [&](int i, const Lanes& v) { x.Put(h, 4 * g + i, v); });
      }
    }
    asm volatile("" ::: "memory");  // the places from memory: kept as values, they spill
    float *pa[4], *pb[4];
    StepPlaces(dst, K, C, cb, q, pa, pb);
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      auto put = [&](int j) { return [&, j](int s, const Lanes& v) { x.Put(h, j + 4 * s, v); }; };
      fft32::Radix4Out<true>(x.Get(h, 0), x.Get(h, 4), x.Get(h, 8), x.Get(h, 12), put(0));
#pragma GCC unroll 3
      for (int j = 1; j < 4; ++j)
        fft32::Radix4Out<true>(x.Get(h, j), MulL<true>(x.Get(h, 4 + j), tws(j, 0)),
                               MulL<true>(x.Get(h, 8 + j), tws(j, 1)),
                               MulL<true>(x.Get(h, 12 + j), tws(j, 2)), put(j));
#pragma GCC unroll 4
      for (int s = 0; s < 4; ++s) x.Store(h, s, h == 0 ? pa : pb);
    }
  }
}

// Odd orders: the 4-point pass and the radix-2 pass of 8-point blocks (FirstPassesOdd's values;
// c, s: the cosine and minus it of the eighth turn).
void RecombineFirstPassesOdd(const float* src, float* dst, int n, const float* table, float c,
                             float s) {
  constexpr int K = 8;
  const int C = n / K, cb = 31 - __builtin_clz(static_cast<unsigned>(C));  // bsr
  ClassZero<K>(src, dst, n, table);
  FirstPassesOdd<true, InPlace, SplitOut>(dst, K, c, s);
  const __m128 vc = _mm_set1_ps(c), vs = _mm_set1_ps(s);
  StepBuffer<K> x;
  for (int q = 0; 8 * q < C; ++q) {
    const ClassLanes L{src, table, n, C, 4 * q + 1};
#pragma GCC unroll 2
    for (int g = 0; g < 2; ++g) {
      Lanes a0, a2, a4, a6, b1, b3, b5, b7;  // A's points g + 2i, B's points 1 - g + 2i
      L.ALow(g, a0, b7);
      L.ALow(g + 2, a2, b5);
      L.BLow(3 - g, b3, a4);
      L.BLow(1 - g, b1, a6);
      Points4Lanes(a0, a4, a2, a6, [&](int i, const Lanes& v) { x.Put(0, 4 * g + i, v); });
      Points4Lanes(b1, b5, b3, b7, [&](int i, const Lanes& v) { x.Put(1, 4 - 4 * g + i, v); });
    }
    float *a[4], *b[4];
    StepPlaces(dst, K, C, cb, q, a, b);
    // Places j and 4 + j: y +- t, t the point z at 4 + j turned by the j-th eighth (Radix2Regs).
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) {
        const Lanes y = x.Get(h, j), z = x.Get(h, 4 + j);
        Lanes t;
        if (j == 0)
          t = z;
        else if (j == 1)
          t = {_mm_mul_ps(vc, _mm_sub_ps(z.re, z.im)), _mm_mul_ps(vc, _mm_add_ps(z.im, z.re))};
        else if (j == 2)
          t = {z.im, z.re};  // (-z.im, z.re): the sign in the sums below
        else
          t = {_mm_mul_ps(vs, _mm_add_ps(z.re, z.im)), _mm_mul_ps(vs, _mm_sub_ps(z.im, z.re))};
        if (j == 2) {
          x.Put(h, j, {_mm_sub_ps(y.re, t.re), _mm_add_ps(y.im, t.im)});
          x.Put(h, 4 + j, {_mm_add_ps(y.re, t.re), _mm_sub_ps(y.im, t.im)});
        } else {
          x.Put(h, j, fft32::AddL(y, t));
          x.Put(h, 4 + j, fft32::SubL(y, t));
        }
      }
      x.Store(h, 0, h == 0 ? a : b);
      x.Store(h, 1, h == 0 ? a : b);
    }
  }
}

// ---- The first passes on lanes of four blocks --------------------------------------------------
// The bit-reversed copy of n points in 16-point blocks: place j of block rev(p) is input point
// p + (n/16) rev4(j) (p < n/16), so four consecutive input points p..p + 3 are the same place of
// four blocks (block rev(p) + rev2(l) n/64 in lane l), and every lane of the 4-point pass and of
// the radix-4 pass of 16-point blocks takes the same twiddle: no shuffle inside the passes.

// The 4-point pass and the radix-4 pass of four blocks on lanes, place j from load(j); forward as
// FirstPassesEven, inverse as InverseFirstPassesEven (tw: the table of M points whose entries
// j M/16 they read). The results to put(place, value).
template <bool Inverse, class Load, class Put>
__attribute__((always_inline)) inline void BlocksOnLanes(Load&& load, const float* tw, int M,
                                                         Put&& put) {
  StepBuffer<16> x;
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    auto at = [&](int j) __attribute__((always_inline)) { return load(4 * g + j); };
    fft32::Radix4Out<Inverse>(at(0), at(1), at(2), at(3),
                              [&](int i, const Lanes& v) { x.Put(0, 4 * g + i, v); });
  }
  asm volatile("" ::: "memory");  // the places from memory: kept as values, they spill
  auto q = [&](int place) { return x.Get(0, place); };
  auto out = [&](int k) { return [&, k](int t, const Lanes& v) { put(k + 4 * t, v); }; };
  fft32::Radix4Out<Inverse>(q(0), q(4), q(8), q(12), out(0));
  if constexpr (Inverse) {
    // Column k's twiddles: entry k M/16's second, first and third value.
    auto turn = [&](const Lanes& v, int k, int i) {
      const float* e = tw + 6 * (k * (M / 16)) + (i == 0 ? 2 : i == 1 ? 0 : 4);
      return MulL<true>(v, {_mm_set1_ps(e[0]), _mm_set1_ps(e[1])});
    };
#pragma GCC unroll 3
    for (int k = 1; k < 4; ++k)
      fft32::Radix4Out<true>(q(k), turn(q(4 + k), k, 0), turn(q(8 + k), k, 1),
                             turn(q(12 + k), k, 2), out(k));
  } else {
    const float* r = tw + 6 * (M / 16);
    const __m128 c1 = _mm_set1_ps(r[0]), s1 = _mm_set1_ps(r[1]);
    const __m128 c2 = _mm_set1_ps(r[2]), s2 = _mm_set1_ps(r[3]);
    const __m128 c3 = _mm_set1_ps(r[4]), s3 = _mm_set1_ps(r[5]);
    // FirstPassesEven's turns: (c2 (re + im), c2 (im - re)), (s2 (re - im), s2 (im + re)), -i.
    auto turnC = [&](const Lanes& v) {
      return Lanes{_mm_mul_ps(c2, _mm_add_ps(v.re, v.im)), _mm_mul_ps(c2, _mm_sub_ps(v.im, v.re))};
    };
    auto turnS = [&](const Lanes& v) {
      return Lanes{_mm_mul_ps(s2, _mm_sub_ps(v.re, v.im)), _mm_mul_ps(s2, _mm_add_ps(v.im, v.re))};
    };
    const Lanes q6 = q(6);
    const Lanes minusI6 = {q6.im, _mm_xor_ps(q6.re, _mm_set1_ps(-0.0f))};
    fft32::Radix4Out<false>(q(1), turnC(q(5)), MulL<false>(q(9), {c1, s1}),
                            MulL<false>(q(13), {c3, s3}), out(1));
    fft32::Radix4Out<false>(q(2), minusI6, turnC(q(10)), turnS(q(14)), out(2));
    fft32::Radix4Out<false>(q(3), turnS(q(7)), MulL<false>(q(11), {c3, s3}),
                            MulL<false>(q(15), {s3, c3}), out(3));
  }
}

// The forward first passes of the bit-reversed copy of src (n >= 64 points of even order, src !=
// dst) into dst, stored split; tw: the table of M points as FirstPassesEven<..., SplitOut> on M
// points reads it (blocks of M points).
void FirstPassesEvenLanes(const float* src, float* dst, int n, const float* tw, int M) {
  const int blocks = n / 16, bits = 31 - __builtin_clz(static_cast<unsigned>(blocks));  // bsr
  const int quarter = blocks / 4;
  StepBuffer<16> y;
  for (int p = 0; p < blocks; p += 4) {
    auto run = [ in = src + 2 * p, spacing = 2 * blocks ](int j) __attribute__((always_inline)) {
      return LanesForth(in + spacing * kRev4[j]);
    };
    BlocksOnLanes<false>(run, tw, M, [&](int place, const Lanes& v) { y.Put(0, place, v); });
    float* b = dst + 32 * ReverseBits(static_cast<uint32_t>(p), bits);
    float* at[4] = {b, b + 32 * 2 * quarter, b + 32 * quarter, b + 32 * 3 * quarter};
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
      const Lanes v[4] = {y.Get(0, 4 * s), y.Get(0, 4 * s + 1), y.Get(0, 4 * s + 2),
                          y.Get(0, 4 * s + 3)};
      StoreTransposed(v, at[0] + 8 * s, at[1] + 8 * s, at[2] + 8 * s, at[3] + 8 * s);
    }
  }
}

// Odd orders: the forward first passes of the bit-reversed copy of src (n >= 32 points, src !=
// dst) in 8-point blocks, four blocks on lanes as above (place j of block rev(p) is input point
// p + (n/8) rev3(j)), stored split: FirstPassesOdd's values (c, s: the cosine and minus it of
// the eighth turn).
void FirstPassesOddLanes(const float* src, float* dst, int n, float c, float s) {
  static constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int blocks = n / 8, bits = 31 - __builtin_clz(static_cast<unsigned>(blocks));  // bsr
  const int quarter = blocks / 4;
  const __m128 vc = _mm_set1_ps(c), vs = _mm_set1_ps(s);
  for (int p = 0; p < blocks; p += 4) {
    const float* in = src + 2 * p;
    auto at = [&](int j) { return LanesForth(in + 2 * blocks * kRev3[j]); };
    Lanes y[4], z[4];
    fft32::Radix4Out<false>(at(0), at(1), at(2), at(3), [&](int i, const Lanes& v) { y[i] = v; });
    fft32::Radix4Out<false>(at(4), at(5), at(6), at(7), [&](int i, const Lanes& v) { z[i] = v; });
    // Places j and 4 + j: y +- t, t the point z at 4 + j turned by the j-th eighth (Radix2Regs):
    // z0, (c (re + im), c (im - re)), (im, -re) (its sign in the sums), (s (re - im), s (im + re)).
    const Lanes t1 = {_mm_mul_ps(vc, _mm_add_ps(z[1].re, z[1].im)),
                      _mm_mul_ps(vc, _mm_sub_ps(z[1].im, z[1].re))};
    const Lanes t3 = {_mm_mul_ps(vs, _mm_sub_ps(z[3].re, z[3].im)),
                      _mm_mul_ps(vs, _mm_add_ps(z[3].im, z[3].re))};
    const Lanes lo[4] = {fft32::AddL(y[0], z[0]),
                         fft32::AddL(y[1], t1),
                         {_mm_add_ps(y[2].re, z[2].im), _mm_sub_ps(y[2].im, z[2].re)},
                         fft32::AddL(y[3], t3)};
    const Lanes hi[4] = {fft32::SubL(y[0], z[0]),
                         fft32::SubL(y[1], t1),
                         {_mm_sub_ps(y[2].re, z[2].im), _mm_add_ps(y[2].im, z[2].re)},
                         fft32::SubL(y[3], t3)};
    float* b = dst + 16 * ReverseBits(static_cast<uint32_t>(p), bits);
    float* b1 = b + 16 * 2 * quarter;
    float* b2 = b + 16 * quarter;
    float* b3 = b + 16 * 3 * quarter;
    StoreTransposed(lo, b, b1, b2, b3);
    StoreTransposed(hi, b + 8, b1 + 8, b2 + 8, b3 + 8);
  }
}

// ---- 256 points: the passes below 64 points on lanes of four groups ---------------------------
// Lane l holds the same place of the 64-point groups 0, 2, 1, 3 (group rev2(l)): block 4m + s is
// block rev(p) for p = 4 rev2(s) + rev2(m), so the passes of 4 and 16 points run as above, and
// the pass of 64-point groups (point k + 16t of group m is place k of block 4m + t) runs lane for
// lane too. A 4 x 4 transposition then stores the groups split for the last pass. Each lane
// computes what FirstPassesEven (forward) or InverseFirstPassesEven (inverse, on the bit-reversed
// copy of its input) and Radix4SplitPass compute for its point. loads(p)(j) gives the input
// points p + 16 rev4(j) and the three after it (forward: of src); all of them are read before dst
// is written.
template <bool Inverse, class Loads>
void Lanes256(Loads&& loads, float* dst, const float* tw) {
  static constexpr int kRev2[4] = {0, 2, 1, 3};
  alignas(16) float sets[4][16][8];  // block 4m + s at sets[s]: place j, real parts, imaginary
#pragma GCC unroll 1
  for (int s = 0; s < 4; ++s) {
    float(*out)[8] = sets[s];
    BlocksOnLanes<Inverse>(loads(4 * kRev2[s]), tw, 256, [&](int place, const Lanes& v) {
      _mm_store_ps(out[place], v.re);
      _mm_store_ps(out[place] + 4, v.im);
    });
  }
  asm volatile("" ::: "memory");
  const float* split = SplitTables().Columns(16);
  auto set = [&](int t, int k) {
    return Lanes{_mm_load_ps(sets[t][k]), _mm_load_ps(sets[t][k] + 4)};
  };
#pragma GCC unroll 1
  for (int c = 0; c < 4; ++c) {
    Lanes o[4][4];  // slot, column
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
      const int k = 4 * c + i;
      auto res = [&, i](int t, const Lanes& v) { o[t][i] = v; };
      if (k == 0) {
        fft32::Radix4Out<Inverse>(set(0, 0), set(1, 0), set(2, 0), set(3, 0), res);
      } else {
        auto w = [&](int j) {
          const float* e = split + 24 * c + 8 * j + i;
          return Lanes{_mm_set1_ps(e[0]), _mm_set1_ps(e[4])};
        };
        fft32::Radix4Out<Inverse>(set(0, k), MulL<Inverse>(set(1, k), w(0)),
                                  MulL<Inverse>(set(2, k), w(1)), MulL<Inverse>(set(3, k), w(2)),
                                  res);
      }
    }
    for (int t = 0; t < 4; ++t) {
      float* p = dst + 2 * (16 * t + 4 * c);
      StoreTransposed(o[t], p, p + 2 * 128, p + 2 * 64, p + 2 * 192);
    }
  }
  Radix4SplitLastPass<Inverse>(dst, 64);
}

}  // namespace

bool RealFFTInverseFusedF32(const float* src, float* dst, int count, const float* table,
                            const float* tw, const float* joinTable) {
  if (src == dst || count < kSplitFirst || count > 4 * kSplitLast) return false;
  if (count == 256) {
    // Not the fused walk (measured slower here: its two steps carry its fixed costs): the
    // recombination in natural order, then the passes on lanes of groups from its bit-reversed
    // places.
    RealFFTRecombineInvF32(src, dst, count, -1, table);
    Lanes256<true>(Runs256{dst}, dst, tw);
  } else if (count == 4 * kSplitLast) {
    RecombineFirstPassesEven(src, dst, count, table, tw, 1024);
    ComplexFFTFourBlocksSplitInvF32(dst, tw, joinTable, true, true);
  } else if (count == 2 * kSplitLast) {
    RecombineFirstPassesEven(src, dst, count, table, tw, 1024);
    const SplitTwiddleTables* blocks = &SplitTables2048();
    for (int piece = 1024; piece >= 0; piece -= 1024)
      SplitPasses<true>(dst + 2 * piece, 1024, tw, FirstPassesDone{}, false, blocks);
    SplitLastPassesJoined<true>(dst, tw, joinTable, blocks);
  } else {
    if ((static_cast<unsigned>(count) & 0xAAAAAAAAu) != 0)
      RecombineFirstPassesOdd(src, dst, count, table, tw[3 * count / 4], tw[3 * count / 4 + 1]);
    else
      RecombineFirstPassesEven(src, dst, count, table, tw, count);
    SplitPasses<true>(dst, count, tw, FirstPassesDone{});
  }
  return true;
}

void ComplexFFTFourBlocksJoinedF32(const float* src, float* data, const float* tw,
                                   const float* joinTable) {
  ForwardBlocksButLast(src, data, 4096, tw);
  LastPassesJoinedTwice<false>(data, tw, joinTable);
}

void ComplexFFTFourBlocksJoinedInvF32(float* data, const float* tw, const float* joinTable) {
  InverseBlocksButLast(data, 4096, tw);
  LastPassesJoinedTwice<true>(data, tw, joinTable);
}

void ComplexFFTInverseF32(float* data, int M, const float* tw) {
  if (M < 4) return;
  if (M == 4) {
    float* x = data;
    const C2 z0 = Load(x), z1 = Load(x + 2), z2 = Load(x + 4), z3 = Load(x + 6);
    const C2 a{z0.re + z1.re, z0.im + z1.im}, bb{z0.re - z1.re, z0.im - z1.im};
    const C2 c{z2.re + z3.re, z2.im + z3.im}, d{z2.re - z3.re, z2.im - z3.im};
    Store(x, {a.re + c.re, a.im + c.im});
    Store(x + 2, {bb.re - d.im, bb.im + d.re});
    Store(x + 4, {a.re - c.re, a.im - c.im});
    Store(x + 6, {bb.re + d.im, bb.im - d.re});
    return;
  }
  InversePasses(data, M, tw);
}

void ComplexFFTFirstPassesLanesF32(const float* src, float* dst, int n, const float* tw) {
  FirstPassesEvenLanes(src, dst, n, tw, 1024);
}

void ComplexFFTFirstPassesF32(float* data, int n, const float* tw, bool inverse) {
  const bool oddOrder = (static_cast<unsigned>(n) & 0xAAAAAAAAu) != 0;
  if (oddOrder) {
    if (inverse)
      FirstPassesOdd<true>(data, n, tw[3 * n / 4], tw[3 * n / 4 + 1]);
    else
      FirstPassesOdd<false>(data, n, tw[3 * n / 4], tw[3 * n / 4 + 1]);
  } else if (inverse) {
    InverseFirstPassesEven(data, n, tw, n);
  } else {
    FirstPassesEven(data, n, tw);
  }
}

// ---- The inverse 4-point pass inside the tile walk -------------------------------------------
// In bit-reversed order the run of four at rev(p) (p < h/2, h = n/2) holds points p, p + h,
// p + h/2 and p + 3h/2 (rev(h) = 1, rev(h/2) = 2): the inverse recombination forms them in the
// pairs of r and r + h/2 of one tile walk step, so the rows' 4-point pass can run on them before
// they are stored. Radix4Out<true> of a run's four points computes, lane for lane, what
// Points4Regs<true> computes for that run.

namespace {

// One run of four point by point, the scalar pair formula (RecombineInvLanes' operations): point
// 0 as the caller left it in dst, point h doubled.
template <bool Split>
void RecombineInvRunPoints4(const float* src, float* dst, int n, const float* table, int p) {
  const int h = n / 2, bits = 31 - __builtin_clz(static_cast<unsigned>(n));  // bsr
  auto point = [&](int k) -> C2 {
    if (k == 0) return {dst[0], dst[1]};
    if (k == h) return {src[2 * h] * 2.0f, src[2 * h + 1] * -2.0f};
    const int lo = k < h ? k : n - k;
    const C2 z = Load(src + 2 * lo), y = Load(src + 2 * (n - lo)), t = Load(table + 2 * lo);
    const float Sr = z.re + y.re, Si = z.im - y.im, Dr = z.re - y.re, Di = z.im + y.im;
    const float c = t.im * Dr - t.re * Di, e = t.re * Dr + t.im * Di;
    return k < h ? C2{Sr + c, Si + e} : C2{Sr - c, e - Si};
  };
  const C2 x0 = point(p), x1 = point(p + h), x2 = point(p + h / 2), x3 = point(p + h / 2 + h);
  const C2 a{x0.re + x1.re, x0.im + x1.im}, bb{x0.re - x1.re, x0.im - x1.im};
  const C2 c{x2.re + x3.re, x2.im + x3.im}, d{x2.re - x3.re, x2.im - x3.im};
  const C2 o[4] = {{a.re + c.re, a.im + c.im},
                   {bb.re - d.im, bb.im + d.re},
                   {a.re - c.re, a.im - c.im},
                   {bb.re + d.im, bb.im - d.re}};
  float* at = dst + 2 * size_t(ReverseBits(static_cast<uint32_t>(p), bits));
  for (int i = 0; i < 4; ++i) {
    if (Split)
      at[i] = o[i].re, at[4 + i] = o[i].im;
    else
      Store(at + 2 * i, o[i]);
  }
}

// The pairs r..r + 3 and r + h/2..r + h/2 + 3 with their partners (RecombineInvQuad's lanes, r
// and r + h/2 both of the tile of r) are the eight runs p = r + j at rev(r + j) and p = h/2 - r - j
// at rev(h/2 - r - j) (lanes j = 0 to 3). Their places, as floats: up, up + 4R, up + 2R, up + 6R
// and down0, down, down - 4R, down - 2R (R = n/4 floats: the low bits of r are the top bits of
// rev(r)).
template <bool Split>
__attribute__((always_inline)) inline void RecombineInvRunsPoints4(const float* src, int n,
                                                                   const float* table, int r,
                                                                   float* up, float* down0,
                                                                   float* down, ptrdiff_t R) {
  const int h = n / 2;
  auto pairs = [&](int s, Lanes& lowA, Lanes& highA, Lanes& lowB, Lanes& highB)
      __attribute__((always_inline)) {
    RecombineInvLanes(LanesForth(src + 2 * s), LanesBack(src + 2 * (n - s - 3)),
                      LanesForth(table + 2 * s), lowA, highA);
    RecombineInvLanes(LanesBack(src + 2 * (h - s - 3)), LanesForth(src + 2 * (h + s)),
                      LanesBack(table + 2 * (h - s - 3)), lowB, highB);
  };
  // A: points r + j (low) and n - r - j (high); B: h - r - j and h + r + j; C, D: the same of
  // r + h/2.
  Lanes lowA, highA, lowB, highB, lowC, highC, lowD, highD;
  pairs(r, lowA, highA, lowB, highB);
  pairs(r + h / 2, lowC, highC, lowD, highD);
  // The run's four points in units 0 (points 0, 1) and 2 (points 2, 3) of each place.
  auto runs = [&](const Lanes& x0, const Lanes& x1, const Lanes& x2, const Lanes& x3, float* a0,
                  float* a1, float* a2, float* a3) __attribute__((always_inline)) {
    Lanes o[4];
    fft32::Radix4Out<true>(x0, x1, x2, x3, [&](int slot, const Lanes& v) { o[slot] = v; });
    if constexpr (Split) {
      // Run j as a quad: lane j of o[0..3] in its real and its imaginary register.
      __m128 re0 = o[0].re, re1 = o[1].re, re2 = o[2].re, re3 = o[3].re;
      __m128 im0 = o[0].im, im1 = o[1].im, im2 = o[2].im, im3 = o[3].im;
      _MM_TRANSPOSE4_PS(re0, re1, re2, re3);
      _MM_TRANSPOSE4_PS(im0, im1, im2, im3);
      fft32::StQuad(a0, {re0, im0});
      fft32::StQuad(a1, {re1, im1});
      fft32::StQuad(a2, {re2, im2});
      fft32::StQuad(a3, {re3, im3});
    } else {
      StUnits(o[0], o[1], a0, a1, a2, a3);
      StUnits(o[2], o[3], a0 + 4, a1 + 4, a2 + 4, a3 + 4);
    }
  };
  runs(lowA, highB, lowC, highD, up, up + 4 * R, up + 2 * R, up + 6 * R);   // r + j, + h, ...
  runs(lowD, highC, lowB, highA, down0, down, down - 4 * R, down - 2 * R);  // h/2 - r - j, ...
}

// RecombineInvTiles' output with the inverse 4-point pass done on every run of four. The walk
// takes r of high bits 0 and 1 with their pairs r + h/2 (high bits 2 and 3); the runs it does
// not cover whole (those of points 0 to 3 with their partners, and of the middle points h/8 and
// 3h/8) are formed point by point afterwards.
template <bool Split>
void RecombineInvTilesPoints4(const float* src, float* dst, int n, const float* table) {
  const int h = n / 2, bits = 31 - __builtin_clz(static_cast<unsigned>(n));  // bsr
  const int k = bits - 6, tiles = 1 << k, row = n / 8;
  const ptrdiff_t R = 2 * ptrdiff_t(row);
  // rev(h/2 - r - j) = flip ^ rev(r + h/2 + j - 1), flip = n - 2; for an even x below n that is
  // flip - x.
  const uint32_t flip = static_cast<uint32_t>(n) - 2;
  for (int mid = 0; mid < tiles / 2; ++mid) {
    const uint32_t column = ReverseBits(static_cast<uint32_t>(mid), k) * 8;
    for (int hi = 0; hi < 2; ++hi) {
      const int base = hi * row + 8 * mid;
      // rev(base) = column + rev3(hi); rev(base + h/2) = that + 2.
      float* const up = dst + 2 * ptrdiff_t(column + (hi == 0 ? 0 : 4));
      float* const down = dst + 2 * ptrdiff_t(flip - (column + (hi == 0 ? 2 : 6)));
      if (base != 0)
        RecombineInvRunsPoints4<Split>(
            src, n, table, base, up,
            dst + 2 * ptrdiff_t(flip ^ ReverseBits(static_cast<uint32_t>(base + h / 2 - 1), bits)),
            down, R);
      // Low bits 4 to 7: rev3 1, 5, 3, 7 (up), 6 and 1, 5, 3 (down).
      RecombineInvRunsPoints4<Split>(src, n, table, base + 4, up + R, down - 6 * R, down - R, R);
    }
  }
  const int quarter = h / 2;
  for (int p : {0, 1, 2, 3, quarter - 1, quarter - 2, quarter - 3, row / 2, row + row / 2})
    RecombineInvRunPoints4<Split>(src, dst, n, table, p);
}

// The inverse 4-point pass alone over n points in place (runs of four).
template <class Out>
void InversePoints4InPlace(float* data, int n) {
  for (int b = 0; b < n; b += 8) {
    float* x = data + 2 * b;
    P2 p0 = Ld2(x), p1 = Ld2(x + 4), p2 = Ld2(x + 8), p3 = Ld2(x + 12);
    Points4Regs<true>(p0, p1, p2, p3);
    Out::Put(x, p0, p1);
    Out::Put(x + 8, p2, p3);
  }
}

}  // namespace

bool InverseRecombineRunsPoints4F32(int count) {
  return count > kFusedReversalPoints && count < kTwoLevelPoints;
}

void RealFFTRecombineInvPoints4F32(const float* src, float* dst, int count, const float* table,
                                   const int32_t* bitReversal, bool split) {
  if (src != dst) {
    if (split)
      RecombineInvTilesPoints4<true>(src, dst, count, table);
    else
      RecombineInvTilesPoints4<false>(src, dst, count, table);
    return;
  }
  RealFFTRecombineInvReversedF32(src, dst, count, table, bitReversal);
  if (split)
    InversePoints4InPlace<SplitOut>(dst, count);
  else
    InversePoints4InPlace<PairsOut>(dst, count);
}

// The radix-4 pass of 16-point blocks (L = 4) on runs of four held as quads, in place: each
// block's four quads are the butterflies' four inputs lane for lane (lane k: column k, its entry
// k n/16), InverseFirstPassesEven's operations on each point.
void ComplexFFTInverseSplitRunsF32(float* data, int M, const float* tw) {
  Lanes t[3];
  const int stride = M / 16;
  fft32::SplitEntries(tw, tw + 6 * stride, tw + 12 * stride, tw + 18 * stride, t);
  for (int b = 0; b < M; b += 16) {
    float* x = data + 2 * b;
    SplitRadix4<true, false>(x, 4, t, true,
                             [&](int slot, const Lanes& v) { StQuad(x + 8 * slot, v); });
  }
}

// ComplexFFTInverseF32 after the 4-point pass (n >= 8): the radix-2 pass of 8-point blocks (odd
// orders) or the radix-4 pass of 16-point blocks, one block at a time in registers as
// FirstPassesOdd and InverseFirstPassesEven run them, then (unless firstOnly) the radix-4 passes.
void ComplexFFTInverseAfterPoints4F32(float* data, int M, const float* tw, bool firstOnly) {
  int L;
  if ((static_cast<unsigned>(M) & 0xAAAAAAAAu) != 0) {
    const P2 vc = _mm_set1_ps(tw[3 * M / 4]), vs = _mm_set1_ps(tw[3 * M / 4 + 1]);
    for (int b = 0; b < M; b += 8) {
      float* x = data + 2 * b;
      P2 p0 = Ld2(x), p1 = Ld2(x + 4), p2 = Ld2(x + 8), p3 = Ld2(x + 12);
      Radix2Regs<true>(p0, p1, p2, p3, vc, vs);
      St2(x, p0), St2(x + 4, p1), St2(x + 8, p2), St2(x + 12, p3);
    }
    L = 8;
  } else {
    InverseFirstPassesEven<PairsOut, false>(data, M, tw, M);
    L = 16;
  }
  if (firstOnly) return;
  for (; 4 * L <= M; L *= 4) Radix4Pairs<true>(data, M, L, tw);
}

void PrepareLevel0CopiesF32(const RealFFTSpecF32* spec) {
  const int order = spec->order;
  if (order >= 2 && order <= 12) {
    const int n = 1 << (order - 1);
    if (n >= kSplitFirst && n <= kSplitLast) SplitTables();
    if (order == 12) SplitTables2048();
  }
  if (order == 13) PrepareFourBlockTablesF32();
}

}  // namespace vexaperf
