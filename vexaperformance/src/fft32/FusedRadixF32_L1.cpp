// Level-1 complex FFT of 64 to 131072 points: a radix-4 first pass that reads bit-reversed
// positions (through the index table, or from data already permuted), then radix-4 and radix-8
// passes on the blocked split layout (per block of four positions, four real parts then four
// imaginary parts), twiddles read per group of four lanes as four cosines then four negated sines.
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/FusedRadixF32.h"

namespace vexaperf {
namespace {

// 0x3F3504F4: one unit in the last place above the float nearest sqrt(1/2), as the kernels of
// this family have always used.
const float kR = [] {
  const uint32_t bits = 0x3F3504F4u;
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}();

struct V {  // four lanes of complex values
  __m128 re, im;
};
inline V Add(V a, V b) { return {_mm_add_ps(a.re, b.re), _mm_add_ps(a.im, b.im)}; }
inline V Sub(V a, V b) { return {_mm_sub_ps(a.re, b.re), _mm_sub_ps(a.im, b.im)}; }
// z - i w and z + i w, one addition or subtraction per component.
inline V SubI(V z, V w) { return {_mm_add_ps(z.re, w.im), _mm_sub_ps(z.im, w.re)}; }
inline V AddI(V z, V w) { return {_mm_sub_ps(z.re, w.im), _mm_add_ps(z.im, w.re)}; }

inline V LoadBlock(const float* p) { return {_mm_load_ps(p), _mm_load_ps(p + 4)}; }
inline void StoreBlock(float* p, V v) {
  _mm_store_ps(p, v.re);
  _mm_store_ps(p + 4, v.im);
}

template <bool Inverse>
inline V Twiddle(V y, const float* w) {  // w: four cosines, four negated sines
  const __m128 c = _mm_load_ps(w), s = _mm_load_ps(w + 4);
  if constexpr (!Inverse)
    return {_mm_sub_ps(_mm_mul_ps(y.re, c), _mm_mul_ps(y.im, s)),
            _mm_add_ps(_mm_mul_ps(c, y.im), _mm_mul_ps(s, y.re))};
  else
    return {_mm_add_ps(_mm_mul_ps(y.re, c), _mm_mul_ps(y.im, s)),
            _mm_sub_ps(_mm_mul_ps(c, y.im), _mm_mul_ps(s, y.re))};
}

template <bool Inverse>
inline void Radix4(V b0, V b1, V b2, V b3, V* z) {
  const V s0 = Add(b0, b1), d0 = Sub(b0, b1), s1 = Add(b2, b3), d1 = Sub(b2, b3);
  z[0] = Add(s0, s1);
  z[2] = Sub(s0, s1);
  z[1] = Inverse ? AddI(d0, d1) : SubI(d0, d1);
  z[3] = Inverse ? SubI(d0, d1) : AddI(d0, d1);
}

template <bool Inverse>
inline void Radix8(const V* b, V* z) {
  V S[4], D[4];
  for (int j = 0; j < 4; ++j) {
    S[j] = Add(b[2 * j], b[2 * j + 1]);
    D[j] = Sub(b[2 * j], b[2 * j + 1]);
  }
  const V e0 = Add(S[0], S[1]), o0 = Add(S[2], S[3]);
  z[0] = Add(e0, o0);
  z[4] = Sub(e0, o0);
  const V e2 = Sub(S[0], S[1]), o2 = Sub(S[2], S[3]);
  z[2] = Inverse ? AddI(e2, o2) : SubI(e2, o2);
  z[6] = Inverse ? SubI(e2, o2) : AddI(e2, o2);
  const __m128 r = _mm_set1_ps(kR), nr = _mm_set1_ps(-kR);
  const V e1 = Inverse ? AddI(D[0], D[1]) : SubI(D[0], D[1]);
  const V o1 = Inverse ? AddI(D[2], D[3]) : SubI(D[2], D[3]);
  const __m128 ar = _mm_mul_ps(r, o1.re), ai = _mm_mul_ps(r, o1.im);
  const V t1 = Inverse ? V{_mm_sub_ps(ar, ai), _mm_add_ps(ai, ar)}
                       : V{_mm_add_ps(ar, ai), _mm_sub_ps(ai, ar)};
  z[1] = Add(e1, t1);
  z[5] = Sub(e1, t1);
  const V e3 = Inverse ? SubI(D[0], D[1]) : AddI(D[0], D[1]);
  const V o3 = Inverse ? SubI(D[2], D[3]) : AddI(D[2], D[3]);
  const __m128 a3 = _mm_mul_ps(nr, o3.re), b3 = _mm_mul_ps(nr, o3.im);
  const V t3 = Inverse ? V{_mm_add_ps(a3, b3), _mm_sub_ps(b3, a3)}
                       : V{_mm_sub_ps(a3, b3), _mm_add_ps(b3, a3)};
  z[3] = Add(e3, t3);
  z[7] = Sub(e3, t3);
}

int Log2(int64_t n) {
  int m = 0;
  while ((int64_t(1) << m) < n) ++m;
  return m;
}

// The radix of the pass after c radix-2 stages of an order-m transform.
int NextRadix(int m, int c) {
  const bool eight = m - c == 3 || (m - c > 4 && c > 2) ||
                     (c == 2 && (m == 7 || m == 10 || m == 11 || m == 13 || m == 14));
  return eight ? 8 : 4;
}

// Element p of interleaved data.
inline void Get(const float* x, int64_t p, float* re, float* im) {
  *re = x[2 * p];
  *im = x[2 * p + 1];
}

// First pass: group q takes B0..B3 from positions src(q, 0..3) and writes block q of w.
template <bool Inverse, typename Source>
void FirstPass(int64_t n, float* w, Source pos) {
  for (int64_t q = 0; q < n / 4; ++q) {
    float re[4], im[4];
    for (int o = 0; o < 4; ++o) Get(pos.data, pos(q, o), &re[o], &im[o]);
    alignas(16) float blk[8];
    // The radix-4 butterfly of one group, lanes = its four outputs.
    const float s0r = re[0] + re[1], s0i = im[0] + im[1], d0r = re[0] - re[1], d0i = im[0] - im[1];
    const float s1r = re[2] + re[3], s1i = im[2] + im[3], d1r = re[2] - re[3], d1i = im[2] - im[3];
    blk[0] = s0r + s1r;
    blk[4] = s0i + s1i;
    blk[2] = s0r - s1r;
    blk[6] = s0i - s1i;
    if constexpr (!Inverse) {
      blk[1] = d0r + d1i;  // D0 - i D1
      blk[5] = d0i - d1r;
      blk[3] = d0r - d1i;  // D0 + i D1
      blk[7] = d0i + d1r;
    } else {
      blk[1] = d0r - d1i;
      blk[5] = d0i + d1r;
      blk[3] = d0r + d1i;
      blk[7] = d0i - d1r;
    }
    std::memcpy(w + 8 * q, blk, 32);
  }
}

struct QuarterTableSource {  // fused: positions through the index table
  const float* data;
  const int32_t* table;
  int64_t n;
  int64_t operator()(int64_t q, int o) const {
    const int64_t b = q < n / 8 ? table[2 * q] : table[2 * (q - n / 8)] + 1;
    constexpr int64_t kQuarter[4] = {0, 2, 1, 3};  // B1 at n/2, B2 at n/4, B3 at 3n/4
    return b + kQuarter[o] * (n / 4);
  }
};
struct PermutedSource {  // butterflies: data already in bit-reversed order
  const float* data;
  int64_t operator()(int64_t q, int o) const { return 4 * q + o; }
};

template <bool Inverse>
void Passes(float* w, int64_t n, const float* tw) {
  const int m = Log2(n);
  int c = 2;
  while (c < m) {
    const int R = NextRadix(m, c);
    const int64_t L = int64_t(1) << c, E = R * L;
    const int64_t groups = L / 4;
    for (int64_t h = 0; h < n / E; ++h) {
      const float* g = tw;
      for (int64_t k = 0; k < L; k += 4, g += 8 * (R - 1)) {
        float* base = w + 2 * (h * E + k);
        V b[8], z[8];
        for (int o = 0; o < R; ++o) b[o] = LoadBlock(base + 2 * o * L);
        if (R == 4) {
          constexpr int e[4] = {0, 2, 1, 3};
          for (int o = 1; o < 4; ++o) b[o] = Twiddle<Inverse>(b[o], g + 8 * (e[o] - 1));
          Radix4<Inverse>(b[0], b[1], b[2], b[3], z);
        } else {
          constexpr int e[8] = {0, 4, 2, 6, 1, 5, 3, 7};
          for (int o = 1; o < 8; ++o) b[o] = Twiddle<Inverse>(b[o], g + 8 * (e[o] - 1));
          Radix8<Inverse>(b, z);
        }
        for (int u = 0; u < R; ++u) StoreBlock(base + 2 * u * L, z[u]);
      }
    }
    tw += groups * 8 * (R - 1);
    c += R == 8 ? 3 : 2;
  }
}

// Blocked split to interleaved, block by block (each block keeps its 32 bytes), into dst.
void Interleave(const float* w, float* dst, int64_t n) {
  for (int64_t q = 0; q < n / 4; ++q) {
    const __m128 re = _mm_load_ps(w + 8 * q), im = _mm_load_ps(w + 8 * q + 4);
    _mm_storeu_ps(dst + 8 * q, _mm_unpacklo_ps(re, im));
    _mm_storeu_ps(dst + 8 * q + 4, _mm_unpackhi_ps(re, im));
  }
}

bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

template <bool Inverse>
void Fused(const float* src, float* dst, int n, const float* tw, const int32_t* table,
           float* work) {
  float* w = (dst != src && Aligned16(dst)) ? dst : work;
  FirstPass<Inverse>(n, w, QuarterTableSource{src, table, n});
  Passes<Inverse>(w, n, tw);
  Interleave(w, dst, n);
}

template <bool Inverse>
void Butterflies(float* data, int n, const float* tw, float* work, int format) {
  float* w = Aligned16(data) ? data : work;
  FirstPass<Inverse>(n, w, PermutedSource{data});
  Passes<Inverse>(w, n, tw);
  if (format == 1)
    Interleave(w, data, n);
  else if (w != data)
    std::memcpy(data, w, size_t(n) * 8);
}

}  // namespace

void ComplexFFTFusedF32_L1(const float* src, float* dst, int n, const float* twiddles,
                           const int32_t* table, float* work) {
  Fused<false>(src, dst, n, twiddles, table, work);
}
void ComplexFFTInvFusedF32_L1(const float* src, float* dst, int n, const float* twiddles,
                              const int32_t* table, float* work) {
  Fused<true>(src, dst, n, twiddles, table, work);
}
void ComplexFFTButterfliesF32_L1(float* data, int n, const float* twiddles, float* work,
                                 int format) {
  Butterflies<false>(data, n, twiddles, work, format);
}
void ComplexFFTInvButterfliesF32_L1(float* data, int n, const float* twiddles, float* work,
                                    int format) {
  Butterflies<true>(data, n, twiddles, work, format);
}

}  // namespace vexaperf
