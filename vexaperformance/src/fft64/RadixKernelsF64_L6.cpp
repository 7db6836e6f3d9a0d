// Level-6 radix kernels: the middle-order transforms (bit reversal fused into the first pass,
// natural order in and out) and the block kernels of the large orders (bit-reversed in, split-by-4
// out). Both run radix-4/radix-8 passes over a pass buffer in split-by-4 layout; above 1024 points
// every pass up to span 1024 finishes on one 16 KB block before the next block is touched.
#include "dispatch/LevelTarget.h"

#include <bit>
#include <cstdint>

#include "fft64/Level6F64.h"

namespace vexaperf {
namespace {

#define VEXA_K inline __attribute__((always_inline))

// √½ one unit in the last place below the correctly rounded value: the kernels' own constant.
constexpr double kRootHalf = std::bit_cast<double>(uint64_t(0x3FE6A09E667F3BCC));

struct Cx {
  __m256d re, im;
};

// Loads go through an empty asm so that each value stays in a register: otherwise the compiler
// folds a value used twice into both instructions as two loads, and the passes are bound by their
// loads (the kernels took up to 13 % longer).
VEXA_K void KeepInRegisters(__m256d& a, __m256d& b) { asm("" : "+x"(a), "+x"(b)); }

VEXA_K Cx LoadSplit(const double* p) {
  __m256d re = _mm256_loadu_pd(p), im = _mm256_loadu_pd(p + 4);
  KeepInRegisters(re, im);
  return {re, im};
}
VEXA_K void StoreSplit(double* p, const Cx& z) {
  _mm256_storeu_pd(p, z.re);
  _mm256_storeu_pd(p + 4, z.im);
}
// Four points written as interleaved (re, im) pairs.
VEXA_K void StoreInterleaved(double* p, const Cx& z) {
  const __m256d lo = _mm256_unpacklo_pd(z.re, z.im), hi = _mm256_unpackhi_pd(z.re, z.im);
  _mm256_storeu_pd(p, _mm256_permute2f128_pd(lo, hi, 0x20));
  _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
}

VEXA_K Cx Add(const Cx& a, const Cx& b) {
  return {_mm256_add_pd(a.re, b.re), _mm256_add_pd(a.im, b.im)};
}
VEXA_K Cx Sub(const Cx& a, const Cx& b) {
  return {_mm256_sub_pd(a.re, b.re), _mm256_sub_pd(a.im, b.im)};
}
// a - i·b (forward turn) or a + i·b (inverse turn), and the opposite one.
template <bool Inv>
VEXA_K Cx Turn(const Cx& a, const Cx& b) {
  if constexpr (Inv) return {_mm256_sub_pd(a.re, b.im), _mm256_add_pd(a.im, b.re)};
  return {_mm256_add_pd(a.re, b.im), _mm256_sub_pd(a.im, b.re)};
}
template <bool Inv>
VEXA_K Cx TurnBack(const Cx& a, const Cx& b) {
  return Turn<!Inv>(a, b);
}

// x·(C + iS) forward, x·(C − iS) inverse: one product rounded, the other fused.
template <bool Inv>
VEXA_K Cx Twiddle(const Cx& x, const double* w) {
  __m256d C = _mm256_loadu_pd(w), S = _mm256_loadu_pd(w + 4);
  KeepInRegisters(C, S);
  if constexpr (Inv)
    return {_mm256_fmadd_pd(S, x.im, _mm256_mul_pd(C, x.re)),
            _mm256_fnmadd_pd(S, x.re, _mm256_mul_pd(C, x.im))};
  return {_mm256_fnmadd_pd(S, x.im, _mm256_mul_pd(C, x.re)),
          _mm256_fmadd_pd(S, x.re, _mm256_mul_pd(C, x.im))};
}

// 4-point DFT of a0..a3 (natural order): y[t] = (a0 ± a2) + (∓i)^t·(a1 ± a3).
template <bool Inv>
VEXA_K void Dft4(const Cx& a0, const Cx& a1, const Cx& a2, const Cx& a3, Cx* y) {
  const Cx s02 = Add(a0, a2), d02 = Sub(a0, a2), s13 = Add(a1, a3), d13 = Sub(a1, a3);
  y[0] = Add(s02, s13);
  y[2] = Sub(s02, s13);
  y[1] = Turn<Inv>(d02, d13);
  y[3] = TurnBack<Inv>(d02, d13);
}

// 8-point DFT of legs t[p] holding residue rev3(p), output q in natural order, from the legs'
// first sums and differences: s[i] = t[2i] + t[2i+1], d[i] = t[2i] - t[2i+1]. The passes form
// them as each pair of legs arrives, so fewer values stay live. The (1 ∓ i)/√2 factors multiply
// sums and differences by √½.
template <bool Inv>
VEXA_K void Dft8(const Cx* s, const Cx* d, Cx* y) {
  const Cx &s01 = s[0], &d01 = d[0], &s23 = s[1], &d23 = d[1];
  const Cx &s45 = s[2], &d45 = d[2], &s67 = s[3], &d67 = d[3];
  const Cx E0 = Add(s01, s23), E2 = Sub(s01, s23), F0 = Add(s45, s67), F2 = Sub(s45, s67);
  y[0] = Add(E0, F0);
  y[4] = Sub(E0, F0);
  y[2] = Turn<Inv>(E2, F2);
  y[6] = TurnBack<Inv>(E2, F2);
  const Cx e1 = Turn<Inv>(d01, d23), e3 = TurnBack<Inv>(d01, d23);
  const Cx f1 = Turn<Inv>(d45, d67), f3 = TurnBack<Inv>(d45, d67);
  const __m256d h = _mm256_set1_pd(kRootHalf), mh = _mm256_set1_pd(-kRootHalf);
  Cx g1, g3;
  if constexpr (Inv) {  // f1·(1 + i)/√2, f3·(−1 + i)/√2
    g1 = {_mm256_mul_pd(_mm256_sub_pd(f1.re, f1.im), h),
          _mm256_mul_pd(_mm256_add_pd(f1.im, f1.re), h)};
    g3 = {_mm256_mul_pd(_mm256_add_pd(f3.re, f3.im), mh),
          _mm256_mul_pd(_mm256_sub_pd(f3.re, f3.im), h)};
  } else {  // f1·(1 − i)/√2, f3·(−1 − i)/√2
    g1 = {_mm256_mul_pd(_mm256_add_pd(f1.re, f1.im), h),
          _mm256_mul_pd(_mm256_sub_pd(f1.im, f1.re), h)};
    g3 = {_mm256_mul_pd(_mm256_sub_pd(f3.re, f3.im), mh),
          _mm256_mul_pd(_mm256_add_pd(f3.im, f3.re), mh)};
  }
  y[1] = Add(e1, g1);
  y[5] = Sub(e1, g1);
  y[3] = Add(e3, g3);
  y[7] = Sub(e3, g3);
}

// Rows a, b, c, d of a 4 × 4 matrix become its columns.
VEXA_K void Transpose(__m256d& a, __m256d& b, __m256d& c, __m256d& d) {
  const __m256d t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
  const __m256d t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
  a = _mm256_permute2f128_pd(t0, t2, 0x20);
  b = _mm256_permute2f128_pd(t1, t3, 0x20);
  c = _mm256_permute2f128_pd(t0, t2, 0x31);
  d = _mm256_permute2f128_pd(t1, t3, 0x31);
}
// y[0..3] (lanes = four transforms) become four split-by-4 blocks, one per transform.
VEXA_K void TransposeCx(Cx* y) {
  Transpose(y[0].re, y[1].re, y[2].re, y[3].re);
  Transpose(y[0].im, y[1].im, y[2].im, y[3].im);
}

// First pass of the middle-order kernel, radix 4: step j gathers x[p + s + q·M/4] (s, q < 4,
// p = 4·rev(j)) as two interleaved points a vector; lanes s = 0, 2, 1, 3 come out as rows whose
// blocks belong at 4j + row·M/4.
template <bool Inv>
VEXA_K void FirstStepRadix4(const double* src, double* B, int64_t quarter, int64_t p, int64_t j) {
  Cx x[4];
#pragma GCC unroll 8
  for (int q = 0; q < 4; ++q) {
    const double* s = src + 2 * (p + q * quarter);
    const __m256d v0 = _mm256_loadu_pd(s), v1 = _mm256_loadu_pd(s + 4);
    x[q] = {_mm256_unpacklo_pd(v0, v1), _mm256_unpackhi_pd(v0, v1)};
  }
  Cx y[4];
  Dft4<Inv>(x[0], x[1], x[2], x[3], y);
  TransposeCx(y);
#pragma GCC unroll 8
  for (int row = 0; row < 4; ++row) StoreSplit(B + 2 * (4 * j + row * quarter), y[row]);
}

// Up to 2048 points the steps run in the order of p (= 4i, j = rev(i) = rev[4i]/2), so that the
// loads stream; above, in the order of j, so that the stores stream: full-line stores to scattered
// lines stall on every miss there, while scattered loads overlap (2.5x faster from 8192 points).
template <bool Inv>
void FirstPassRadix4(const double* src, double* B, int64_t M, const int32_t* rev) {
  const int64_t quarter = M / 4;
  if (M <= 2048) {
    for (int64_t i = 0; i < M / 16; ++i)
      FirstStepRadix4<Inv>(src, B, quarter, 4 * i, i == 0 ? 0 : int64_t(rev[4 * i]) / 2);
    return;
  }
  for (int64_t j = 0; j < M / 16; ++j)
    FirstStepRadix4<Inv>(src, B, quarter, j == 0 ? 0 : 2 * int64_t(rev[4 * j]), j);
}

// First pass, radix 8: step j reads x[p + s + q·M/8] (s < 2, q < 8, p = 2·rev(j)); two steps
// share the four lanes (j s0, j+1 s0, j s1, j+1 s1), whose eight outputs go to 8j + s·M/2. The
// pairs of steps run in the order of p0 (= 2i, j = rev(i) = rev[4i]/2, p1 = p0 + M/16), so that
// the loads stream.
template <bool Inv>
void FirstPassRadix8(const double* src, double* B, int64_t M, const int32_t* rev) {
  constexpr int kLeg[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int64_t eighth = M / 8;
  for (int64_t i = 0; i < M / 32; ++i) {
    const int64_t j = i == 0 ? 0 : int64_t(rev[4 * i]) / 2, p0 = 2 * i, p1 = p0 + M / 16;
    auto load = [&](int q) {
      const __m256d v0 = _mm256_loadu_pd(src + 2 * (p0 + q * eighth));
      const __m256d v1 = _mm256_loadu_pd(src + 2 * (p1 + q * eighth));
      return Cx{_mm256_unpacklo_pd(v0, v1), _mm256_unpackhi_pd(v0, v1)};
    };
    Cx sums[4], diffs[4], y[8];
#pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
      const Cx a = load(kLeg[2 * i]), b = load(kLeg[2 * i + 1]);
      sums[i] = Add(a, b);
      diffs[i] = Sub(a, b);
    }
    Dft8<Inv>(sums, diffs, y);
    TransposeCx(y);
    TransposeCx(y + 4);
    const int64_t at[4] = {8 * j, 8 * (j + 1), 8 * j + M / 2, 8 * (j + 1) + M / 2};
#pragma GCC unroll 8
    for (int lane = 0; lane < 4; ++lane) {
      StoreSplit(B + 2 * at[lane], y[lane]);
      StoreSplit(B + 2 * (at[lane] + 4), y[4 + lane]);
    }
  }
}

// First pass of the block kernels: every four consecutive bit-reversed points of a 1024-point
// chunk become one split-by-4 block at the same place; four butterflies a step.
template <bool Inv>
void FirstPassChunk(const double* in, double* B) {
  for (int64_t k = 0; k < 1024; k += 16) {
    _mm_prefetch(reinterpret_cast<const char*>(in + 2 * k) + 512, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(in + 2 * k) + 576, _MM_HINT_T0);
    __m256d v[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = _mm256_loadu_pd(in + 2 * k + 4 * i);
    // v[2u] = points 4u, 4u+1; v[2u+1] = points 4u+2, 4u+3: lanes u after the transposes.
    Cx c[4];
#pragma GCC unroll 8
    for (int h = 0; h < 2; ++h) {
      const __m256d lo01 = _mm256_unpacklo_pd(v[h], v[2 + h]);
      const __m256d hi01 = _mm256_unpackhi_pd(v[h], v[2 + h]);
      const __m256d lo23 = _mm256_unpacklo_pd(v[4 + h], v[6 + h]);
      const __m256d hi23 = _mm256_unpackhi_pd(v[4 + h], v[6 + h]);
      c[2 * h] = {_mm256_permute2f128_pd(lo01, lo23, 0x20),
                  _mm256_permute2f128_pd(hi01, hi23, 0x20)};
      c[2 * h + 1] = {_mm256_permute2f128_pd(lo01, lo23, 0x31),
                      _mm256_permute2f128_pd(hi01, hi23, 0x31)};
    }
    // c0, c1, c2, c3 hold residues 0, 2, 1, 3 of each 4-point transform.
    Cx y[4];
    Dft4<Inv>(c[0], c[2], c[1], c[3], y);
    TransposeCx(y);
#pragma GCC unroll 8
    for (int u = 0; u < 4; ++u) StoreSplit(B + 2 * (k + 4 * u), y[u]);
  }
}

enum class Out { kSplit, kInterleaved };

// Twiddled radix-4 pass (span c → 4c) over `total` points: offsets c, 2c, 3c take the power blocks
// 2, 1, 3 of their position; the section restarts for every group.
// A block of results to p: split-by-4, or as interleaved pairs.
template <Out O>
VEXA_K void Put(double* p, const Cx& z) {
  if constexpr (O == Out::kInterleaved)
    StoreInterleaved(p, z);
  else
    StoreSplit(p, z);
}

// One radix-4 butterfly of a twiddled pass on the blocks at p, p + c, p + 2c, p + 3c (points),
// with the group of four positions at t.
template <bool Inv>
VEXA_K void Butterfly4(const double* p, int64_t c, const double* t, Cx* y) {
  const Cx a0 = LoadSplit(p);
  const Cx a2 = Twiddle<Inv>(LoadSplit(p + 2 * c), t + 8);
  const Cx a1 = Twiddle<Inv>(LoadSplit(p + 4 * c), t);
  const Cx a3 = Twiddle<Inv>(LoadSplit(p + 6 * c), t + 16);
  Dft4<Inv>(a0, a1, a2, a3, y);
}

template <bool Inv, Out O = Out::kSplit>
void Radix4(const double* in, double* out, int64_t total, int64_t c, const double* w) {
  for (int64_t g = 0; g < total; g += 4 * c) {
    const double* t = w;
    for (int64_t k = 0; k < c; k += 4, t += 24) {
      Cx y[4];
      Butterfly4<Inv>(in + 2 * (g + k), c, t, y);
      double* o = out + 2 * (g + k);
#pragma GCC unroll 8
      for (int q = 0; q < 4; ++q) Put<O>(o + 2 * q * c, y[q]);
    }
  }
}

// Twiddled radix-8 pass (c → 8c): offset m·c takes power rev3(m), block rev3(m) − 1.
template <bool Inv, Out O = Out::kSplit>
void Radix8(const double* in, double* out, int64_t total, int64_t c, const double* w) {
  constexpr int kBlock[8] = {0, 3, 1, 5, 0, 4, 2, 6};
  for (int64_t g = 0; g < total; g += 8 * c) {
    const double* t = w;
    for (int64_t k = 0; k < c; k += 4, t += 56) {
      const double* p = in + 2 * (g + k);
      Cx sums[4], diffs[4], y[8];
#pragma GCC unroll 8
      for (int i = 0; i < 4; ++i) {
        const Cx a =
            i == 0 ? LoadSplit(p) : Twiddle<Inv>(LoadSplit(p + 4 * i * c), t + 8 * kBlock[2 * i]);
        const Cx b = Twiddle<Inv>(LoadSplit(p + 2 * (2 * i + 1) * c), t + 8 * kBlock[2 * i + 1]);
        sums[i] = Add(a, b);
        diffs[i] = Sub(a, b);
      }
      Dft8<Inv>(sums, diffs, y);
      double* o = out + 2 * (g + k);
#pragma GCC unroll 8
      for (int q = 0; q < 8; ++q) Put<O>(o + 2 * q * c, y[q]);
    }
  }
}

// The radices of a run of passes from span c, one sweep each: two radix-4 passes fused into one
// sweep keep sixteen blocks live, more than the registers hold, and their spills cost more than the
// second sweep (3 to 8 % slower in the first-level cache). The last pass writes `out` as O, the
// others work in place in `B`. Moves *w past the sections read; returns the span reached.
template <bool Inv, Out O>
int64_t RunPasses(double* B, double* out, int64_t total, int64_t c, const int* radices, int count,
                  const double*& w) {
  for (int i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    double* const to = last ? out : B;
    if (radices[i] == 4) {
      last ? Radix4<Inv, O>(B, to, total, c, w) : Radix4<Inv>(B, to, total, c, w);
      w += 6 * c;
    } else {
      last ? Radix8<Inv, O>(B, to, total, c, w) : Radix8<Inv>(B, to, total, c, w);
      w += 14 * c;
    }
    c *= radices[i];
  }
  return c;
}

// The passes after the first (span 4 on) of M > 1024 points: those of a 1024-point block
// (`inBlock` of them), then those over the whole array down to the final radix-4 pass.
struct Schedule {
  int radices[16];
  int count = 0, inBlock = 0;
  Schedule(int log2M, int64_t M) {
    int64_t c = 4;
    for (;;) {
      const int64_t D = 1024 / c;
      int radix;
      if (D < 4)
        break;
      else if (log2M % 2 == 0)
        radix = 4;
      else if (c == 4)
        radix = 8;
      else if (M == 2048)
        radix = 4;
      else if (D >= 8)
        radix = 8;
      else if (M == 8192)
        break;
      else
        radix = 4;
      radices[count++] = radix;
      c *= radix;
    }
    inBlock = count;
    while (M / c != 4) {
      const int radix = log2M % 2 == 0 || M / c == 16 ? 4 : 8;
      radices[count++] = radix;
      c *= radix;
    }
    radices[count++] = 4;
  }
};

// The block passes on every 1024-point block of B (each reading the same records, after
// first(b) has filled the block at b), then the whole-array passes, the last writing `out` as O.
template <bool Inv, Out O, class First>
void LaterPasses(double* B, double* out, int log2M, int64_t M, const double* twiddles,
                 First first) {
  const Schedule s(log2M, M);
  const double* w = twiddles;
  int64_t c = 4;
  for (int64_t b = 0; b < M; b += 1024) {
    first(b);
    w = twiddles;
    c = RunPasses<Inv, Out::kSplit>(B + 2 * b, B + 2 * b, 1024, 4, s.radices, s.inBlock, w);
  }
  RunPasses<Inv, O>(B, out, M, c, s.radices + s.inBlock, s.count - s.inBlock, w);
}

template <bool Inv>
void RadixKernel(const double* src, double* dst, int64_t M, const double* twiddles,
                 const int32_t* rev, void* work) {
  const int log2M = __builtin_ctzll(uint64_t(M));
  double* B =
      src != dst && (reinterpret_cast<uintptr_t>(dst) & 31) == 0 ? dst : static_cast<double*>(work);
  const double* w = twiddles;
  if (M <= 1024) {
    int64_t c;
    if (M >= 32) {
      FirstPassRadix8<Inv>(src, B, M, rev);
      c = 8;
    } else {
      FirstPassRadix4<Inv>(src, B, M, rev);
      c = 4;
    }
    // Radix 8 while more than eight sub-transforms remain (radix 4 at sixteen), then the last
    // pass of radix 4 or 8 into dst.
    int radices[8], count = 0;
    int64_t n = M / c;
    while (n != 4 && n != 8) {
      radices[count++] = n == 16 ? 4 : 8;
      n /= radices[count - 1];
    }
    radices[count++] = int(n);
    RunPasses<Inv, Out::kInterleaved>(B, dst, M, c, radices, count, w);
    return;
  }
  FirstPassRadix4<Inv>(src, B, M, rev);
  LaterPasses<Inv, Out::kInterleaved>(B, dst, log2M, M, twiddles, [](int64_t) {});
}

template <bool Inv>
void BlockKernel(double* data, int64_t d, const double* twiddles, void* work) {
  const int s = __builtin_ctzll(uint64_t(d));
  double* B = (reinterpret_cast<uintptr_t>(data) & 31) == 0 ? data : static_cast<double*>(work);
  LaterPasses<Inv, Out::kSplit>(B, data, s, d, twiddles,
                                [&](int64_t b) { FirstPassChunk<Inv>(data + 2 * b, B + 2 * b); });
}

#undef VEXA_K

}  // namespace

void ComplexFFTFwdButterfliesF64_L6(const double* src, double* dst, int64_t M,
                                    const double* twiddles, const int32_t* bitReversal,
                                    void* work) {
  RadixKernel<false>(src, dst, M, twiddles, bitReversal, work);
  VEXA_LEAVE_AVX();
}
void ComplexFFTInvButterfliesF64_L6(const double* src, double* dst, int64_t M,
                                    const double* twiddles, const int32_t* bitReversal,
                                    void* work) {
  RadixKernel<true>(src, dst, M, twiddles, bitReversal, work);
  VEXA_LEAVE_AVX();
}
void ComplexFFTFwdBlockButterfliesF64_L6(double* data, int64_t d, const double* twiddles,
                                         void* work) {
  BlockKernel<false>(data, d, twiddles, work);
  VEXA_LEAVE_AVX();
}
void ComplexFFTInvBlockButterfliesF64_L6(double* data, int64_t d, const double* twiddles,
                                         void* work) {
  BlockKernel<true>(data, d, twiddles, work);
  VEXA_LEAVE_AVX();
}

}  // namespace vexaperf
