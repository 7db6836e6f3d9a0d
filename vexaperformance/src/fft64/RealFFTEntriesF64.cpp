#include "fft64/RealFFTEntriesF64.h"

#include "fft64/CodeletsF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/LargeOrdersF64.h"

namespace vexaperf {
namespace {

constexpr int kLargestCodeletOrder = 5;
constexpr int kHalfSizeCodeletOrder = 6;
constexpr int kLargeOrderFrom = 12;
constexpr int kScaledSlotOffset = 6;
constexpr int kHalfSizeSlot = 17;  // 32-point complex codelet
constexpr int kHalfSizeScaledSlot = 23;

enum class Layout { Pack, CCS };

int32_t CheckArguments(const void* src, const void* dst, const RealFFTSpecF64* spec) {
  if (spec == nullptr) return kStatusNullPointer;
  if (!IsRecordOfLevel(spec, 0)) return kStatusBadSpec;  // another precision, level or freed
  if (src == nullptr || dst == nullptr) return kStatusNullPointer;
  return kStatusOk;
}

// The scratch of one call: the caller's buffer moved up to 64 bytes, or a block of our own that
// the destructor releases on every path.
class WorkBuffer {
 public:
  WorkBuffer(const RealFFTSpecF64* spec, uint8_t* callerBuffer) {
    if (spec->workBytes <= 0) return;
    if (callerBuffer != nullptr) {
      buffer_ = Ceil64(callerBuffer);
    } else {
      owned_ = AlignedMalloc_L0(spec->workBytes);
      buffer_ = static_cast<uint8_t*>(owned_);
      failed_ = owned_ == nullptr;
    }
  }
  ~WorkBuffer() {
    if (owned_ != nullptr) AlignedFree_L0(owned_);
  }
  WorkBuffer(const WorkBuffer&) = delete;
  WorkBuffer& operator=(const WorkBuffer&) = delete;

  bool failed() const { return failed_; }
  uint8_t* get() const { return buffer_; }

 private:
  uint8_t* buffer_ = nullptr;
  void* owned_ = nullptr;
  bool failed_ = false;
};

int32_t Forward(const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work,
                Layout layout) {
  if (const int32_t status = CheckArguments(src, dst, spec); status != kStatusOk) return status;
  const int b = spec->order;
  const int N = 1 << b;
  const bool scaled = spec->scaleForward != 0;
  const CodeletSlotF64* table = ForwardCodeletTableF64;

  if (b <= kLargestCodeletOrder) {
    if (scaled)
      table[b + kScaledSlotOffset].scaled(src, dst, spec->scale);
    else
      table[b].plain(src, dst);
  } else {
    WorkBuffer buffer(spec, work);
    if (buffer.failed()) return kStatusNoMemory;
    const int h = N / 2;
    if (b == kHalfSizeCodeletOrder) {
      if (scaled)
        table[kHalfSizeScaledSlot].scaled(src, dst, spec->scale);
      else
        table[kHalfSizeSlot].plain(src, dst);
    } else if (b < kLargeOrderFrom) {
      if (src == dst)
        BitReverseInPlaceF64(dst, h, spec->bitReversal);
      else
        BitReverseCopyF64(src, dst, h, spec->bitReversal);
      ComplexFFTButterfliesF64(dst, h, spec->twiddles);
      if (scaled) MultiplyConstInPlaceF64(spec->scale, dst, N);
    } else {
      ComplexFFTLargeForwardF64(spec, src, dst, b - 1, buffer.get());
    }
    // Z[0] = (R0 + R(N/2)) / 2 + i·(R0 - R(N/2)) / 2 of the half-length transform.
    const double re = dst[0], im = dst[1];
    dst[0] = re + im;
    dst[1] = re - im;
    RealFFTForwardRecombineF64(dst, h, spec->recombineForward);
  }

  // dst holds the head-packed spectrum; move R(N/2) to the caller's layout.
  if (layout == Layout::Pack) {
    if (N >= 4) {
      const double nyquist = dst[1];
      for (int k = 1; k <= N - 2; ++k) dst[k] = dst[k + 1];
      dst[N - 1] = nyquist;
    }
  } else {
    if (N >= 2) {
      dst[N] = dst[1];
      dst[N + 1] = 0.0;
    }
    dst[1] = 0.0;
  }
  return kStatusOk;
}

int32_t Inverse(const double* src, double* dst, const RealFFTSpecF64* spec, uint8_t* work,
                Layout layout) {
  if (const int32_t status = CheckArguments(src, dst, spec); status != kStatusOk) return status;
  const int b = spec->order;
  const int N = 1 << b;
  const bool scaled = spec->scaleInverse != 0;
  const CodeletSlotF64* table = InverseCodeletTableF64;

  if (b <= kLargestCodeletOrder) {
    // Head-packed input in dst, then one in-place codelet.
    if (layout == Layout::Pack) {
      const double first = src[0];
      if (N >= 2) {
        const double nyquist = src[N - 1];
        for (int k = N - 2; k >= 1; --k) dst[k + 1] = src[k];
        dst[1] = nyquist;
      }
      dst[0] = first;
    } else {
      dst[0] = src[0];
      if (N >= 2) dst[1] = src[N];
      for (int k = 2; k < N; ++k) dst[k] = src[k];
    }
    if (scaled)
      table[b + kScaledSlotOffset].scaled(dst, dst, spec->scale);
    else
      table[b].plain(dst, dst);
    return kStatusOk;
  }

  WorkBuffer buffer(spec, work);
  if (buffer.failed()) return kStatusNoMemory;
  const int h = N / 2;
  const double r0 = src[0];
  const double nyquist = layout == Layout::Pack ? src[N - 1] : src[N];
  if (layout == Layout::Pack) {
    for (int k = N - 2; k >= 1; --k) dst[k + 1] = src[k];
  }
  dst[0] = r0 + nyquist;
  dst[1] = r0 - nyquist;
  // A CCS input is read where it lies: positions 2..N-1 match the head-packed layout.
  const double* from = layout == Layout::Pack ? dst : src;
  RealFFTInverseRecombineF64(from, dst, h, -1, spec->recombineInverse);

  if (b == kHalfSizeCodeletOrder) {
    if (scaled)
      table[kHalfSizeScaledSlot].scaled(dst, dst, spec->scale);
    else
      table[kHalfSizeSlot].plain(dst, dst);
  } else if (b < kLargeOrderFrom) {
    BitReverseInPlaceF64(dst, h, spec->bitReversal);
    ComplexFFTInvButterfliesF64(dst, h, spec->twiddles);
    if (scaled) MultiplyConstInPlaceF64(spec->scale, dst, N);
  } else {
    RealFFTInverseLargeOrderF64(spec, dst, dst, b - 1, buffer.get());
  }
  return kStatusOk;
}

}  // namespace

int32_t RealFFTForwardToPackF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                                uint8_t* work) {
  return Forward(src, dst, spec, work, Layout::Pack);
}

int32_t RealFFTForwardToCCSF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                               uint8_t* work) {
  return Forward(src, dst, spec, work, Layout::CCS);
}

int32_t RealFFTInverseFromPackF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                                  uint8_t* work) {
  return Inverse(src, dst, spec, work, Layout::Pack);
}

int32_t RealFFTInverseFromCCSF64(const double* src, double* dst, const RealFFTSpecF64* spec,
                                 uint8_t* work) {
  return Inverse(src, dst, spec, work, Layout::CCS);
}

}  // namespace vexaperf
