// Level-5 (AVX) vector operations.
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
#include "vector/AvxBodies.inc"
#include "vector/ElementCount.inc"
#include "vector/FlipBody.inc"
#include "vector/MagnitudeBody.inc"
// clang-format on

inline void Move32u(uint8_t* d, const uint8_t* s) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}

void CopyPieces_L5(const uint8_t* s, uint8_t* d, int64_t n) {  // n below 256
  if (n & 128) {
    for (int k = 0; k < 128; k += 32) Move32u(d + k, s + k);
    d += 128;
    s += 128;
  }
  if (n & 64) {
    Move32u(d, s);
    Move32u(d + 32, s + 32);
    d += 64;
    s += 64;
  }
  if (n & 32) {
    Move32u(d, s);
    d += 32;
    s += 32;
  }
  if (n & 16) {
    Move16u(d, s);
    d += 16;
    s += 16;
  }
  if (n & 8) {
    Move8(d, s);
    d += 8;
    s += 8;
  }
  if (n & 4) {
    Move4(d, s);
    d += 4;
    s += 4;
  }
  if (n & 2) {
    Move2(d, s);
    d += 2;
    s += 2;
  }
  if (n & 1) *d = *s;
}
}  // namespace

void CopyBody_L5(const void* srcv, void* dstv, int count) {
  const auto* s = static_cast<const uint8_t*>(srcv);
  auto* d = static_cast<uint8_t*>(dstv);
  int64_t n = count;
  if (n < 256) {
    CopyPieces_L5(s, d, n);
    _mm256_zeroupper();
    return;
  }
  if (const uintptr_t mis = reinterpret_cast<uintptr_t>(d) & 31) {
    Move32u(d, s);
    s += 32 - mis;
    d += 32 - mis;
    n -= int64_t(32 - mis);
  }
  if (n < 0x4000) {
    if (reinterpret_cast<uintptr_t>(s) & 15) {
      for (; n >= 64; n -= 64, s += 64, d += 64)
        for (int k = 0; k < 64; k += 16) Move16u(d + k, s + k);
      CopyPieces_L5(s, d, n);
    } else {
      for (; n >= 256; n -= 256, s += 256, d += 256)
        for (int k = 0; k < 256; k += 32)
          _mm256_store_si256(reinterpret_cast<__m256i*>(d + k),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k)));
      CopyPieces_L5(s, d, n);
    }
  } else {
    if (n % 64) {
      Move32u(d + n - 64, s + n - 64);
      Move32u(d + n - 32, s + n - 32);
      n -= n % 64;
    }
    for (int64_t i = n - 64; i >= 0; i -= 64) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(d + i),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
      _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 32),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32)));
    }
  }
  _mm256_zeroupper();
}

void CopyBodyLarge_L5(const void* src, void* dst, int n) {
  CopyLargeBody(static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), n);
}

int CopyBytes_L5(const void* src, void* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  if (n < 0x8000)
    CopyBody_L5(src, dst, n);
  else
    CopyBodyLarge_L5(src, dst, n);
  return kStatusOk;
}

void ZeroBytes_L5(void* dst, int n) {
  ZeroBody32(dst, n);
  _mm256_zeroupper();
}

void ZeroBytesLarge_L5(void* dst, int n) {
  if (n <= 0x200000) {
    ZeroBytes_L5(dst, n);
    return;
  }
  ZeroLargeBody<false>(dst, n);
  _mm256_zeroupper();
}

int MultiplyInPlaceF32_L5(const float* src, float* sd, int n) {
  if (!src || !sd) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  int i = 0;
  const uintptr_t addr = reinterpret_cast<uintptr_t>(sd);
  int head = int(((32 - (addr & 31)) & 31) / 4);
  if (n < 16 || (addr & 3) || n < head + 16) head = n;
  for (; i < head; ++i) sd[i] = src[i] * sd[i];
  if (i < n) {
    const int end = n - ((n - head) % 16);
    for (; i < end; i += 16) {
      for (int k = 0; k < 16; k += 8) {
        const __m256 a = _mm256_loadu2_m128(src + i + k + 4, src + i + k);
        _mm256_store_ps(sd + i + k, _mm256_mul_ps(a, _mm256_load_ps(sd + i + k)));
      }
    }
    for (; i < n; ++i) sd[i] = src[i] * sd[i];
  }
  _mm256_zeroupper();
  return kStatusOk;
}

int MultiplyInPlaceF64_L5(const double* src, double* sd, int n) {
  if (!src || !sd) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  int i = 0;
  const uintptr_t addr = reinterpret_cast<uintptr_t>(sd);
  int head = int(((32 - (addr & 31)) & 31) / 8);
  if (n < 16 || (addr & 7) || n < head + 16) head = n;
  for (; i < head; ++i) sd[i] = src[i] * sd[i];
  if (i < n) {
    const int end = n - ((n - head) % 16);
    for (; i < end; i += 16)
      for (int k = 0; k < 16; k += 4)
        _mm256_store_pd(sd + i + k,
                        _mm256_mul_pd(_mm256_loadu_pd(src + i + k), _mm256_load_pd(sd + i + k)));
    for (; i < n; ++i) sd[i] = src[i] * sd[i];
  }
  _mm256_zeroupper();
  return kStatusOk;
}

int ComplexMagnitudeBodyF32_L5(const float* src, float* dst, int n) {
  MagnitudeBodyF32(src, dst, n);
  _mm256_zeroupper();
  return 0;
}

int ComplexMagnitudeF64_L5(const double* src, double* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  for (int64_t i = 0; i < n; ++i) {
    const double re = src[2 * i], im = src[2 * i + 1];
    const double rr = re * re;
    const double ii = im * im;
    dst[i] = __builtin_sqrt(rr + ii);
  }
  return kStatusOk;
}

#define LEVEL 5
#define VEXA_OWN_COPY_BYTES
#define VEXA_OWN_MULTIPLY
#define VEXA_OWN_MAGNITUDE_F64
#define VEXA_ZERO_ROUTE ZeroBytesLarge_L5
#include "vector/CommonMembers.inc"

}  // namespace vexaperf
