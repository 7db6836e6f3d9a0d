#pragma once
// The level instances of AddFloatInPlace and the dispatch state behind it (for tests).
#include <cstdint>
#include <cstring>

namespace ovrane {

using AddFloatInPlaceFn = int32_t (*)(const float*, float*, int32_t);

int32_t AddFloatInPlace_SSE(const float* src, float* dst, int32_t n);
int32_t AddFloatInPlace_AVX(const float* src, float* dst, int32_t n);  // needs AVX

// Levels 0 to 5: slots 0 to 4 the SSE instance, slot 5 the AVX instance.
// One element; either array may sit at any byte address.
inline void AddOne(const float* src, float* dst, int32_t i) {
  float a, b;
  std::memcpy(&a, src + i, sizeof a);
  std::memcpy(&b, dst + i, sizeof b);
  b = a + b;
  std::memcpy(dst + i, &b, sizeof b);
}

extern const AddFloatInPlaceFn kAddFloatInPlaceTable[6];
extern int32_t gCpuLevel;

// The processor-identification instruction for a leaf and sub-leaf.
struct CpuidRegisters {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};
void Cpuid(CpuidRegisters* out, int32_t leaf, int32_t subLeaf);

}  // namespace ovrane
