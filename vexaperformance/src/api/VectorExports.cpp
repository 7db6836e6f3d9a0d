// The exported vector functions: each forwards to its dispatched operation and drops the status,
// except PointwiseInterpolate, which does its work here.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "VexaPerformance/VexaPerformance.h"
#include "dispatch/Operations.h"

namespace VexaPerformance {

using vexaperf::ImageSize;

namespace {

template <typename T>
struct MaxOperation;
template <>
struct MaxOperation<unsigned char> {
  static constexpr auto op = vexaperf::MaxU8Op;
};
template <>
struct MaxOperation<short> {
  static constexpr auto op = vexaperf::MaxS16Op;
};
template <>
struct MaxOperation<unsigned short> {
  static constexpr auto op = vexaperf::MaxU16Op;
};
template <>
struct MaxOperation<float> {
  static constexpr auto op = vexaperf::MaxF32Op;
};

int32_t Low32(size_t n) { return int32_t(uint32_t(n)); }

}  // namespace

template <typename T>
T Max(const T* p, size_t n) {
  // Only a successful operation writes the result: a failed one (null pointer, or a count
  // whose low 32 bits are not a positive int32) returns zero rather than stack garbage.
  T result = T(0);
  MaxOperation<T>::op(p, Low32(n), ImageSize{Low32(n), 1}, &result);
  return result;
}

template <typename T>
void PointwiseMax(const T* a, const T* b, T* dst, size_t n) {
  if constexpr (sizeof(T) == 1)
    vexaperf::PointwiseMaxU8Op(a, b, dst, uint32_t(n));
  else if constexpr (sizeof(T) == 2)
    vexaperf::PointwiseMaxU16Op(a, b, dst, uint32_t(n));
  else if constexpr (sizeof(T) == 4)
    vexaperf::PointwiseMaxF32Op(a, b, dst, uint32_t(n));
  else
    vexaperf::PointwiseMaxF64Op(a, b, dst, uint32_t(n));
}

template <typename T>
T DotProduct(const T* a, const T* b, size_t n) {
  T result = T(0);  // as for Max: zero when the operation refuses its arguments
  if constexpr (sizeof(T) == 4)
    vexaperf::DotProductF32Op(a, b, Low32(n), &result);
  else
    vexaperf::DotProductF64Op(a, b, Low32(n), &result);
  return result;
}

template <typename T>
void PointwiseInterpolate(const T* a, const T* b, T* dst, double t, size_t n) {
  static_assert(sizeof(T) == 2);
  if (t <= 0.0) {
    std::memmove(dst, a, n * sizeof(T));
    return;
  }
  if (t >= 1.0) {
    std::memmove(dst, b, n * sizeof(T));
    return;
  }
  // A NaN t falls through to here; the hardware truncation turns it into the integer
  // indefinite value, whose low 16 bits are 0.
  const uint16_t wA = uint16_t(_mm_cvttsd_si32(_mm_set_sd((1.0 - t) * 65535.0)));
  const uint16_t wB = uint16_t(_mm_cvttsd_si32(_mm_set_sd(t * 65535.0)));
  const __m128i va = _mm_set1_epi16(short(wA)), vb = _mm_set1_epi16(short(wB));
  const size_t blocks = n - n % 8;
  size_t i = 0;
  // Unaligned loads and stores: the same results as aligned ones, for arrays at any address.
  for (; i < blocks; i += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i r = _mm_adds_epu16(_mm_mulhi_epu16(x, va), _mm_mulhi_epu16(y, vb));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
  }
  for (; i < n; ++i) {
    T x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    const double v = double(x) * (1.0 - t) + double(y) * t;
    const T r = T(uint64_t(_mm_cvttsd_si64(_mm_set_sd(v))));
    std::memcpy(dst + i, &r, sizeof r);
  }
}

template unsigned char Max<unsigned char>(const unsigned char*, size_t);
template short Max<short>(const short*, size_t);
template unsigned short Max<unsigned short>(const unsigned short*, size_t);
template float Max<float>(const float*, size_t);
template void PointwiseMax<unsigned char>(const unsigned char*, const unsigned char*,
                                          unsigned char*, size_t);
template void PointwiseMax<unsigned short>(const unsigned short*, const unsigned short*,
                                           unsigned short*, size_t);
template void PointwiseMax<float>(const float*, const float*, float*, size_t);
template void PointwiseMax<double>(const double*, const double*, double*, size_t);
template float DotProduct<float>(const float*, const float*, size_t);
template double DotProduct<double>(const double*, const double*, size_t);
template void PointwiseInterpolate<unsigned short>(const unsigned short*, const unsigned short*,
                                                   unsigned short*, double, size_t);

}  // namespace VexaPerformance
