// Level-0 (SSE2) vector operations: the members that run.
#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "fftrecord/RealFFTRecord.h"
#include "vector/VectorOps.h"

namespace vexaperf {

namespace {
#include "vector/ElementCount.inc"
}  // namespace

// ---- Copy --------------------------------------------------------------------------------------

void CopyBody_L0(const void* srcv, void* dstv, int n) {
  if (n <= 0) return;
  const auto* s = static_cast<const uint8_t*>(srcv);
  auto* d = static_cast<uint8_t*>(dstv);
  if (n < 16) {
    for (int i = 0; i < n; ++i) d[i] = s[i];
    return;
  }
  const int head = int((16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15);
  if (n < head + 16) {
    for (int i = 0; i < n; ++i) d[i] = s[i];
    return;
  }
  for (int i = 0; i < head; ++i) d[i] = s[i];
  const int end = n - ((n - head) % 16);
  if ((reinterpret_cast<uintptr_t>(s + head) & 15) == 0) {
    for (int i = head; i < end; i += 16)
      _mm_store_si128(reinterpret_cast<__m128i*>(d + i),
                      _mm_load_si128(reinterpret_cast<const __m128i*>(s + i)));
  } else {
    for (int i = head; i < end; i += 16)
      _mm_store_si128(reinterpret_cast<__m128i*>(d + i),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
  }
  for (int i = end; i < n; ++i) d[i] = s[i];
}

int CopyF32(const float* src, float* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 4, [&](int64_t off, int bytes) {
    CopyBody_L0(reinterpret_cast<const uint8_t*>(src) + off, reinterpret_cast<uint8_t*>(dst) + off,
                bytes);
  });
  return kStatusOk;
}

int CopyF64(const double* src, double* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 8, [&](int64_t off, int bytes) {
    CopyBody_L0(reinterpret_cast<const uint8_t*>(src) + off, reinterpret_cast<uint8_t*>(dst) + off,
                bytes);
  });
  return kStatusOk;
}

// ---- Zero fill ---------------------------------------------------------------------------------

void ZeroBytes_L0(void* dstv, int n) {
  if (n <= 0) return;
  auto* d = static_cast<uint8_t*>(dstv);
  int i = 0;
  while (i < n && (reinterpret_cast<uintptr_t>(d + i) & 15)) d[i++] = 0;
  const __m128i z = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) _mm_store_si128(reinterpret_cast<__m128i*>(d + i), z);
  for (; i < n; ++i) d[i] = 0;
}

int ClearBytes_L0(void* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ZeroBytes_L0(p, n);
  return kStatusOk;
}

int ZeroF32(float* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 4, [&](int64_t off, int bytes) {
    ZeroBytes_L0(reinterpret_cast<uint8_t*>(p) + off, bytes);
  });
  return kStatusOk;
}

int ZeroF64(double* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ForEachBytePiece(n, 8, [&](int64_t off, int bytes) {
    ZeroBytes_L0(reinterpret_cast<uint8_t*>(p) + off, bytes);
  });
  return kStatusOk;
}

// ---- Flip --------------------------------------------------------------------------------------

int FlipF32(float* p, int n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  float* front = p;
  float* back = p + n;
  int pairs = n / 2;
  for (; pairs >= 2; pairs -= 2) {
    const float a = front[0], b = front[1];
    front[0] = back[-1];
    front[1] = back[-2];
    back[-1] = a;
    back[-2] = b;
    front += 2;
    back -= 2;
  }
  if (pairs == 1) {
    const float a = front[0];
    front[0] = back[-1];
    back[-1] = a;
  }
  return kStatusOk;
}

// ---- Multiply in place -------------------------------------------------------------------------

int MultiplyInPlaceF32(const float* src, float* srcDst, int n) {
  if (!src || !srcDst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  auto singly = [&](int from, int to) {
    for (int i = from; i < to; ++i) srcDst[i] = src[i] * srcDst[i];
  };
  const uintptr_t addr = reinterpret_cast<uintptr_t>(srcDst);
  if (n < 8 || (addr & 3)) {
    singly(0, n);
    return kStatusOk;
  }
  const int head = int(((16 - (addr & 15)) & 15) / 4);
  if (n < head + 8) {
    singly(0, n);
    return kStatusOk;
  }
  singly(0, head);
  const int end = n - ((n - head) % 8);
  if ((reinterpret_cast<uintptr_t>(src + head) & 15) == 0) {
    for (int i = head; i < end; i += 8) {
      _mm_store_ps(srcDst + i, _mm_mul_ps(_mm_load_ps(src + i), _mm_load_ps(srcDst + i)));
      _mm_store_ps(srcDst + i + 4,
                   _mm_mul_ps(_mm_load_ps(src + i + 4), _mm_load_ps(srcDst + i + 4)));
    }
  } else {
    for (int i = head; i < end; i += 8) {
      _mm_store_ps(srcDst + i, _mm_mul_ps(_mm_loadu_ps(src + i), _mm_load_ps(srcDst + i)));
      _mm_store_ps(srcDst + i + 4,
                   _mm_mul_ps(_mm_loadu_ps(src + i + 4), _mm_load_ps(srcDst + i + 4)));
    }
  }
  singly(end, n);
  return kStatusOk;
}

int MultiplyInPlaceF64(const double* src, double* srcDst, int n) {
  if (!src || !srcDst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  auto singly = [&](int from, int to) {
    for (int i = from; i < to; ++i) srcDst[i] = src[i] * srcDst[i];
  };
  const uintptr_t addr = reinterpret_cast<uintptr_t>(srcDst);
  if (n < 8 || (addr & 7)) {
    singly(0, n);
    return kStatusOk;
  }
  const int head = (addr & 15) ? 1 : 0;
  if (n < head + 8) {
    singly(0, n);
    return kStatusOk;
  }
  singly(0, head);
  const int end = n - ((n - head) % 8);
  const bool srcAligned = (reinterpret_cast<uintptr_t>(src + head) & 15) == 0;
  for (int i = head; i < end; i += 8) {
    for (int k = 0; k < 8; k += 2) {
      const __m128d a = srcAligned ? _mm_load_pd(src + i + k)
                                   : _mm_loadh_pd(_mm_load_sd(src + i + k), src + i + k + 1);
      _mm_store_pd(srcDst + i + k, _mm_mul_pd(a, _mm_load_pd(srcDst + i + k)));
    }
  }
  singly(end, n);
  return kStatusOk;
}

// ---- Complex magnitude -------------------------------------------------------------------------

int ComplexMagnitudeF32(const float* src, float* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  for (int64_t i = 0; i < n; ++i) {
    const float re = src[2 * i], im = src[2 * i + 1];
    const float rr = re * re;
    const float ii = im * im;
    dst[i] = sqrtf(rr + ii);
  }
  return kStatusOk;
}

int ComplexMagnitudeF64(const double* src, double* dst, int n) {
  if (!src || !dst) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  for (int64_t i = 0; i < n; ++i) {
    const double re = src[2 * i], im = src[2 * i + 1];
    const double rr = re * re;
    const double ii = im * im;
    dst[i] = sqrt(rr + ii);
  }
  return kStatusOk;
}

}  // namespace vexaperf
