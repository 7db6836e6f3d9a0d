// Level-0 support routines of the cross-correlation.
#include "xcorr/CorrelationSupport.h"

#include <cstring>

#include "levels/Status.h"

namespace vexaperf {

namespace {

template <typename Spec>
int32_t WorkSize(const Spec* spec, int32_t* out) {
  if (!out || !spec) return kStatusNullPointer;
  if (!IsRecordOfLevel(spec, 0)) return kStatusBadSpec;  // another precision, level or freed
  *out = spec->workBytes > 0 ? spec->workBytes + 64 : 0;
  return kStatusOk;
}

template <typename T>
T* AllocTyped(int32_t n) {
  // A wrapped 32-bit byte count could come out small and positive: refuse every count whose
  // bytes do not fit instead.
  if (n <= 0 || n > INT32_MAX / int32_t(sizeof(T))) return nullptr;
  return static_cast<T*>(AlignedMalloc_L0(n * int32_t(sizeof(T))));
}

template <typename T>
inline void ConjMultiplyPair(const T* a, T* b, int32_t t) {
  const T ar = a[2 * t + 1], ai = a[2 * t + 2];
  const T br = b[2 * t + 1], bi = b[2 * t + 2];
  const T rr = ar * br;
  const T ii = ai * bi;
  const T ir = br * ai;
  const T ri = ar * bi;
  b[2 * t + 1] = rr + ii;
  b[2 * t + 2] = ir - ri;
}

template <typename T>
int32_t ConjMultiply(const T* a, T* b, int32_t n) {
  if (!a || !b) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  b[0] = a[0] * b[0];
  if ((n & 1) == 0) b[n - 1] = b[n - 1] * a[n - 1];
  const int32_t pairs = (n - 1) / 2;  // (n - 2) / 2 for even n
  for (int32_t t = 0; t < pairs; ++t) ConjMultiplyPair(a, b, t);
  return kStatusOk;
}

// Two pairs a step, then the last pair when the pair count is odd. Elements travel as raw words
// (memcpy), so NaN payloads and signalling NaNs arrive unchanged.
template <typename Word, typename T>
void ReverseWords(T* p, int32_t n) {
  static_assert(sizeof(Word) == sizeof(T));
  char* front = reinterpret_cast<char*>(p);
  char* back = reinterpret_cast<char*>(p + (n - 1));
  constexpr size_t w = sizeof(Word);
  int32_t pairs = n / 2;
  for (; pairs >= 2; pairs -= 2, front += 2 * w, back -= 2 * w) {
    Word f0, f1, b0, b1;
    std::memcpy(&f0, front, w);
    std::memcpy(&f1, front + w, w);
    std::memcpy(&b0, back, w);
    std::memcpy(&b1, back - w, w);
    std::memcpy(front, &b0, w);
    std::memcpy(front + w, &b1, w);
    std::memcpy(back, &f0, w);
    std::memcpy(back - w, &f1, w);
  }
  if (pairs == 1) {
    Word f0, b0;
    std::memcpy(&f0, front, w);
    std::memcpy(&b0, back, w);
    std::memcpy(front, &b0, w);
    std::memcpy(back, &f0, w);
  }
}

}  // namespace

int32_t RealFFTWorkSizeF32(const RealFFTSpecF32* spec, int32_t* out) { return WorkSize(spec, out); }
int32_t RealFFTWorkSizeF64(const RealFFTSpecF64* spec, int32_t* out) { return WorkSize(spec, out); }

float* AllocF32(int32_t n) { return AllocTyped<float>(n); }
double* AllocF64(int32_t n) { return AllocTyped<double>(n); }

int32_t ConjMultiplyPackF32(const float* a, float* b, int32_t n) { return ConjMultiply(a, b, n); }
int32_t ConjMultiplyPackF64(const double* a, double* b, int32_t n) { return ConjMultiply(a, b, n); }

int32_t ReverseF32(float* p, int32_t n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ReverseWords<uint32_t>(p, n);
  return kStatusOk;
}

int32_t ReverseF64(double* p, int32_t n) {
  if (!p) return kStatusNullPointer;
  if (n < 1) return kStatusBadSize;
  ReverseWords<uint64_t>(p, n);
  return kStatusOk;
}

}  // namespace vexaperf
