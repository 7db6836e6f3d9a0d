// Level-0 (SSE2) dot products.
#define VEXA_LEVEL 0
#include "kernels/dot/DotProductCore.inl"
#include "kernels/dot/DotProductKernels.h"

namespace vexaperf {

// Sequential unless b allows a 16-byte-aligned body of at least 8: head sequentially, then two
// 4-lane sums seeded with the head, reduced as (v0 + v2) + (v1 + v3), then the tail.
void DotProductF32_L0(const float* a, const float* b, int32_t n, float* out) {
  if (n < 8 || !IsAligned(b, 4)) {
    *out = Sequential(a, b, 0, n, 0.0f);
    return;
  }
  const int32_t h = HeadCount(b, 16);
  if (n < h + 8) {
    *out = Sequential(a, b, 0, n, 0.0f);
    return;
  }
  const float s = Sequential(a, b, 0, h, 0.0f);
  __m128 v0 = _mm_setr_ps(s, 0, 0, 0), v1 = _mm_setzero_ps();
  const int32_t m = n - ((n - h) % 8);
  for (int32_t i = h; i < m; i += 8) {
    v0 = _mm_add_ps(v0, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_load_ps(b + i)));
    v1 = _mm_add_ps(v1, _mm_mul_ps(_mm_loadu_ps(a + i + 4), _mm_load_ps(b + i + 4)));
  }
  float v[4];
  _mm_storeu_ps(v, _mm_add_ps(v0, v1));
  *out = Sequential(a, b, m, n, (v[0] + v[2]) + (v[1] + v[3]));
}

// As the float kernel with four 2-lane sums; the head is one element when b lies 8 bytes past a
// 16-byte boundary.
void DotProductF64_L0(const double* a, const double* b, int32_t n, double* out) {
  if (n < 8 || !IsAligned(b, 8)) {
    *out = Sequential(a, b, 0, n, 0.0);
    return;
  }
  const int32_t h = IsAligned(b, 16) ? 0 : 1;
  if (n < h + 8) {
    *out = Sequential(a, b, 0, n, 0.0);
    return;
  }
  const double s = Sequential(a, b, 0, h, 0.0);
  __m128d v0 = _mm_setr_pd(s, 0), v1 = _mm_setzero_pd(), v2 = _mm_setzero_pd(),
          v3 = _mm_setzero_pd();
  const int32_t m = n - ((n - h) % 8);
  for (int32_t i = h; i < m; i += 8) {
    v0 = _mm_add_pd(v0, _mm_mul_pd(_mm_loadu_pd(a + i), _mm_load_pd(b + i)));
    v1 = _mm_add_pd(v1, _mm_mul_pd(_mm_loadu_pd(a + i + 2), _mm_load_pd(b + i + 2)));
    v2 = _mm_add_pd(v2, _mm_mul_pd(_mm_loadu_pd(a + i + 4), _mm_load_pd(b + i + 4)));
    v3 = _mm_add_pd(v3, _mm_mul_pd(_mm_loadu_pd(a + i + 6), _mm_load_pd(b + i + 6)));
  }
  double t[2];
  _mm_storeu_pd(t, _mm_add_pd(_mm_add_pd(v0, v1), _mm_add_pd(v2, v3)));
  *out = Sequential(a, b, m, n, t[0] + t[1]);
}

}  // namespace vexaperf
