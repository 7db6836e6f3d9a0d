// Built with AVX enabled; only reached when the processor has it.
#include <immintrin.h>

#include <cstdint>

#include "VectorAddLevels.h"

namespace ovrane {

int32_t AddFloatInPlace_AVX(const float* src, float* dst, int32_t n) {
  if (!src || !dst) return -8;
  if (n < 1) return -6;
  int32_t i = 0;
  if (reinterpret_cast<uintptr_t>(dst) % 4 == 0) {
    const int32_t head =
        static_cast<int32_t>(((32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31) / 4);
    if (n - head >= 16) {
      for (; i < head; ++i) AddOne(src, dst, i);
      for (; i + 16 <= n; i += 16) {
        _mm256_store_ps(dst + i, _mm256_add_ps(_mm256_loadu_ps(src + i), _mm256_load_ps(dst + i)));
        _mm256_store_ps(dst + i + 8,
                        _mm256_add_ps(_mm256_loadu_ps(src + i + 8), _mm256_load_ps(dst + i + 8)));
      }
    }
  }
  for (; i < n; ++i) AddOne(src, dst, i);
  return 0;
}

}  // namespace ovrane
