// Level-5 scaling and forward and inverse real-spectrum recombination (eight-float registers).
#include "dispatch/LevelTarget.h"
#include "fft32/UpperKernelsF32.h"
#include "levels/Status.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr bool kFused = false;
constexpr int kTwoLevelHalf = 1 << 18;
#include "fft32/ScaleRecombineWideF32.inc"
}  // namespace

int MultiplyConstInPlaceF32_L5(float factor, float* data, int count) {
  if (!data) return kStatusNullPointer;
  if (count < 1) return kStatusBadSize;
  if (factor == 1.0f) return kStatusOk;
  if (factor == 0.0f) return ZeroF32_L5(data, count);
  MultiplyConstWide(factor, data, count);
  VEXA_LEAVE_AVX();
  return kStatusOk;
}

void RealFFTRecombineFwdF32_L5(float* data, int half, int /*direction*/, const float* table) {
  RecombineFwdWide(data, half, table, kTwoLevelHalf);
  VEXA_LEAVE_AVX();
}

void RealFFTInverseRecombineF32_L5(const float* src, float* dst, int h, const float* table) {
  RecombineInvWide(src, dst, h, table, kTwoLevelHalf);
  VEXA_LEAVE_AVX();
}

}  // namespace vexaperf
