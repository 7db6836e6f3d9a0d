// Level-1 (SSE3) vector operations.
#include "dispatch/LevelTarget.h"

#include <cstdint>
#include <cstring>

#include "fft/RealFFTRecord.h"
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

int CopyBytes_L1(const void* src, void* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  CopyBody_L1(src, dst, n);
  return kStatusOk;
}

int CopyF32_L1(const float* src, float* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 4, [&](int64_t off, int bytes) {
    CopyBody_L1(reinterpret_cast<const uint8_t*>(src) + off, reinterpret_cast<uint8_t*>(dst) + off,
                bytes);
  });
  return kStatusOk;
}

int CopyF64_L1(const double* src, double* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 8, [&](int64_t off, int bytes) {
    CopyBody_L1(reinterpret_cast<const uint8_t*>(src) + off, reinterpret_cast<uint8_t*>(dst) + off,
                bytes);
  });
  return kStatusOk;
}

void ZeroBytes_L1(void* dst, int n) { ZeroBody16(dst, n); }

int ClearBytes_L1(void* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ZeroBytes_L1(p, n);
  return kStatusOk;
}

int ZeroF32_L1(float* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 4, [&](int64_t off, int bytes) {
    ZeroBytes_L1(reinterpret_cast<uint8_t*>(p) + off, bytes);
  });
  return kStatusOk;
}

int ZeroF64_L1(double* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 8, [&](int64_t off, int bytes) {
    ZeroBytes_L1(reinterpret_cast<uint8_t*>(p) + off, bytes);
  });
  return kStatusOk;
}

void FlipInPlaceF32_L1(float* p, uint32_t n) { FlipBody(p, n); }

int FlipF32_L1(float* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  FlipInPlaceF32_L1(p, uint32_t(n));
  return kStatusOk;
}

void MultiplyInPlaceBodyF32_L1(const float* src, float* sd, int n) { MultiplyBodyF32(src, sd, n); }
void MultiplyInPlaceBodyF64_L1(const double* src, double* sd, int n) {
  MultiplyBodyF64(src, sd, n);
}

int MultiplyInPlaceF32_L1(const float* src, float* sd, int n) {
  if (!src || !sd) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  MultiplyInPlaceBodyF32_L1(src, sd, n);
  return kStatusOk;
}

int MultiplyInPlaceF64_L1(const double* src, double* sd, int n) {
  if (!src || !sd) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  MultiplyInPlaceBodyF64_L1(src, sd, n);
  return kStatusOk;
}

int ComplexMagnitudeBodyF32_L1(const float* src, float* dst, int n) {
  MagnitudeBodyF32(src, dst, n);
  return 0;
}
int ComplexMagnitudeBodyF64_L1(const double* src, double* dst, int n) {
  MagnitudeBodyF64(src, dst, n);
  return 0;
}

int ComplexMagnitudeF32_L1(const float* src, float* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ComplexMagnitudeBodyF32_L1(src, dst, n);
  return kStatusOk;
}

int ComplexMagnitudeF64_L1(const double* src, double* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ComplexMagnitudeBodyF64_L1(src, dst, n);
  return kStatusOk;
}

}  // namespace vexaperf
