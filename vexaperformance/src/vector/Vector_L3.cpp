// Level-3 (SSSE3 with MOVBE) vector operations; slot 2 of the simple operations runs them too.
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

// Below 16 bytes: an 8-byte and a 4-byte move as the count's bits ask, then up to 3 single bytes
// from the end.
void SmallCopy_L3(const uint8_t* s, uint8_t* d, int64_t n) {
  int64_t i = 0;
  if (n & 8) {
    Move8(d, s);
    i = 8;
  }
  if (n & 4) {
    Move4(d + i, s + i);
    i += 4;
  }
  for (int64_t k = n - 1; k >= i; --k) d[k] = s[k];
}

inline __m128i Load16_L3(const uint8_t* s, bool aligned) {
  if (aligned) return _mm_load_si128(reinterpret_cast<const __m128i*>(s));
  // Split into two 8-byte halves.
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 8)));
}
}  // namespace

void CopyBody_L3(const void* srcv, void* dstv, int count) {
  const auto* s = static_cast<const uint8_t*>(srcv);
  auto* d = static_cast<uint8_t*>(dstv);
  int64_t n = count;
  if (n < 16) {
    SmallCopy_L3(s, d, n);
    return;
  }
  // Align the destination with 1-, 2-, 4- and 8-byte moves as its low address bits require.
  if (reinterpret_cast<uintptr_t>(d) & 1) {
    *d++ = *s++;
    --n;
  }
  if (reinterpret_cast<uintptr_t>(d) & 2) {
    Move2(d, s);
    d += 2;
    s += 2;
    n -= 2;
  }
  if (reinterpret_cast<uintptr_t>(d) & 4) {
    Move4(d, s);
    d += 4;
    s += 4;
    n -= 4;
  }
  if (reinterpret_cast<uintptr_t>(d) & 8) {
    Move8(d, s);
    d += 8;
    s += 8;
    n -= 8;
  }
  const bool srcAligned = (reinterpret_cast<uintptr_t>(s) & 15) == 0;
  if (CopyStreams_L3(n)) {
    n = StreamCopy(s, d, n, 0);
  } else if (n >= 128) {
    for (; n >= 128; n -= 128, s += 128, d += 128)
      for (int k = 0; k < 128; k += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(d + k), Load16_L3(s + k, srcAligned));
  }
  static constexpr int kPieces[] = {64, 32, 16};
  for (int piece : kPieces) {
    if (n >= piece) {
      for (int k = 0; k < piece; k += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(d + k), Load16_L3(s + k, srcAligned));
      s += piece;
      d += piece;
      n -= piece;
    }
  }
  SmallCopy_L3(s, d, n);
}

void ZeroBytes_L3(void* dst, int n) { ZeroBody16(dst, n); }

void MultiplyInPlaceBodyF32_L3(const float* src, float* sd, int n) { MultiplyBodyF32(src, sd, n); }
void MultiplyInPlaceBodyF64_L3(const double* src, double* sd, int n) {
  MultiplyBodyF64(src, sd, n);
}

int ComplexMagnitudeBodyF32_L3(const float* src, float* dst, int n) {
  MagnitudeBodyF32(src, dst, n);
  return 0;
}
int ComplexMagnitudeBodyF64_L3(const double* src, double* dst, int n) {
  MagnitudeBodyF64(src, dst, n);
  return 0;
}

#define LEVEL 3
#include "vector/CommonMembers.inc"

}  // namespace vexaperf
