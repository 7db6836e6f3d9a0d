// Level-2 double middle orders: the complex kernels of 8 to 65536 points and the scaling.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/MiddleOrdersF64.h"
#include "scalebodies/ScaleBodies.h"

namespace vexaperf {
namespace {
#include "fft64/FusedKernelF64.inc"

// Its passes on blocks already in bit-reversed order.
#include "fft64/ButterfliesF64.inc"

#include "fft64/Level2PlanF64.inc"

template <bool Inv>
void Kernel(const double* src, double* dst, uint64_t n, const double* tw, const int32_t* table,
            void* work) {
  if (n == 8)
    EightPoints<Inv>(src, dst);
  else
    FusedKernel<Inv>(kPlan, src, dst, n, tw, table, work);
}

}  // namespace

void ComplexFFTFwdKernelF64_L2(const double* src, double* dst, uint64_t n, const double* twiddles,
                               const int32_t* bitReverse, void* work) {
  Kernel<false>(src, dst, n, twiddles, bitReverse, work);
}

void ComplexFFTInvKernelF64_L2(const double* src, double* dst, uint64_t n, const double* twiddles,
                               const int32_t* bitReverse, void* work) {
  Kernel<true>(src, dst, n, twiddles, bitReverse, work);
}

int32_t MultiplyConstInPlaceF64_L2(double factor, double* data, int32_t count) {
  return CheckedScale<ZeroFillF64_L2, MultiplyConstBodyF64_L2>(factor, data, count);
}

void ComplexFFTFwdButterfliesF64_L2(double* block, uint64_t n, const double* twiddles, void* work,
                                    int32_t mode) {
  ButterfliesOnReversed<false>(kPlan, block, n, twiddles, work, mode);
}

void ComplexFFTInvButterfliesF64_L2(double* block, uint64_t n, const double* twiddles, void* work,
                                    int32_t mode) {
  ButterfliesOnReversed<true>(kPlan, block, n, twiddles, work, mode);
}

}  // namespace vexaperf
