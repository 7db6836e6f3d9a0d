// Kernels of the single-precision real FFT between the codelets and the large orders: scaling,
// real-spectrum recombination, bit reversal and the radix-4 passes; level 0 and levels 1 to 3.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// ---- Level 0 ---------------------------------------------------------------------------------
int MultiplyConstInPlaceF32(float factor, float* data, int count);
void RealFFTRecombineF32(float* data, int n, const float* table);
void RealFFTRecombineInvF32(const float* src, float* dst, int count, int direction,
                            const float* table);
void BitReverseCopyF32(const float* src, float* dst, int n, const int32_t* table);
// The inverse recombination with its output in bit-reversed order.
void RealFFTRecombineInvReversedF32(const float* src, float* dst, int count, const float* table,
                                    const int32_t* bitReversal);
// From 8192 to 131072 points (the split routes' rows of 256 and 512 points follow) the inverse
// recombination into bit-reversed order runs the rows' inverse 4-point pass on each run of four
// points as well: RealFFTRecombineInvReversedF32 and then that pass. The rows then take
// ComplexFFTInverseAfterPoints4F32: ComplexFFTInverseF32 without its 4-point pass (n >= 8); with
// firstOnly, only the pass that follows it (radix 2 of 8-point blocks at odd orders, radix 4 of
// 16-point blocks at even ones).
// split: each run of four left as a quad, its four real parts and then its four imaginary parts;
// ComplexFFTInverseSplitRunsF32 is then the next pass of 16-point blocks (rows of n >= 16 points
// of even order), its outputs left the same way.
bool InverseRecombineRunsPoints4F32(int count);
void RealFFTRecombineInvPoints4F32(const float* src, float* dst, int count, const float* table,
                                   const int32_t* bitReversal, bool split = false);
void ComplexFFTInverseSplitRunsF32(float* data, int n, const float* twiddles);
void ComplexFFTInverseAfterPoints4F32(float* data, int n, const float* twiddles,
                                      bool firstOnly = false);
void ComplexFFTButterfliesF32(float* data, int n, const float* twiddles);
// The bit-reversed copy of src into dst (src may be dst) and the butterflies.
void ComplexFFTButterfliesReversingF32(const float* src, float* dst, int n, const float* twiddles,
                                       const int32_t* bitReversal);
// The butterflies of the 1024-point block at `offset` of the bit-reversed copy of src (total
// points), written to block.
void ComplexFFTBlockReversingF32(const float* src, float* block, int offset, int total,
                                 const float* twiddles);
// The block route of 2048 points, unscaled: both 1024-point blocks (from src's bit-reversed copy,
// or from data already in that order when src is null) and their radix-2 join (joinTable: the
// quarter-wave twiddles of 2048 points); the last pass of the blocks and the join in one sweep.
// recordTable: twiddles is the block table of the level-0 record of 2048 points (built from its
// sine table of order 12), whose split copy the radix-4 passes then read.
void ComplexFFTTwoBlocksJoinedF32(const float* src, float* data, const float* twiddles,
                                  const float* joinTable, bool recordTable = false);
// The inverse of the block route of 2048 points in bit-reversed order, unscaled, in place: both
// blocks' passes and their radix-2 join, the last pass and the join in one sweep.
void ComplexFFTTwoBlocksJoinedInvF32(float* data, const float* twiddles, const float* joinTable,
                                     bool recordTable = false);
// The block routes of 4096 points, unscaled, forward (src as above) and inverse: the four
// blocks and both radix-2 joins (joinTable: the quarter-wave twiddles of 4096 points), the
// blocks' last pass and both joins in one sweep.
void ComplexFFTFourBlocksJoinedF32(const float* src, float* data, const float* twiddles,
                                   const float* joinTable);
void ComplexFFTFourBlocksJoinedInvF32(float* data, const float* twiddles, const float* joinTable);
void ComplexFFTInverseF32(float* data, int n, const float* twiddles);
// ComplexFFTInverseF32's results by the route of the kernel orders (the same bits).
void ComplexFFTInverseSplitF32(float* data, int n, const float* twiddles);
// The first passes alone of n >= 16 points in bit-reversed order, in place: the 4-point pass and
// the radix-2 pass of 8-point blocks (odd orders) or the 16-point radix-4 pass (even orders); the
// radix-4 passes from 32 or 64 points on are the caller's.
void ComplexFFTFirstPassesF32(float* data, int n, const float* twiddles, bool inverse);
// The inverse of count complex points (128 to 4096, src != dst; false and nothing done
// otherwise) from the recombination's input src, unscaled: the recombination into bit-reversed
// order with the first passes of its blocks in one walk (256 points: the recombination in natural
// order, then all passes from its bit-reversed places), then the rest of the passes as
// ComplexFFTInverseSplitF32 (up to 1024 points), ComplexFFTTwoBlocksJoinedInvF32 on the
// 2048-point record's table or ComplexFFTFourBlocksSplitInvF32 on the 4096-point record's tables
// (joinTable the record's quarter-wave twiddles) run them. The same bits as
// RealFFTRecombineInvReversedF32 and then those.
bool RealFFTInverseFusedF32(const float* src, float* dst, int count, const float* table,
                            const float* twiddles, const float* joinTable);
// The forward first passes of the 1024-point blocks of the bit-reversed copy of src (n points, a
// multiple of 1024; src != dst) into dst, four blocks on lanes, stored as split quads
// (twiddles: the blocks' table).
void ComplexFFTFirstPassesLanesF32(const float* src, float* dst, int n, const float* twiddles);

// ---- Scaling and recombination of levels 1 to 3 ------------------------------------------------
// The level's own table layouts (split lanes at levels 1 and 3, swapped pairs at level 2). The
// multiplication bodies of levels 1 to 4 give the same results; ZeroF32_L2 returns -8 for null
// data, -6 for a count below 1, else clears the count floats.
void MultiplyConstBodyF32_L1(float factor, float* data, int count);
void MultiplyConstBodyF32_L2(float factor, float* data, int count);
void MultiplyConstBodyF32_L3(float factor, float* data, int count);
void MultiplyConstBodyF32_L4(float factor, float* data, int count);
int ZeroF32_L2(float* data, int count);
int MultiplyConstInPlaceF32_L1(float factor, float* data, int count);
int MultiplyConstInPlaceF32_L2(float factor, float* data, int count);
int MultiplyConstInPlaceF32_L3(float factor, float* data, int count);
void RealFFTRecombineF32_L1(float* data, int n, const float* table);
void RealFFTRecombineF32_L2(float* data, int n, const float* table);
void RealFFTRecombineF32_L3(float* data, int n, const float* table);
void RealFFTRecombineInvF32_L1(const float* src, float* dst, int count, int direction,
                               const float* table);
void RealFFTRecombineInvF32_L2(const float* src, float* dst, int count, int direction,
                               const float* table);

}  // namespace vexaperf
