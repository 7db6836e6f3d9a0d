// Level-2 scaling and real-spectrum recombination of the single-precision real FFT.
#include "dispatch/LevelTarget.h"
#include "fft32/KernelsF32.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft32/RecombineF32.inc"
#include "vector/ElementCount.inc"
}  // namespace

void MultiplyConstBodyF32_L2(float factor, float* data, int count) {
  MultiplyConstBody(factor, data, count);
}

int ZeroF32_L2(float* data, int count) {
  if (!data) return kStatusNullPointer;
  if (count < 1) return kStatusBadSize;
  // The byte body takes a signed 32-bit count: large fills go in pieces.
  ForEachBytePiece(count, 4, [&](int64_t off, int bytes) {
    ZeroBytes_L2(reinterpret_cast<uint8_t*>(data) + off, bytes);
  });
  return kStatusOk;
}

int MultiplyConstInPlaceF32_L2(float factor, float* data, int count) {
  if (!data) return kStatusNullPointer;
  if (count < 1) return kStatusBadSize;
  if (factor == 1.0f) return kStatusOk;
  if (factor == 0.0f) return ZeroF32_L2(data, count);
  MultiplyConstBodyF32_L2(factor, data, count);
  return kStatusOk;
}

void RealFFTRecombineF32_L2(float* data, int n, const float* table) {
  RecombinePairs(data, n, table, 1 << 18);
}

void RealFFTRecombineInvF32_L2(const float* src, float* dst, int count, int /*direction*/,
                               const float* table) {
  RecombineInvPairs(src, dst, count, table, 1 << 18);
}

}  // namespace vexaperf
