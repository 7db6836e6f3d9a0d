// Level-4 (SSE4.1) vector operations.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fftrecord/RealFFTRecord.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr uint64_t kZero64 = 0;
// Order matters: each piece uses the ones before it.
// clang-format off
#include "vector/CopySmall.inc"
#include "vector/CopyBodyShift.inc"
#include "vector/ElementCount.inc"
#include "vector/FlipBody.inc"
#include "vector/MagnitudeBody.inc"
#include "vector/MultiplyBody.inc"
#include "vector/ZeroBody16.inc"
// clang-format on
}  // namespace

void CopyBody_L4(const void* src, void* dst, int n) {
  CopyBodyShift(static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), n);
}

void ZeroBytes_L4(void* dst, int n) { ZeroBody16(dst, n); }

void MultiplyInPlaceBodyF32_L4(const float* src, float* sd, int n) { MultiplyBodyF32(src, sd, n); }
void MultiplyInPlaceBodyF64_L4(const double* src, double* sd, int n) {
  MultiplyBodyF64(src, sd, n);
}

int ComplexMagnitudeBodyF32_L4(const float* src, float* dst, int n) {
  MagnitudeBodyF32(src, dst, n);
  return 0;
}
int ComplexMagnitudeBodyF64_L4(const double* src, double* dst, int n) {
  MagnitudeBodyF64(src, dst, n);
  return 0;
}

#define LEVEL 4
#include "vector/CommonMembers.inc"

}  // namespace vexaperf
