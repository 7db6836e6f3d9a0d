// The exported cross-correlation: the level's entry with a first lag of 0, each count as its low
// 32 bits, the status dropped.
#include <cstdint>

#include "VexaPerformance/VexaPerformance.h"
#include "dispatch/Operations.h"

namespace VexaPerformance {

template <typename T>
void CrossCorrelation(const T* a, size_t na, const T* b, size_t nb, T* dst, size_t ndst) {
  const auto low32 = [](size_t n) { return int32_t(uint32_t(n)); };
  if constexpr (sizeof(T) == 4)
    vexaperf::CrossCorrelationF32(a, low32(na), b, low32(nb), dst, low32(ndst), 0);
  else
    vexaperf::CrossCorrelationF64(a, low32(na), b, low32(nb), dst, low32(ndst), 0);
}

template void CrossCorrelation<float>(const float*, size_t, const float*, size_t, float*, size_t);
template void CrossCorrelation<double>(const double*, size_t, const double*, size_t, double*,
                                       size_t);

}  // namespace VexaPerformance
