#include "VectorAdd.h"

#include <cpuid.h>
#include <emmintrin.h>

#include <cstdint>

#include "VectorAddLevels.h"

namespace ovrane {

int32_t gCpuLevel = 0;

const AddFloatInPlaceFn kAddFloatInPlaceTable[6] = {
    AddFloatInPlace_SSE, AddFloatInPlace_SSE, AddFloatInPlace_SSE,
    AddFloatInPlace_SSE, AddFloatInPlace_SSE, AddFloatInPlace_AVX,
};

int32_t AddFloatInPlace(const float* src, float* dst, int32_t n) {
  return kAddFloatInPlaceTable[gCpuLevel](src, dst, n);
}

void Cpuid(CpuidRegisters* out, int32_t leaf, int32_t subLeaf) {
  unsigned a, b, c, d;
  __cpuid_count(static_cast<unsigned>(leaf), static_cast<unsigned>(subLeaf), a, b, c, d);
  *out = {a, b, c, d};
}

int32_t AddFloatInPlace_SSE(const float* src, float* dst, int32_t n) {
  if (!src || !dst) return -8;
  if (n < 1) return -6;
  int32_t i = 0;
  if (n > 10) {
    const auto address = reinterpret_cast<uintptr_t>(dst);
    if (address % 4 == 0) {
      // Single elements until dst is 16-byte aligned, then eight per pass.
      while (i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0) {
        AddOne(src, dst, i);
        ++i;
      }
      const bool srcAligned = (reinterpret_cast<uintptr_t>(src + i) & 15) == 0;
      for (; i + 8 <= n; i += 8) {
        const __m128 a0 = srcAligned ? _mm_load_ps(src + i) : _mm_loadu_ps(src + i);
        const __m128 a1 = srcAligned ? _mm_load_ps(src + i + 4) : _mm_loadu_ps(src + i + 4);
        _mm_store_ps(dst + i, _mm_add_ps(a0, _mm_load_ps(dst + i)));
        _mm_store_ps(dst + i + 4, _mm_add_ps(a1, _mm_load_ps(dst + i + 4)));
      }
    } else {
      for (; i + 8 <= n; i += 8) {
        _mm_storeu_ps(dst + i, _mm_add_ps(_mm_loadu_ps(src + i), _mm_loadu_ps(dst + i)));
        _mm_storeu_ps(dst + i + 4,
                      _mm_add_ps(_mm_loadu_ps(src + i + 4), _mm_loadu_ps(dst + i + 4)));
      }
    }
  }
  for (; i < n; ++i) AddOne(src, dst, i);
  return 0;
}

}  // namespace ovrane
