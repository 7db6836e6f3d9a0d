// Level-2 scaling and real-spectrum recombination of the single-precision real FFT.
#include "dispatch/LevelTarget.h"
#include "fft32/KernelsF32.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
#include "fft32/RecombineF32.inc"
}  // namespace

void MultiplyConstBodyF32_L2(float factor, float* data, int count) {
  MultiplyConstBody(factor, data, count);
}

int ZeroF32_L2(float* data, int count) {
  if (!data) return kStatusNullPointer;
  if (count < 1) return kStatusBadSize;
  // The byte body takes a signed 32-bit count: large fills go in pieces.
  constexpr int kPiece = 0x1ffffff0;  // floats per piece, 4 * kPiece below 2^31
  for (int done = 0; done < count;) {
    const int n = count - done < kPiece ? count - done : kPiece;
    ZeroBytes_L2(data + done, n * 4);
    done += n;
  }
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
  RecombineInvPairs(src, dst, count, table);
}

}  // namespace vexaperf
