// The vector functions exported by libVexaPerformance.so. Counts are used modulo 2^32; the
// functions report no status: on a null pointer or a count whose low 32 bits are not a valid
// length they do nothing (Max and DotProduct then return zero).
#pragma once

#include <cstddef>

#include "VexaPerformance/Export.h"
#include "VexaPerformance/FFTComputer.h"
#include "VexaPerformance/FloatUtils.h"

namespace VexaPerformance {

// The largest of p[0] .. p[n-1]. For float, NaN exactly when p[0] is NaN, else the largest
// number. Instantiated for unsigned char, short, unsigned short and float.
template <typename T>
VEXAPERFORMANCE_API T Max(const T* p, size_t n);

// dst[i] = the larger of a[i] and b[i]; for float and double (a[i] > b[i]) ? a[i] : b[i], so a
// NaN in either gives b[i]. dst may be a or b. Instantiated for unsigned char, unsigned short,
// float and double.
template <typename T>
VEXAPERFORMANCE_API void PointwiseMax(const T* a, const T* b, T* dst, size_t n);

// The sum of a[i] * b[i] in T. Instantiated for float and double.
template <typename T>
VEXAPERFORMANCE_API T DotProduct(const T* a, const T* b, size_t n);

// dst[i] = a[i] weighted by (1 - t) plus b[i] weighted by t: a copy of a for t <= 0, of b for
// t >= 1; whole blocks of eight in 16-bit fixed point, the rest in double. Instantiated for
// unsigned short.
template <typename T>
VEXAPERFORMANCE_API void PointwiseInterpolate(const T* a, const T* b, T* dst, double t, size_t n);

// dst[k] = the sum of a[i] * b[i + k] over the i where both exist, for k < ndst; 0 for k >= nb.
// Sums are formed in T. Long windows go through the real FFT: a window it cannot compute (no
// memory for its buffers) reads NaN. dst must overlap neither a nor b: the sums are built in
// dst, and an overlapping window gives wrong values. A call with a null pointer, a count of 0
// or a count above 2^31 - 1 leaves dst unchanged. Instantiated for float and double.
template <typename T>
VEXAPERFORMANCE_API void CrossCorrelation(const T* a, size_t na, const T* b, size_t nb, T* dst,
                                          size_t ndst);

extern template unsigned char Max<unsigned char>(const unsigned char*, size_t);
extern template short Max<short>(const short*, size_t);
extern template unsigned short Max<unsigned short>(const unsigned short*, size_t);
extern template float Max<float>(const float*, size_t);
extern template void PointwiseMax<unsigned char>(const unsigned char*, const unsigned char*,
                                                 unsigned char*, size_t);
extern template void PointwiseMax<unsigned short>(const unsigned short*, const unsigned short*,
                                                  unsigned short*, size_t);
extern template void PointwiseMax<float>(const float*, const float*, float*, size_t);
extern template void PointwiseMax<double>(const double*, const double*, double*, size_t);
extern template float DotProduct<float>(const float*, const float*, size_t);
extern template double DotProduct<double>(const double*, const double*, size_t);
extern template void CrossCorrelation<float>(const float*, size_t, const float*, size_t, float*,
                                             size_t);
extern template void CrossCorrelation<double>(const double*, size_t, const double*, size_t, double*,
                                              size_t);
extern template void PointwiseInterpolate<unsigned short>(const unsigned short*,
                                                          const unsigned short*, unsigned short*,
                                                          double, size_t);

}  // namespace VexaPerformance
