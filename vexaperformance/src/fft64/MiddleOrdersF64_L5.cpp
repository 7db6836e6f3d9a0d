// Level-5 double middle orders: the complex kernels of 16 to 131072 points and the butterfly
// routines that the large orders run on bit-reversed blocks. Both work on the quad-split layout:
// the first pass converts (the kernels fold the bit reversal into it), the last converts back
// unless the caller asks for quad-split blocks. From 2048 points the early passes run block by
// block on 1024 points, every block reading the same records.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/Level5F64.h"

namespace vexaperf {
namespace {
#include "fft64/QuadPassesF64.inc"

// Kernel, radix-4 first pass (n = 16 and n > 1024): iteration m transforms x[r + t·n/4] for the
// four r from its base and stores them at 4m, 4m + n/2, 4m + n/4 and 4m + 3n/4. The table's every
// fourth entry gives the base; its closing 0 ends the pass.
template <bool Inv>
void FirstPassGather4(const double* src, double* work, int64_t n, const int32_t* table) {
  const int64_t quarter = n / 4;
  for (int64_t m = 0; m == 0 || table[4 * m] != 0; ++m) {
    const int64_t base = m == 0 ? 0 : 2 * int64_t(table[4 * m]);
    Quad b[4], y[4];
#pragma GCC unroll 8
    for (int t = 0; t < 4; ++t) b[t] = LoadPoints(src + 2 * (base + t * quarter));
    Dft4<Inv>(b, y);
    Transpose(y);  // y[d]: the four results of r = base + d
#pragma GCC unroll 8
    for (int d = 0; d < 4; ++d)
      Store<Out::kAligned>(work + 2 * (4 * m + RevQ<4>(d) * quarter), y[d]);
  }
}

// Kernel, radix-8 first pass (32 .. 1024 points): iteration m transforms r = base and base + 1
// and stores them at 8m and 8m + n/2; two iterations share a step (n/16 of them, an even count).
template <bool Inv>
void FirstPassGather8(const double* src, double* work, int64_t n, const int32_t* table) {
  const int64_t eighth = n / 8, half = n / 2;
  for (int64_t m = 0; m == 0 || table[4 * m] != 0; m += 2) {
    const int64_t base0 = m == 0 ? 0 : table[4 * m], base1 = table[4 * (m + 1)];
    Quad b[8], y[8];
#pragma GCC unroll 8
    for (int t = 0; t < 8; ++t) {
      const double* p0 = src + 2 * (base0 + t * eighth);
      const double* p1 = src + 2 * (base1 + t * eighth);
      b[t] = LoadPoints(p0, p0 + 2, p1, p1 + 2);
    }
    Dft8Kernel<Inv>(b, y);
    Transpose(y);
    Transpose(y + 4);
    const int64_t at[4] = {8 * m, 8 * m + half, 8 * (m + 1), 8 * (m + 1) + half};
#pragma GCC unroll 8
    for (int d = 0; d < 4; ++d) {
      Store<Out::kAligned>(work + 2 * at[d], y[d]);
      Store<Out::kAligned>(work + 2 * (at[d] + 4), y[4 + d]);
    }
  }
}

template <bool Inv>
void Kernel(const double* src, double* dst, int64_t n, const double* tw, const int32_t* table,
            double* work) {
  // An aligned distinct destination holds the passes itself.
  if (src != dst && Aligned32(dst)) work = dst;
  int64_t L;
  if (n > 1024 || n < 32) {
    FirstPassGather4<Inv>(src, work, n, table);
    L = 4;
  } else {
    FirstPassGather8<Inv>(src, work, n, table);
    L = 8;
  }
  if (n > 1024) {
    const double* next = tw;
    for (int64_t b = 0; b < n; b += 1024)
      next = InBlockPasses<Inv, Eight::kKernel>(work + 2 * b, n, 4, tw, &L);
    tw = WholePasses<Inv, Eight::kKernel>(work, n, &L, next);
  } else {
    while (n / L > 8) {
      const int radix = n / L == 16 ? 4 : 8;
      tw = MiddlePass<Inv, Eight::kKernel>(radix, work, n, L, tw);
      L *= radix;
    }
  }
  if (n / L == 4)
    FinalPass4<Inv, Eight::kKernel, Out::kPoints>(work, dst, n, L, tw);
  else
    Pass<8, Inv, Eight::kKernel, Out::kPoints>(work, dst, n, L, tw);
  VEXA_LEAVE_AVX();
}

// Butterfly routines' first pass over one 1024-point block of bit-reversed points: each four
// consecutive points go through the radix-4 butterfly (the second and third as inputs 2 and 1),
// computed on interleaved values; the rotation by -i is a swap of real and imaginary parts and a
// sign mask, and the group leaves as one quad.
template <bool Inv>
void FirstPassReversed(const double* in, double* out) {
  const V4 negOdd = _mm256_set_pd(-0.0, 0.0, -0.0, 0.0);  // imaginary parts of two points
  const V4 negHi = _mm256_set_pd(-0.0, -0.0, 0.0, 0.0), negLo = _mm256_set_pd(0.0, 0.0, -0.0, -0.0);
  for (int64_t g = 0; g < 1024; g += 4) {
    // The input streams in: fetch ahead (a hint, never a fault past the end).
    _mm_prefetch(reinterpret_cast<const char*>(in + 2 * g) + 512, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(in + 2 * g) + 576, _MM_HINT_T0);
    const V4 a = _mm256_loadu_pd(in + 2 * g), b = _mm256_loadu_pd(in + 2 * g + 4);
    const V4 p = _mm256_permute2f128_pd(a, b, 0x20);  // x0 | x2
    const V4 q = _mm256_permute2f128_pd(a, b, 0x31);  // x1 | x3
    const V4 S = _mm256_add_pd(p, q);                 // s = x0 + x1 | t = x2 + x3
    const V4 D = _mm256_sub_pd(p, q);                 // d = x0 - x1 | u = x2 - x3
    const V4 ss = _mm256_permute2f128_pd(S, S, 0x00), tt = _mm256_permute2f128_pd(S, S, 0x11);
    const V4 dd = _mm256_permute2f128_pd(D, D, 0x00), uu = _mm256_permute2f128_pd(D, D, 0x11);
    const V4 even = _mm256_add_pd(ss, _mm256_xor_pd(tt, negHi));              // X0 | X2
    const V4 r = _mm256_xor_pd(_mm256_permute_pd(uu, 0b0101), negOdd);        // -i·u | -i·u
    const V4 odd = _mm256_add_pd(dd, _mm256_xor_pd(r, Inv ? negLo : negHi));  // X1 | X3
    _mm256_store_pd(out + 2 * g, _mm256_unpacklo_pd(even, odd));
    _mm256_store_pd(out + 2 * g + 4, _mm256_unpackhi_pd(even, odd));
  }
}

template <bool Inv>
void Butterflies(double* data, int64_t n, const double* tw, void* work, int32_t mode) {
  const bool inBlock = Aligned32(data);
  double* out = inBlock ? data : static_cast<double*>(work);
  int64_t L = 4;
  const double* next = tw;
  for (int64_t b = 0; b < n; b += 1024) {
    FirstPassReversed<Inv>(data + 2 * b, out + 2 * b);
    next = InBlockPasses<Inv, Eight::kBlocks>(out + 2 * b, n, 4, tw, &L);
  }
  next = WholePasses<Inv, Eight::kBlocks>(out, n, &L, next);
  if (mode == 1)
    FinalPass4<Inv, Eight::kBlocks, Out::kPoints>(out, data, n, L, next);
  else if (inBlock)
    Pass<4, Inv, Eight::kBlocks, Out::kAligned>(out, data, n, L, next);
  else
    Pass<4, Inv, Eight::kBlocks, Out::kQuad>(out, data, n, L, next);
  VEXA_LEAVE_AVX();
}

}  // namespace

void ComplexFFTFwdKernelF64_L5(const double* src, double* dst, int64_t n, const double* twiddles,
                               const int32_t* bitReverse, double* work) {
  Kernel<false>(src, dst, n, twiddles, bitReverse, work);
}

void ComplexFFTInvKernelF64_L5(const double* src, double* dst, int64_t n, const double* twiddles,
                               const int32_t* bitReverse, double* work) {
  Kernel<true>(src, dst, n, twiddles, bitReverse, work);
}

void ComplexFFTFwdButterfliesF64_L5(double* data, int64_t n, const double* twiddles, void* work,
                                    int32_t mode) {
  Butterflies<false>(data, n, twiddles, work, mode);
}

void ComplexFFTInvButterfliesF64_L5(double* data, int64_t n, const double* twiddles, void* work,
                                    int32_t mode) {
  Butterflies<true>(data, n, twiddles, work, mode);
}

}  // namespace vexaperf
