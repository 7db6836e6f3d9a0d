// Level-1 double middle orders: the fused complex kernels of 64 to 16384 points and the scaling.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/MiddleOrdersF64.h"
#include "scalebodies/ScaleBodies.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft64/FusedKernelF64.inc"

// Its passes on blocks already in bit-reversed order.
#include "fft64/ButterfliesF64.inc"

// Radix 8 first except at 64 points; a remaining factor of 16 takes two radix-4 passes.
int FirstRadix(uint64_t n) { return n == 64 ? 4 : 8; }
int NextRadix(uint64_t q) { return q == 16 ? 4 : 8; }
constexpr PassPlan kPlan = {FirstRadix, NextRadix};

}  // namespace

void ComplexFFTFusedForwardF64_L1(const double* src, double* dst, uint64_t n,
                                  const double* twiddles, const int32_t* permutation, void* work) {
  FusedKernel<false>(kPlan, src, dst, n, twiddles, permutation, work);
}

void ComplexFFTFusedInverseF64_L1(const double* src, double* dst, uint64_t n,
                                  const double* twiddles, const int32_t* permutation, void* work) {
  FusedKernel<true>(kPlan, src, dst, n, twiddles, permutation, work);
}

int32_t MultiplyConstInPlaceF64_L1(double factor, double* data, int32_t count) {
  return CheckedScale<ZeroF64_L1, MultiplyConstBodyF64_L1>(factor, data, count);
}

void ComplexFFTButterfliesF64_L1(double* data, uint64_t n, const double* twiddles, void* work,
                                 int32_t interleave) {
  ButterfliesOnReversed<false>(kPlan, data, n, twiddles, work, interleave);
}

void ComplexFFTInvButterfliesF64_L1(double* data, uint64_t n, const double* twiddles, void* work,
                                    int32_t interleave) {
  ButterfliesOnReversed<true>(kPlan, data, n, twiddles, work, interleave);
}

}  // namespace vexaperf
