// Level-6 middle-order complex transforms, forward and inverse (eight-float registers).
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dispatch/LevelTarget.h"
#include "fft32/UpperKernelsF32.h"

namespace vexaperf {
namespace {
constexpr bool kFused = true;
#include "fft32/MiddleOrdersWideF32.inc"
}  // namespace

void ComplexFFTForwardF32_L6(const float* src, float* dst, int64_t M, const float* twiddles,
                             const int32_t* bitReverse, float* work) {
  Middle<false>(src, dst, M, twiddles, bitReverse, work);
  VEXA_LEAVE_AVX();
}
void ComplexFFTInverseF32_L6(const float* src, float* dst, int64_t M, const float* twiddles,
                             const int32_t* bitReverse, float* work) {
  Middle<true>(src, dst, M, twiddles, bitReverse, work);
  VEXA_LEAVE_AVX();
}

}  // namespace vexaperf
