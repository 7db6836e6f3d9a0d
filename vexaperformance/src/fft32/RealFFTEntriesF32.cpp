// The four level-0 entry points of the single-precision real FFT: the shared entry over the
// level-0 routes (bit reversal and radix-4 passes up to order 11, the block and split
// decompositions above).
#include "fft32/RealFFTEntriesF32.h"
#include "fft32/CodeletsF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"

namespace vexaperf {
namespace {
#include "fft32/RealFFTEntryF32.inc"

struct Routes {
  static constexpr int kLevel = 0;
  static constexpr int kRealLast = 5, kHalfLast = 6, kKernelLast = 11, kSplit = 0;
  static constexpr int kScaledHalf = 17;
  static const AnyCodeletF32* Row(int kind) { return kCodeletTableF32[kind]; }
  static void* Allocate(int bytes) { return AlignedMalloc_L0(bytes); }
  static void Release(void* p) { AlignedFree_L0(p); }
  static void ForwardKernel(const float* src, float* dst, int n, const RealFFTSpecF32* spec,
                            float* /*work*/) {
    ComplexFFTButterfliesReversingF32(src, dst, n, spec->twiddles, spec->bitReversal);
  }
  // The inverse routes take their input in bit-reversed order from InverseRecombine.
  static void InverseKernel(float* dst, int n, const RealFFTSpecF32* spec, float* /*work*/) {
    ComplexFFTInverseSplitF32(dst, n, spec->twiddles);
  }
  // 2048 complex points unscaled: the block route, on the split copy of the record's table.
  static void ForwardLarge(const RealFFTSpecF32* spec, const float* src, float* dst, int m,
                           float* work) {
    if (m == 11 && spec->scaleForward == 0 && src != dst)
      ComplexFFTTwoBlocksJoinedF32(src, dst, spec->twiddles, spec->blockTwiddles, true);
    else
      ComplexFFTLargeF32(spec, src, dst, m, work);
  }
  static void InverseLarge(const RealFFTSpecF32* spec, float* dst, int m, float* work) {
    if (m == 11 && spec->scaleInverse == 0)
      ComplexFFTTwoBlocksJoinedInvF32(dst, spec->twiddles, spec->blockTwiddles, true);
    else
      ComplexFFTLargeInverseReversedF32(spec, dst, m, work, InverseRecombineRunsPoints4F32(1 << m));
  }
  static void Scale(float factor, float* data, int count) {
    MultiplyConstInPlaceF32(factor, data, count);
  }
  static void Recombine(float* data, int n, const float* table) {
    RealFFTRecombineF32(data, n, table);
  }
  // 128 to 4096 complex points (2048 and 4096 unscaled): the recombination and the first passes
  // in one walk (256: one after the other), then the other passes; false when the routes above
  // take the order.
  static bool InverseWhole(const float* src, float* dst, int n, const RealFFTSpecF32* spec) {
    if (n > 1 << (kKernelLast - 1) && spec->scaleInverse != 0) return false;
    if (!RealFFTInverseFusedF32(src, dst, n, spec->recombineInverse, spec->twiddles,
                                spec->blockTwiddles))
      return false;
    if (spec->scaleInverse != 0) MultiplyConstInPlaceF32(spec->scale, dst, 2 * n);
    return true;
  }
  static void InverseRecombine(const float* src, float* dst, int n, const RealFFTSpecF32* spec) {
    if (InverseRecombineRunsPoints4F32(n))  // the large route's rows skip their 4-point pass
      RealFFTRecombineInvPoints4F32(src, dst, n, spec->recombineInverse, spec->bitReversal,
                                    ComplexFFTInverseRowsSplitF32(31 - __builtin_clz(n)));
    else if (n > 1 << (kHalfLast - 1))  // past the codelets
      RealFFTRecombineInvReversedF32(src, dst, n, spec->recombineInverse, spec->bitReversal);
    else
      RealFFTRecombineInvF32(src, dst, n, -1, spec->recombineInverse);
  }
};
}  // namespace

#define VEXA_SUFFIX
#define VEXA_ENTRY_LEAVE() ((void)0)
#define VEXA_ENTRY_PRECISION F32
#define VEXA_ENTRY_REAL float
#include "fftrecord/RealFFTEntryMembers.inc"
#undef VEXA_ENTRY_REAL
#undef VEXA_ENTRY_PRECISION

}  // namespace vexaperf
