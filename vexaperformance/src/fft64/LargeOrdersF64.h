// Level-0 complex transforms of 2^m points (m >= 11) behind the real transforms of order 12 and
// up. The whole array is bit-reversed once (rows of up to 256 points read their inputs in natural
// order instead when the source is apart from the destination); it is then split into R =
// 2^split(m) rows of M points (a four-step decomposition): rows are transformed where they lie
// (radix-4 butterflies up to 1024 points, otherwise one level deeper or two 1024-point blocks
// joined by a radix-2 pass), then every group of four columns is twiddled and transformed through
// the work buffer.
//
// Record tables read: bitReversal (all n points), twiddles (radix-4 table of the leaf size, or of
// 1024 points where blocks are joined), blockTwiddles (quarter-wave table of the joined row),
// columnTwiddles[d] (radix-4 table of R points at depth d), stageTwiddles[d] (the column twiddles
// of depth d: entry 4·(g·R + i) + k = W_n^(rev(i)·(4g + k))). The work buffer holds 4·R points.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// Forward DFT of 2^m points from src into dst (src may be dst), scaled when the record's
// forward-scaling flag is set. At m = 11 (two joined blocks) there is no bit-reversal pass: the
// blocks' first passes gather their points.
void ComplexFFTLargeForwardF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                               uint8_t* work);
// For the record's own order (m = spec->order - 1) where it has a paired copy of its forward
// recombination table (real orders 13 to 16): ComplexFFTLargeForwardF64, the split of Z[0] into the
// DC and Nyquist terms and RealFFTForwardRecombineF64 on the record's table, the same values (from
// real order 14 on, each sum in the operand order the release build of those steps runs, so NaNs
// keep their signs); false, touching nothing, for other orders or when the copy could not be made.
bool RealFFTForwardLargePairedF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                                  uint8_t* work);
void ComplexFFTLargeStepF64(const RealFFTSpecF64* spec, double* x, int m, int depth, uint8_t* work);
// Radix-2 passes joining n/L natural-order transforms of L points; quarterTable is the
// quarter-wave table of n points.
void ComplexFFTCombinePassesF64(double* x, int n, int L, const double* quarterTable);

// Unnormalised inverse DFT of 2^m points from src into dst (src may be dst), scaled when the
// record's inverse-scaling flag is set.
void RealFFTInverseLargeOrderF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                                 uint8_t* work);
// The inverse recombination of 2^m points from src (RealFFTInverseRecombineF64; dst's first
// two values hold the merged DC and Nyquist terms) and then RealFFTInverseLargeOrderF64 in place
// on dst, the same values; with src apart from dst and the record's paired table (real orders
// 13 to 16) the recombined points go straight to their bit-reversed places, with no reversal
// pass.
void RealFFTInverseLargeFromF64(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                                uint8_t* work);
void RealFFTInverseLargeOrderStepF64(const RealFFTSpecF64* spec, double* data, int m, int depth,
                                     uint8_t* work);
// ComplexFFTLargeForwardF64 (inverse: RealFFTInverseLargeOrderF64) with every size read at run
// time: the routes compiled for the sizes of real orders 13 to 16 left out, the same values.
void ComplexFFTLargeRunTimeSizesF64(const RealFFTSpecF64* spec, const double* src, double* dst,
                                    int m, uint8_t* work, bool inverse);
void ComplexFFTRadix2CombineF64(double* data, int total, int blockLength, const double* table);

}  // namespace vexaperf
