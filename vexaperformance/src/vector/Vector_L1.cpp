// Level-1 (SSE3) vector operations.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fftrecord/RealFFTRecord.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {
constexpr uint64_t kZero64 = 0;
#include "vector/CopySmall.inc"
#include "vector/ElementCount.inc"
#include "vector/FlipBody.inc"
#include "vector/MagnitudeBody.inc"
#include "vector/MultiplyBody.inc"
#include "vector/ZeroBody16.inc"

// Below 64 bytes: single bytes from the last to the first below 8, else 8-byte moves from the end
// toward the start on the destination's 8-byte boundaries, the first and last overlapping.
void SmallCopy_L1(const uint8_t* s, uint8_t* d, int64_t n) {
  if (n < 8) {
    for (int64_t i = n - 1; i >= 0; --i) d[i] = s[i];
    return;
  }
  Move8(d + n - 8, s + n - 8);
  int64_t p = int64_t(((reinterpret_cast<uintptr_t>(d) + n - 8) & ~uintptr_t(7)) -
                      reinterpret_cast<uintptr_t>(d));
  if (p == n - 8) p -= 8;
  for (; p > 0; p -= 8) Move8(d + p, s + p);
  Move8(d, s);
}
}  // namespace

void CopyBody_L1(const void* srcv, void* dstv, int count) {
  const auto* s = static_cast<const uint8_t*>(srcv);
  auto* d = static_cast<uint8_t*>(dstv);
  int64_t n = count;
  if (n < 64) {
    SmallCopy_L1(s, d, n);
    return;
  }
  if (const uintptr_t mis = reinterpret_cast<uintptr_t>(d) & 15) {
    Move16u(d, s);
    s += 16 - mis;
    d += 16 - mis;
    n -= int64_t(16 - mis);
  }
  if (CopyStreams_L1(n)) {
    n = StreamCopy(s, d, n, 128);
    SmallCopy_L1(s, d, n);
    return;
  }
  const bool srcAligned = (reinterpret_cast<uintptr_t>(s) & 15) == 0;
  for (; n >= 64; n -= 64, s += 64, d += 64) {
    for (int k = 0; k < 64; k += 16) {
      const __m128i v = srcAligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(s + k))
                                   : _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s + k));
      _mm_store_si128(reinterpret_cast<__m128i*>(d + k), v);
    }
  }
  for (; n >= 16; n -= 16, s += 16, d += 16) Move16u(d, s);
  SmallCopy_L1(s, d, n);
}

void ZeroBytes_L1(void* dst, int n) { ZeroBody16(dst, n); }

void MultiplyInPlaceBodyF32_L1(const float* src, float* sd, int n) { MultiplyBodyF32(src, sd, n); }
void MultiplyInPlaceBodyF64_L1(const double* src, double* sd, int n) {
  MultiplyBodyF64(src, sd, n);
}

int ComplexMagnitudeBodyF32_L1(const float* src, float* dst, int n) {
  MagnitudeBodyF32(src, dst, n);
  return 0;
}
int ComplexMagnitudeBodyF64_L1(const double* src, double* dst, int n) {
  MagnitudeBodyF64(src, dst, n);
  return 0;
}

#define LEVEL 1
#include "vector/CommonMembers.inc"

}  // namespace vexaperf
