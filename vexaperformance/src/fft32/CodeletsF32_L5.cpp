// Level-5 codelets: the forward real codelets (the level-0 computation, operation for operation)
// and the vector forward half-size complex codelets: 1 to 32 points in 16-byte vectors, 64
// points in 32-byte vectors.
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "dispatch/LevelTarget.h"
#include "fft32/CodeletsF32.h"

namespace vexaperf {
namespace {
#include "fft32/CodeletsF32.inc"
#include "fft32/ComplexForwardVecF32.inc"
constexpr bool kFwFused = false;
#include "fft32/ComplexForward64WideF32.inc"
}  // namespace

#define VEXA_SUFFIX _L5
#include "fft32/CodeletMembersF32.inc"
#include "fft32/ComplexForwardMembersF32.inc"

void ComplexFFT64F32_L5(const float* s, float* d) { ComplexForward64Wide<false>(s, d, 1.0f); }
void ComplexFFT64ScaledF32_L5(const float* s, float* d, float f) {
  ComplexForward64Wide<true>(s, d, f);
}

}  // namespace vexaperf
