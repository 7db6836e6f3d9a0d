// Level-4 scaling and forward and inverse real-spectrum recombination: the level-2 pair code with
// the level's two-level thresholds (the table layouts are level 2's).
#include "dispatch/LevelTarget.h"
#include "fft32/KernelsF32.h"
#include "fft32/UpperKernelsF32.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft32/RecombineF32.inc"
constexpr int kTwoLevelHalf = 1 << 20;
}  // namespace

int MultiplyConstInPlaceF32_L4(float factor, float* data, int count) {
  if (!data) return kStatusNullPointer;
  if (count < 1) return kStatusBadSize;
  if (factor == 1.0f) return kStatusOk;
  if (factor == 0.0f) return ZeroF32_L4(data, count);
  MultiplyConstBodyF32_L4(factor, data, count);
  return kStatusOk;
}

void RealFFTRecombineFwdF32_L4(float* data, int half, int /*direction*/, const float* table) {
  RecombinePairs(data, half, table, kTwoLevelHalf);
}

void RealFFTInverseRecombineF32_L4(const float* src, float* dst, int h, const float* table) {
  RecombineInvPairs(src, dst, h, table, kTwoLevelHalf);
}

}  // namespace vexaperf
