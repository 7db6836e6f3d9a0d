// The large-order complex transforms of levels 4 to 6 (and the level-3 inverse) with the
// butterfly routines that transform their leaves.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// Unscaled complex DFT of n points already in bit-reversed order, in place: the level's
// middle-order transform without its permutation, reading the same twiddle table (the level's
// mixed-radix table of order log2 n). Format 1 leaves interleaved pairs, any other the level's
// split layout (blocks of four at level 4, eight at levels 5 and 6). Level 4: n = 64 .. 131072;
// levels 5 and 6: n >= 4096. work (8n bytes, aligned to 16 at level 4, 32 above) is used only
// when data is not so aligned.
#define VEXA_BUTTERFLIES_F32(S)                                                                   \
  void ComplexFFTFwdButterfliesF32##S(float* data, int64_t n, const float* twiddles, float* work, \
                                      int format);                                                \
  void ComplexFFTInvButterfliesF32##S(float* data, int64_t n, const float* twiddles, float* work, \
                                      int format);
VEXA_BUTTERFLIES_F32(_L4)
VEXA_BUTTERFLIES_F32(_L5)
VEXA_BUTTERFLIES_F32(_L6)
#undef VEXA_BUTTERFLIES_F32

// 2^m points by the level's record of that order (level 4: m = 18 .. 28; levels 5 and 6:
// 19 .. 28; the level-3 inverse 16 .. 28): dst in natural order, interleaved, scaled once when the
// record asks; src may equal dst and is not written otherwise. The step and nested routines take
// 2^m points in bit-reversed order and leave them in the split layout; depth >= 1 picks the
// record's combination table. work: the record's workBytes, 64-byte aligned.
#define VEXA_LARGE_FORWARD_F32(S)                                                                  \
  void ComplexFFTLargeForwardF32##S(const RealFFTSpecF32* spec, const float* src, float* dst,      \
                                    int m, float* work);                                           \
  void ComplexFFTLargeForwardStepF32##S(const RealFFTSpecF32* spec, float* data, int m, int depth, \
                                        float* work);
#define VEXA_LARGE_INVERSE_F32(S)                                                             \
  void ComplexFFTLargeInverseF32##S(const RealFFTSpecF32* spec, const float* src, float* dst, \
                                    int m, float* work);                                      \
  void ComplexFFTLargeInverseNestedF32##S(const RealFFTSpecF32* spec, float* data, int m,     \
                                          int depth, float* work);
VEXA_LARGE_FORWARD_F32(_L4)
VEXA_LARGE_FORWARD_F32(_L5)
VEXA_LARGE_FORWARD_F32(_L6)
VEXA_LARGE_INVERSE_F32(_L3)
VEXA_LARGE_INVERSE_F32(_L4)
VEXA_LARGE_INVERSE_F32(_L5)
VEXA_LARGE_INVERSE_F32(_L6)
#undef VEXA_LARGE_FORWARD_F32
#undef VEXA_LARGE_INVERSE_F32

}  // namespace vexaperf
