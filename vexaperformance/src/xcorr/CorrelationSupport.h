// Small routines the cross-correlation binds, one member per processor level (suffix _L1 .. _L6,
// none at level 0; level 2 runs level 3's): the work-size query of a real-FFT record, typed
// aligned buffers, the conjugate multiply of two Pack spectra and in-place reversal. The zero
// fills are the vector library's (vector/VectorOps.h) and the aligned wrappers are the real-FFT
// set-up's (fftrecord/RealFFTRecord.h).
//
//   RealFFTWorkSizeF32/F64(spec, out)  *out = the record's work bytes + 64 (room to align a
//       caller's buffer), or 0 when its transforms need no scratch. -8 null record or out, -17 a
//       record of the other precision, of another level or a released one.
//   AllocF32/F64(n)  n elements from the level's AlignedMalloc, null for n <= 0 or when the byte
//       count does not fit in a signed 32-bit count. Released with the level's AlignedFree.
//   ConjMultiplyPackF32/F64(a, b, n)  b := a * conj(b), bin by bin, both spectra in the Pack
//       layout of n reals. -8 null, -6 n < 1. Level 6 fuses one product of each part.
//   ReverseF32/F64(p, n)  reverses n elements in place, moving raw words (every bit pattern
//       survives). -8 null, -6 n < 1.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

#define VEXA_CORRELATION_SUPPORT(S)                                        \
  int32_t RealFFTWorkSizeF32##S(const RealFFTSpecF32* spec, int32_t* out); \
  int32_t RealFFTWorkSizeF64##S(const RealFFTSpecF64* spec, int32_t* out); \
  float* AllocF32##S(int32_t n);                                           \
  double* AllocF64##S(int32_t n);                                          \
  int32_t ConjMultiplyPackF32##S(const float* a, float* b, int32_t n);     \
  int32_t ConjMultiplyPackF64##S(const double* a, double* b, int32_t n);   \
  int32_t ReverseF32##S(float* p, int32_t n);                              \
  int32_t ReverseF64##S(double* p, int32_t n);
VEXA_CORRELATION_SUPPORT()
VEXA_CORRELATION_SUPPORT(_L1)
VEXA_CORRELATION_SUPPORT(_L3)
VEXA_CORRELATION_SUPPORT(_L4)
VEXA_CORRELATION_SUPPORT(_L5)
VEXA_CORRELATION_SUPPORT(_L6)
#undef VEXA_CORRELATION_SUPPORT

}  // namespace vexaperf
