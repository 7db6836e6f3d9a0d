// Level-1 scaling and real-spectrum recombination of the single-precision real FFT.
#include "dispatch/LevelTarget.h"
#include "fft32/KernelsF32.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft32/RecombineF32.inc"
}  // namespace

void MultiplyConstBodyF32_L1(float factor, float* data, int count) {
  MultiplyConstBody(factor, data, count);
}

int MultiplyConstInPlaceF32_L1(float factor, float* data, int count) {
  if (!data) return kStatusNullPointer;
  if (count < 1) return kStatusBadSize;
  if (factor == 1.0f) return kStatusOk;
  if (factor == 0.0f) return ZeroF32_L1(data, count);
  MultiplyConstBodyF32_L1(factor, data, count);
  return kStatusOk;
}

void RealFFTRecombineF32_L1(float* data, int n, const float* table) {
  RecombineSplitLanes(data, n, table, 1 << 18);
}

void RealFFTRecombineInvF32_L1(const float* src, float* dst, int count, int /*direction*/,
                               const float* table) {
  RecombineInvSplitLanes(src, dst, count, table, 1 << 18);
}

}  // namespace vexaperf
