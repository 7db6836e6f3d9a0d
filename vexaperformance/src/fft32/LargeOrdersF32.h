// Complex transforms behind the real transforms of the large orders. Level 0: 2^11 to 2^27
// points, 1024-point blocks joined by radix-2 passes, or a row/column split.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

void ComplexFFTLargeF32(const RealFFTSpecF32* spec, const float* src, float* dst, int index,
                        float* work);
void ComplexFFTSplitF32(const RealFFTSpecF32* spec, float* data, int index, int depth, float* work);
void ComplexFFTCombineF32(float* data, int a, int b, const float* table);
void ComplexFFTLargeInverseF32(const RealFFTSpecF32* spec, const float* src, float* dst, int index,
                               float* work);
// The same, data already in bit-reversed order; points4: with the inverse 4-point pass done on
// each run of four (RealFFTRecombineInvPoints4F32), for rows of up to 1024 points, the runs held
// as quads when ComplexFFTInverseRowsSplitF32 (rows of 256 points, at most 128 of them).
bool ComplexFFTInverseRowsSplitF32(int index);
void ComplexFFTLargeInverseReversedF32(const RealFFTSpecF32* spec, float* data, int index,
                                       float* work, bool points4 = false);
void ComplexFFTLargeInverseStepF32(const RealFFTSpecF32* spec, float* data, int index, int depth,
                                   float* work, bool points4 = false);
void ComplexFFTInvRadix2PassesF32(float* data, int total, int block, const float* table);
// A 256-point row of the split route, bit-reversed in (twiddles: the radix-4 table of 256
// points): the values of ComplexFFTButterfliesF32 (ComplexFFTInverseF32 when inverse), left in
// quads of four points, the quad's real parts and then its imaginary parts.
void ComplexFFTRowSplitF32(float* row, const float* twiddles, bool inverse);
// The block routes of 4096 points as ComplexFFTFourBlocksJoinedF32 and
// ComplexFFTFourBlocksJoinedInvF32 (the same bits), their passes from 16 points on in split lanes.
// recordTables: twiddles and joinTable are the tables of the level-0 record of 4096 complex
// points (built from its sine table of order 13), whose split copies the last pass and the joins
// then read (PrepareFourBlockTablesF32 makes them; the record's setup calls it).
void ComplexFFTFourBlocksSplitF32(const float* src, float* data, const float* twiddles,
                                  const float* joinTable, bool recordTables = false);
// firstDone: the blocks' first passes have been run, their outputs stored as split quads
// (RealFFTInverseFusedF32).
void ComplexFFTFourBlocksSplitInvF32(float* data, const float* twiddles, const float* joinTable,
                                     bool firstDone = false, bool recordTables = false);
void PrepareFourBlockTablesF32();

// Levels 1 to 3: 2^17 .. 2^28 points (level 2 from 2^18, level 3 from 2^16) by the level's record
// of that order. The entries leave dst in natural order, interleaved, scaled once when the record
// asks; src may equal dst. The split and step routines take a row in bit-reversed order and leave
// it in the blocked split layout (the step interleaves at depth 0). Work: the record's workBytes,
// 64-byte aligned. Levels 1 and 2 have the inverse too.
#define VEXA_LARGE_ORDERS_F32(S)                                                                  \
  void ComplexFFTLargeF32##S(const RealFFTSpecF32* spec, const float* src, float* dst, int index, \
                             float* work);                                                        \
  void ComplexFFTSplitF32##S(const RealFFTSpecF32* spec, float* data, int index, int depth,       \
                             float* work);
VEXA_LARGE_ORDERS_F32(_L1)
VEXA_LARGE_ORDERS_F32(_L2)
VEXA_LARGE_ORDERS_F32(_L3)
#undef VEXA_LARGE_ORDERS_F32
#define VEXA_LARGE_INVERSE_F32(S)                                                             \
  void ComplexFFTLargeInverseF32##S(const RealFFTSpecF32* spec, const float* src, float* dst, \
                                    int index, float* work);                                  \
  void ComplexFFTLargeInverseStepF32##S(const RealFFTSpecF32* spec, float* data, int index,   \
                                        int depth, float* work);
VEXA_LARGE_INVERSE_F32(_L1)
VEXA_LARGE_INVERSE_F32(_L2)
#undef VEXA_LARGE_INVERSE_F32

}  // namespace vexaperf
