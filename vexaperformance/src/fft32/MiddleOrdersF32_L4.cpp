// Level-4 middle-order complex transforms and butterfly routines: the level-2 fused radix-4/8
// code built for level 4 (one code, the same tables), plus the direct 8-point transform.
#include <cstdint>
#include <cstring>

#include "dispatch/LevelTarget.h"
#include "fft32/LargeOrdersUpperF32.h"
#include "fft32/UpperKernelsF32.h"

namespace vexaperf {
namespace {
constexpr int kFamily = 2;
#define VEXA_FR_STORE_VARIANTS 1  // the last pass stores aligned into an aligned output
#include "fft32/FusedRadixF32.inc"

// W8^k = (1, r, 0, -r) + i (0, -r, -1, -r); the inverse takes the conjugates.
template <bool Inverse>
void Dft8(const float* src, float* dst) {
  float x[16];
  std::memcpy(x, src, sizeof x);  // every input before the first store: in place works
  const float r = kR;
  const float wr[4] = {1.0f, r, 0.0f, -r};
  const float wi[4] = {0.0f, Inverse ? r : -r, Inverse ? 1.0f : -1.0f, Inverse ? r : -r};
  // 4-point transforms of the even and the odd points.
  float e[8], o[8];
  for (int h = 0; h < 2; ++h) {
    const float* p = x + 2 * h;  // points h, h + 2, h + 4, h + 6
    const float ar = p[0] + p[8], ai = p[1] + p[9], br = p[0] - p[8], bi = p[1] - p[9];
    const float cr = p[4] + p[12], ci = p[5] + p[13], dr = p[4] - p[12], di = p[5] - p[13];
    float* q = h == 0 ? e : o;
    q[0] = ar + cr;
    q[1] = ai + ci;
    q[4] = ar - cr;
    q[5] = ai - ci;
    if constexpr (!Inverse) {  // b - i d, b + i d
      q[2] = br + di;
      q[3] = bi - dr;
      q[6] = br - di;
      q[7] = bi + dr;
    } else {
      q[2] = br - di;
      q[3] = bi + dr;
      q[6] = br + di;
      q[7] = bi - dr;
    }
  }
  for (int k = 0; k < 4; ++k) {
    const float tr = o[2 * k] * wr[k] - o[2 * k + 1] * wi[k];
    const float ti = o[2 * k] * wi[k] + o[2 * k + 1] * wr[k];
    dst[2 * k] = e[2 * k] + tr;
    dst[2 * k + 1] = e[2 * k + 1] + ti;
    dst[2 * k + 8] = e[2 * k] - tr;
    dst[2 * k + 9] = e[2 * k + 1] - ti;
  }
}

template <bool Inverse>
void Middle(const float* src, float* dst, int64_t M, const float* tw, const int32_t* table,
            float* work) {
  if (M == 8) return Dft8<Inverse>(src, dst);
  Fused<Inverse>(src, dst, int(M), tw, table, work);
}
}  // namespace

void ComplexFFTForwardF32_L4(const float* src, float* dst, int64_t M, const float* twiddles,
                             const int32_t* bitReverse, float* work) {
  Middle<false>(src, dst, M, twiddles, bitReverse, work);
}
void ComplexFFTInverseF32_L4(const float* src, float* dst, int64_t M, const float* twiddles,
                             const int32_t* bitReverse, float* work) {
  Middle<true>(src, dst, M, twiddles, bitReverse, work);
}

void ComplexFFTFwdButterfliesF32_L4(float* data, int64_t n, const float* twiddles, float* work,
                                    int format) {
  Butterflies<false>(data, int(n), twiddles, work, format);
}
void ComplexFFTInvButterfliesF32_L4(float* data, int64_t n, const float* twiddles, float* work,
                                    int format) {
  Butterflies<true>(data, int(n), twiddles, work, format);
}

}  // namespace vexaperf
