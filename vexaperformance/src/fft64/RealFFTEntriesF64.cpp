// The level-0 double real-FFT entries: the shared entry over level 0's routines.
#include "fft64/RealFFTEntriesF64.h"

#include "fft64/CodeletsF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/LargeOrdersF64.h"

namespace vexaperf {
namespace {
#include "fft64/RealFFTEntryF64.inc"

struct Routes {
  static constexpr int kLevel = 0;
  static constexpr int kRealLast = 5;
  static constexpr int kHalfLast = 6;
  static constexpr int kMiddleLast = 11;
  static constexpr int kScaledHalf = 17;
  static const CodeletSlotF64* Row(bool forward) {
    return forward ? ForwardCodeletTableF64 : InverseCodeletTableF64;
  }
  static void* Allocate(int bytes) { return AlignedMalloc_L0(bytes); }
  static void Release(void* p) { AlignedFree_L0(p); }
  static void Scale(double factor, double* data, int count) {
    MultiplyConstInPlaceF64(factor, data, count);
  }
  static void ForwardMiddle(const double* src, double* dst, int h, const RealFFTSpecF64* spec,
                            uint8_t* /*work*/) {
    ComplexFFTButterfliesPairedFromF64(src, dst, h, spec->bitReversal, spec->twiddles,
                                       SplitTablesOfRecordF64(h).lastPass);
  }
  // The inverse recombination two pair steps a turn from real order 8 on (neutral at order 7).
  static constexpr int kInverseByTwoFrom = 128;
  // The recombination writes a buffer on the stack (16 KB at most) and the butterflies gather
  // from it into dst, as the forward gathers from its source: no in-place first passes copying
  // groups of blocks back through their own buffer. (Recombining into dst in bit-reversed order
  // and running the butterflies in place there measured 3-12 % slower.)
  static bool InverseMiddleFrom(const double* src, double* dst, int h, const RealFFTSpecF64* spec) {
    constexpr int kLast = 1024;  // the middle road's largest transform
    const RecordSplitTablesF64 split = SplitTablesOfRecordF64(h);
    if (split.inverse == nullptr || h > kLast) return false;
    // Real orders 8, 10 and 11 from a source apart: the recombination runs with the first
    // passes. (At order 9 that form read no faster.)
    if (src != dst && (h == 128 || h == 512 || h == 1024)) {
      RealFFTInverseRecombinedFromF64(src, dst, h, spec->recombineInverse, spec->twiddles,
                                      split.lastPass);
      return true;
    }
    alignas(64) double scratch[2 * kLast];
    scratch[0] = dst[0];  // the merged DC and Nyquist terms
    scratch[1] = dst[1];
    if (h >= kInverseByTwoFrom)
      RealFFTInverseRecombineSplitByTwoF64(src, scratch, h, spec->recombineInverse, split.inverse);
    else
      RealFFTInverseRecombineSplitF64(src, scratch, h, spec->recombineInverse, split.inverse);
    if (!ComplexFFTInvButterfliesFixedFromF64(scratch, dst, h, spec->twiddles, split.lastPass))
      ComplexFFTInvButterfliesFromF64(scratch, dst, h, spec->bitReversal, spec->twiddles,
                                      split.lastPass);
    return true;
  }
  static void InverseMiddle(double* dst, int h, const RealFFTSpecF64* spec, uint8_t* /*work*/) {
    ComplexFFTInvButterfliesNaturalF64(dst, h, spec->bitReversal, spec->twiddles,
                                       SplitTablesOfRecordF64(h).lastPass);
  }
  static void ForwardLarge(const RealFFTSpecF64* spec, const double* src, double* dst, int m,
                           uint8_t* work) {
    ComplexFFTLargeForwardF64(spec, src, dst, m, work);
  }
  // Order 12 unscaled (its two joined blocks, LargeTransform's road for it): the blocks' last
  // pass, the join and the recombination in one sweep. Orders 13 to 16: the column step leaves
  // pairs, which the paired recombination reads.
  static bool ForwardLargeRecombined(const RealFFTSpecF64* spec, const double* src, double* dst,
                                     int m, uint8_t* work) {
    if (m != 11) return RealFFTForwardLargePairedF64(spec, src, dst, m, work);
    if (spec->scaleForward != 0) return false;
    RealFFTForwardJoinedF64(src, dst, spec->twiddles);
    return true;
  }
  static void InverseLarge(const RealFFTSpecF64* spec, const double* recombineFrom, double* dst,
                           int m, uint8_t* work) {
    RealFFTInverseLargeFromF64(spec, recombineFrom, dst, m, work);
  }
  static void Recombine(double* data, int h, const double* table) {
    RealFFTForwardRecombineF64(data, h, table);
  }
  // Unscaled from h = 128: the last pass and the recombination together. (At h = 64 its edge
  // columns, a quarter of the points, cost more than the sweep saves on the rest.)
  static bool ForwardMiddleRecombined(const double* src, double* dst, int h,
                                      const RealFFTSpecF64* spec) {
    if (h < 128) return false;
    ComplexFFTButterfliesRecombinedF64(src, dst, h, spec->bitReversal, spec->twiddles);
    return true;
  }
  // Only after ForwardMiddle: h = 64 to 1024.
  static void RecombinePaired(double* data, int h, const double* /*table*/) {
    RealFFTForwardRecombinePairedF64(data, h, SplitTablesOfRecordF64(h).forward);
  }
  static void InverseRecombine(const double* src, double* dst, int h, const double* table) {
    if (const double* split = SplitTablesOfRecordF64(h).inverse; split != nullptr)
      RealFFTInverseRecombineSplitF64(src, dst, h, table, split);
    else
      RealFFTInverseRecombineF64(src, dst, h, -1, table);
  }
};
}  // namespace

#define VEXA_SUFFIX
#define VEXA_ENTRY_LEAVE() ((void)0)
#define VEXA_ENTRY_PRECISION F64
#define VEXA_ENTRY_REAL double
#include "fftrecord/RealFFTEntryMembers.inc"
#undef VEXA_ENTRY_REAL
#undef VEXA_ENTRY_PRECISION
#undef VEXA_ENTRY_LEAVE
#undef VEXA_SUFFIX

}  // namespace vexaperf
