// The exported cross-correlation: the level's entry with a first lag of 0, the status dropped.
// A count that is no positive signed 32-bit value is refused before it is narrowed, leaving dst
// unchanged as for any other bad length: cut to 32 bits it would be refused silently (from
// 2^31) or correlate other lengths (from 2^32).
#include <cstdint>

#include "VexaPerformance/VexaPerformance.h"
#include "dispatch/Operations.h"

namespace VexaPerformance {

template <typename T>
void CrossCorrelation(const T* a, size_t na, const T* b, size_t nb, T* dst, size_t ndst) {
  constexpr size_t kMax = size_t(INT32_MAX);
  if (na > kMax || nb > kMax || ndst > kMax) return;
  if constexpr (sizeof(T) == 4)
    vexaperf::CrossCorrelationF32(a, int32_t(na), b, int32_t(nb), dst, int32_t(ndst), 0);
  else
    vexaperf::CrossCorrelationF64(a, int32_t(na), b, int32_t(nb), dst, int32_t(ndst), 0);
}

template void CrossCorrelation<float>(const float*, size_t, const float*, size_t, float*, size_t);
template void CrossCorrelation<double>(const double*, size_t, const double*, size_t, double*,
                                       size_t);

}  // namespace VexaPerformance
