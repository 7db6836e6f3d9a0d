// Level-0 kernels of the double-precision real FFT between the codelets and the large orders:
// bit reversal of complex points, radix-4 butterfly passes in both directions, in-place scaling,
// and the recombinations that turn a half-length complex transform into a real one.
//
// Table formats (built with the record; read-only here):
// - bit-reversal pair table for n = 2^m points: pairs (4k, 4·rev(k)) for k < rev(k) ascending,
//   a 0, the self-reversed 4k descending, a 0 (n/4 + 1 int32 entries; rev over m-2 bits).
// - radix-4 twiddle table for n points: n/4 + 1 triples (w^j, w^2j, w^3j), w = e^(-2πi/n), each
//   complex stored as (cos, -sin).
// - forward recombination, N = 2h reals: below N = 2^18 N/4 pairs (0.5·cos θ, 0.5 - 0.5·sin θ),
//   θ = 2πk/N; from 2^18 on 512 fine e^(-2πif/N) then N/2048 coarse e^(-2πi·512c/N).
// - inverse recombination: below N = 2^18 N/4 pairs (cos θ, -sin θ); above, the same two-level
//   table as the forward one.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"  // BitReverseInPlaceF64, which the record's builder shares

namespace vexaperf {

// Writes the bit-reversed order of src into dst (different arrays); below 8 and from 1024 points
// on it reads no table.
void BitReverseCopyF64(const double* src, double* dst, int n, const int32_t* pairTable);
// n >= 16 points, without the table, tile by tile; src may equal dst.
void BitReverseTilesF64(const double* src, double* dst, int n);

// Bit-reversed input, natural-order output, in place; n = 4..4096 (n = 1, 2 unchanged).
void ComplexFFTButterfliesF64(double* x, int n, const double* twiddles);
void ComplexFFTInvButterfliesF64(double* x, int n, const double* twiddles);
// The same values for n = 32..4096, written as pairs of points (PointSseF64.h: the real parts of
// points j and j + 1, then their imaginary parts, j even).
void ComplexFFTButterfliesPairedF64(double* x, int n, const double* twiddles);
void ComplexFFTInvButterfliesPairedF64(double* x, int n, const double* twiddles);
// The same values, the last pass reading its twiddles from lastSplit: SplitLastPassF64 of
// twiddles (the rows of the large inverse keep such a copy).
void ComplexFFTInvButterfliesPairedSplitF64(double* x, int n, const double* twiddles,
                                            const double* lastSplit);
// The same values for n = 256, compiled for that size (the rows of real orders 13 to 16).
void ComplexFFTInvButterfliesPairedSplit256F64(double* x, const double* twiddles,
                                               const double* lastSplit);
// Entries j < points/4 of a radix-4 table of `points` points as the last pass reads them split
// (3·points/2 doubles): two columns a run of 12 doubles, the real parts of w^j and w^(j+1), their
// imaginary parts, the same for w^2j and w^3j.
void SplitLastPassF64(const double* table, double* out, int points);
// BitReverseInPlaceF64 then the butterflies of the direction, the same values; from 128 points on
// (256 when log2(n) is even) the first passes gather their points from x itself, a group of
// blocks at a time. lastSplit (n >= 32): SplitTablesOfRecordF64(n).lastPass when twiddles is a
// record's table of n points, for the last pass to read; null reads twiddles alone.
void ComplexFFTButterfliesNaturalF64(double* x, int n, const int32_t* pairTable,
                                     const double* twiddles, const double* lastSplit = nullptr);
void ComplexFFTInvButterfliesNaturalF64(double* x, int n, const int32_t* pairTable,
                                        const double* twiddles, const double* lastSplit = nullptr);
// BitReverseCopyF64 then ComplexFFTButterfliesF64 on dst, the same values; from 32 points on the
// first passes read their points straight from src (different arrays) and the copy disappears.
// lastSplit as above.
void ComplexFFTButterfliesFromF64(const double* src, double* dst, int n, const int32_t* pairTable,
                                  const double* twiddles, const double* lastSplit = nullptr);
// ComplexFFTInvButterfliesNaturalF64's values from src (natural order) into dst, different arrays:
// from 32 points on the first passes read their points straight from src. lastSplit as above.
void ComplexFFTInvButterfliesFromF64(const double* src, double* dst, int n,
                                     const int32_t* pairTable, const double* twiddles,
                                     const double* lastSplit = nullptr);
// ComplexFFTInvButterfliesFromF64's values for n = 64 to 1024, each n compiled on its own (the
// gather's offsets constant); false, nothing done, for other n.
bool ComplexFFTInvButterfliesFixedFromF64(const double* src, double* dst, int n,
                                          const double* twiddles, const double* lastSplit);
// ComplexFFTButterfliesFromF64 (src != dst) or ComplexFFTButterfliesNaturalF64 (src == dst), the
// same values, left as point pairs: points j and j + 1 (j even) as their two real parts then their
// two imaginary parts, in the 32 bytes the points take. n >= 32.
void ComplexFFTButterfliesPairedFromF64(const double* src, double* dst, int n,
                                        const int32_t* pairTable, const double* twiddles,
                                        const double* lastSplit);
// ComplexFFTButterfliesPairedFromF64's values from src apart for n = 64 to 1024, each n compiled
// on its own (the form it runs for them); false, nothing done, for other n.
bool ComplexFFTButterfliesPairedFixedFromF64(const double* src, double* dst, int n,
                                             const double* twiddles, const double* lastSplit);
// Split copies of the tables of the level-0 record of h = 64 to 2048 complex points (real orders
// 7 to 12), values bit for bit the record's: all null for other h. At h = 2048 the record runs
// two blocks of 1024 points joined (ComplexFFTBlocksJoinedF64): lastPass is then the blocks' last
// pass's, and join the join's.
struct RecordSplitTablesF64 {
  const double* lastPass = nullptr;  // the last radix-4 pass's twiddles, as lastSplit above
  const double* forward = nullptr;   // the forward recombination's, as the paired one reads them
  const double* inverse = nullptr;  // the inverse recombination's (RealFFTInverseRecombineSplitF64)
  const double* join = nullptr;     // h = 2048: entries p and p + 1 (p even) of the join's table
};
RecordSplitTablesF64 SplitTablesOfRecordF64(int h);
// ComplexFFTButterfliesPairedFromF64 then RealFFTForwardRecombinePairedF64 (the DC/Nyquist split
// included), the same values: the last radix-4 pass and the recombination run together.
// pairTable and twiddles: the level-0 record's of n = 64 to 1024 points, whose split copies it
// reads (and copies of the same tables for the columns it runs in descending order).
void ComplexFFTButterfliesRecombinedF64(const double* src, double* dst, int n,
                                        const int32_t* pairTable, const double* twiddles);
// The bit reversal of n points from src into x (BitReverseCopyF64, or BitReverseInPlaceF64 when
// src is x) then the butterflies of the direction on each block of `block` points (twiddles: the
// table of `block` points), the same values; the first passes of all blocks gather their points
// from src, in place a group of blocks at a time. 32 <= block < n; n >= 256 in place.
void ComplexFFTBlocksFromF64(const double* src, double* x, int n, int block,
                             const double* twiddles);
void ComplexFFTInvBlocksFromF64(const double* src, double* x, int n, int block,
                                const double* twiddles);
// ComplexFFT(Inv)BlocksFromF64 on two blocks of n/2 points (n >= 256), then the radix-2 pass
// that joins them (ComplexFFTCombinePassesF64 and its inverse with L = n/2, joinTable the
// quarter-wave table of n points), the same values; the blocks' last pass and the join run
// together. split: null, or SplitTablesOfRecordF64(n) when twiddles and joinTable are that
// record's, for the last pass and the join to read.
void ComplexFFTBlocksJoinedF64(const double* src, double* x, int n, const double* twiddles,
                               const double* joinTable,
                               const RecordSplitTablesF64* split = nullptr);
void ComplexFFTInvBlocksJoinedF64(const double* src, double* x, int n, const double* twiddles,
                                  const double* joinTable,
                                  const RecordSplitTablesF64* split = nullptr);
// ComplexFFTBlocksJoinedF64's values left as point pairs (as ComplexFFTButterfliesPairedFromF64
// leaves them), for RealFFTForwardRecombinePairedF64.
void ComplexFFTBlocksJoinedPairedF64(const double* src, double* x, int n, const double* twiddles,
                                     const double* joinTable, const RecordSplitTablesF64* split);

// The forward of real order 12 unscaled up to the DC/Nyquist split: ComplexFFTBlocksJoinedPairedF64
// on the level-0 record's tables of 2048 points, then RealFFTForwardRecombinePairedF64, the same
// values; the blocks' last pass, the join and the recombination run together on the record's split
// copies. twiddles: the record's radix-4 table of 1024 points. src may be dst.
void RealFFTForwardJoinedF64(const double* src, double* dst, const double* twiddles);

// -8 null x, -6 count < 1; 1.0 touches nothing; ±0.0 stores +0.0; else multiplies. 0 on success.
int32_t MultiplyConstInPlaceF64(double factor, double* x, int count);

// A table of complex values copied with each two neighbours as a pair, real parts then imaginary
// parts (the layout the paired kernels load); `doubles` is a multiple of 4.
inline void CopyAsPairsF64(const double* table, double* out, int64_t doubles) {
  for (int64_t e = 0; e < doubles; e += 4) {
    out[e] = table[e];
    out[e + 1] = table[e + 2];
    out[e + 2] = table[e + 1];
    out[e + 3] = table[e + 3];
  }
}

// Positions 2..2h-1 of x: the complex points Z[1..h-1] of the h-point DFT of the signal read as
// complex pairs become R1, I1, ..., R(h-1), I(h-1) of its real spectrum. Positions 0, 1 untouched.
void RealFFTForwardRecombineF64(double* x, int h, const double* table);
// The DC/Nyquist split of Z[0] (R0 + R(N/2), R0 - R(N/2) from its two parts) then
// RealFFTForwardRecombineF64, the same values, from Z as ComplexFFTButterfliesPairedFromF64 leaves
// it (or as the large forward road leaves it as pairs); the result interleaved; split: the record's
// table with each two entries as a pair (SplitTablesOfRecordF64(h).forward for h = 64 to 2048).
// 64 <= h < kTwoLevelRecombineHalfF64.
void RealFFTForwardRecombinePairedF64(double* x, int h, const double* split);
// RealFFTForwardRecombinePairedF64 with each sum's operand order as the DC/Nyquist split and
// RealFFTForwardRecombineF64 run it, so that NaNs keep their signs (the large forward, real orders
// 14 to 16).
void RealFFTForwardRecombinePairedAsPointsF64(double* x, int h, const double* split);

// Positions 2..2h-1 of the head-packed spectrum in src become, in dst, twice the h-point complex
// spectrum whose inverse is the signal read as complex pairs. src may be dst; positions 0 and 1
// are neither read nor written. direction is always -1 and not read.
void RealFFTInverseRecombineF64(const double* src, double* dst, int halfLength, int direction,
                                const double* table);
// The same values with the entries of the pairs from split, the record's table with each two
// entries as a pair (SplitTablesOfRecordF64(h).inverse for h = 64 to 2048); 64 <= h <
// kTwoLevelRecombineHalfF64.
void RealFFTInverseRecombineSplitF64(const double* src, double* dst, int h, const double* table,
                                     const double* split);
// The same values two pair steps a turn (4 % fewer instructions; h >= 8).
void RealFFTInverseRecombineSplitByTwoF64(const double* src, double* dst, int h,
                                          const double* table, const double* split);

// RealFFTInverseRecombineSplitByTwoF64 into a buffer then ComplexFFTInvButterfliesFixedFromF64
// gathering from it, the same values, for h = 128 to 1024 (real orders 8 to 11), src apart
// (src != dst): the blocks of the first passes whose points are each other's partners are
// recombined together straight from src and run side by side. dst[0..1] hold the merged DC and
// Nyquist terms; table and twiddles are the record's, lastSplit SplitTablesOfRecordF64(h).lastPass
// (or null). False, nothing done, for other h.
bool RealFFTInverseRecombinedFromF64(const double* src, double* dst, int h, const double* table,
                                     const double* twiddles, const double* lastSplit);

// The inverse of real order 12 (h = 2048) unscaled from src apart (src != dst): the
// recombination of RealFFTInverseRecombineSplitF64 then ComplexFFTInvBlocksJoinedF64 gathering
// from it, the same values, through 16 KB of stack. dst[0..1] hold the merged DC and Nyquist
// terms; table and twiddles are the record's, split SplitTablesOfRecordF64(2048).
void RealFFTInverseJoinedFromF64(const double* src, double* dst, int h, const double* table,
                                 const double* twiddles, const RecordSplitTablesF64& split);

// RealFFTInverseRecombineSplitF64's points in bit-reversed order (BitReverseCopyF64 of them) with
// the same operations, point 0 of dst included (it holds its own reversal); split: entries p and
// p + 1 (p even) of table as a pair. src != dst, 64 <= h < kTwoLevelRecombineHalfF64. Every point
// goes straight to its reversed place, a tile of 4 x 4 points and its partner tile at a time.
void RealFFTInverseRecombineReversedF64(const double* src, double* dst, int h, const double* table,
                                        const double* split);
// The same with h read at run time: the forms compiled for h = 4096 to 32768 left out, the same
// values.
void RealFFTInverseRecombineReversedRunTimeF64(const double* src, double* dst, int h,
                                               const double* table, const double* split);

// Point count from which the recombination tables take their two-level form (h = 2^17).
inline constexpr int kTwoLevelRecombineHalfF64 = 1 << 17;

// Levels 5 and 6 (256-bit vectors, level 6 with fused multiply-add): the forward recombination on
// the record's forward table, halved pairs below h = 2^16 and two-level from there; h >= 16, the
// direction is not read. The scaling returns as MultiplyConstInPlaceF64 does and zero-fills
// through the level's own fill.
inline constexpr int kTwoLevelRecombineHalfF64_L5 = 1 << 16;
void RealFFTForwardRecombineF64_L5(double* data, int32_t halfLength, int32_t direction,
                                   const double* table);
void RealFFTForwardRecombineF64_L6(double* data, int32_t halfLength, int32_t direction,
                                   const double* table);
// Inverse recombination of levels 5 and 6: points 1..h-1 of dst from points 1..h-1 of src (src
// may be dst) on the record's inverse table, Z[k] = (X[k] + conj X[h-k]) + i·e^(2πik/N)·(X[k] -
// conj X[h-k]) without the ½; point 0 is neither read nor written, the direction not read.
void InverseRecombineF64_L5(const double* src, double* dst, int32_t halfLength, int32_t direction,
                            const double* table);
void InverseRecombineF64_L6(const double* src, double* dst, int32_t halfLength, int32_t direction,
                            const double* table);
int32_t MultiplyConstInPlaceF64_L5(double factor, double* data, int32_t count);
int32_t MultiplyConstInPlaceF64_L6(double factor, double* data, int32_t count);

}  // namespace vexaperf
