// Level-4 multiply-by-constant body of the single-precision transforms.
#include <cstdint>

#include "dispatch/LevelTarget.h"
#include "fft32/KernelsF32.h"

namespace vexaperf {
namespace {
#define VEXA_VEC inline __attribute__((always_inline))
#include "fft32/MultiplyConstBodyF32.inc"
}  // namespace

void MultiplyConstBodyF32_L4(float factor, float* data, int count) {
  MultiplyConstBody(factor, data, count);
}

}  // namespace vexaperf
