// Level-3 complex kernels: the level-2 code built for level 3.
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/FusedRadixF32.h"

namespace vexaperf {
namespace {
constexpr int kFamily = 2;
#include "fft32/FusedRadixF32.inc"
}  // namespace

void ComplexFFTFusedF32_L3(const float* src, float* dst, int n, const float* twiddles,
                           const int32_t* table, float* work) {
  Fused<false>(src, dst, n, twiddles, table, work);
}
void ComplexFFTInvFusedF32_L3(const float* src, float* dst, int n, const float* twiddles,
                              const int32_t* table, float* work) {
  Fused<true>(src, dst, n, twiddles, table, work);
}
void ComplexFFTButterfliesF32_L3(float* data, int n, const float* twiddles, float* work,
                                 int format) {
  Butterflies<false>(data, n, twiddles, work, format);
}
void ComplexFFTInvButterfliesF32_L3(float* data, int n, const float* twiddles, float* work,
                                    int format) {
  Butterflies<true>(data, n, twiddles, work, format);
}

}  // namespace vexaperf
