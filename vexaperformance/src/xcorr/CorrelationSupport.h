// Small routines the cross-correlation binds, one member per processor level (level 0 has no
// suffix): the work-size query of a real-FFT record, typed aligned buffers, the conjugate
// multiply of two Pack spectra and in-place reversal. The zero fills are the vector library's
// (vector/VectorOps.h) and the aligned wrappers are the real-FFT set-up's
// (fftrecord/RealFFTRecord.h).
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// *out = the record's work bytes + 64 (room to align a caller's buffer), or 0 when its transforms
// need no scratch. -8 null record or out, -17 a record of the other precision or a released one.
int32_t RealFFTWorkSizeF32(const RealFFTSpecF32* spec, int32_t* out);
int32_t RealFFTWorkSizeF64(const RealFFTSpecF64* spec, int32_t* out);

// n elements from AlignedMalloc_L0, null for n <= 0 or when the byte count does not fit in a
// signed 32-bit count. Released with AlignedFree_L0.
float* AllocF32(int32_t n);
double* AllocF64(int32_t n);

// b := a * conj(b), bin by bin, both spectra in the Pack layout of n reals. -8 null, -6 n < 1.
int32_t ConjMultiplyPackF32(const float* a, float* b, int32_t n);
int32_t ConjMultiplyPackF64(const double* a, double* b, int32_t n);

// Reverses n elements in place, moving raw words (every bit pattern survives). -8 null, -6 n < 1.
int32_t ReverseF32(float* p, int32_t n);
int32_t ReverseF64(double* p, int32_t n);

}  // namespace vexaperf
