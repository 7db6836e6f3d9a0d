// The four level-0 entry points of the single-precision real FFT. They check their arguments,
// prepare the work buffer, run the route of the record's order, and convert between the codelet
// order of the kernels and the packed and CCS formats.
#include "fft32/RealFFTEntriesF32.h"
#include "fft32/CodeletsF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"

namespace vexaperf {
namespace {

enum Kind { kForwardPack = 0, kForwardCCS = 1, kInversePack = 2, kInverseCCS = 3 };

void CallCodelet(AnyCodeletF32 slot, const float* src, float* dst) {
  reinterpret_cast<CodeletF32>(slot)(src, dst);
}
void CallScaled(AnyCodeletF32 slot, const float* src, float* dst, float f) {
  reinterpret_cast<ScaledCodeletF32>(slot)(src, dst, f);
}

int CheckRecord(const RealFFTSpecF32* spec, const float* src, float* dst) {
  if (!spec) return kStatusNullPointer;
  if (!IsRecordOfLevel(spec, 0)) return kStatusBadSpec;  // another precision, level or freed
  if (!src || !dst) return kStatusNullPointer;
  return kStatusOk;
}

// The scratch of one call: the caller's buffer from its first 64-byte boundary, or a block of the
// record's size for the call; none when the record needs none.
class Work {
 public:
  Work(const RealFFTSpecF32* spec, uint8_t* callerBuffer) {
    if (spec->workBytes <= 0) return;
    if (callerBuffer) {
      at_ = Ceil64(callerBuffer);
    } else {
      owned_ = static_cast<uint8_t*>(AlignedMalloc_L0(spec->workBytes));
      at_ = owned_;
      failed_ = owned_ == nullptr;
    }
  }
  ~Work() { AlignedFree_L0(owned_); }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  bool failed() const { return failed_; }
  float* floats() const { return reinterpret_cast<float*>(at_); }

 private:
  uint8_t* at_ = nullptr;
  uint8_t* owned_ = nullptr;
  bool failed_ = false;
};

int Forward(Kind kind, const float* src, float* dst, const RealFFTSpecF32* spec,
            uint8_t* workBuffer) {
  if (const int status = CheckRecord(spec, src, dst)) return status;
  const int order = spec->order;
  const int N = 1 << order, n = N / 2;
  const bool scaled = spec->scaleForward != 0;
  const AnyCodeletF32* table = kCodeletTableF32[kind];
  if (order <= 5) {
    if (scaled)
      CallScaled(table[order + 6], src, dst, spec->scale);
    else
      CallCodelet(table[order], src, dst);
  } else {
    Work work(spec, workBuffer);
    if (work.failed()) return kStatusNoMemory;
    if (order == 6) {
      if (scaled)
        CallScaled(table[order + 17], src, dst, spec->scale);
      else
        CallCodelet(table[order + 11], src, dst);
    } else if (order <= 11) {
      if (src == dst)
        BitReverseInPlaceF32(dst, n, spec->bitReversal);
      else
        BitReverseCopyF32(src, dst, n, spec->bitReversal);
      ComplexFFTButterfliesF32(dst, n, spec->twiddles);
      if (scaled) MultiplyConstInPlaceF32(spec->scale, dst, N);
    } else {
      ComplexFFTLargeF32(spec, src, dst, order - 1, work.floats());
    }
    const float a = dst[0], b = dst[1];
    dst[0] = b + a;
    dst[1] = a - b;
    RealFFTRecombineF32(dst, n, spec->recombineForward);
  }
  if (kind == kForwardPack) {
    if (N > 2) {
      const float t = dst[1];
      for (int i = 1; i <= N - 2; ++i) dst[i] = dst[i + 1];
      dst[N - 1] = t;
    }
  } else if (N == 1) {
    dst[1] = 0.0f;
  } else {
    dst[N] = dst[1];
    dst[N + 1] = 0.0f;
    dst[1] = 0.0f;
  }
  return kStatusOk;
}

int Inverse(Kind kind, const float* src, float* dst, const RealFFTSpecF32* spec,
            uint8_t* workBuffer) {
  if (const int status = CheckRecord(spec, src, dst)) return status;
  const int order = spec->order;
  const int N = 1 << order, n = N / 2;
  const bool scaled = spec->scaleInverse != 0;
  const AnyCodeletF32* table = kCodeletTableF32[kind];
  if (order <= 5) {
    // Into codelet order in dst, then the codelet in place.
    if (kind == kInversePack) {
      const float first = src[0];
      if (N > 1) {
        const float t = src[N - 1];
        for (int j = N - 2; j >= 1; --j) dst[j + 1] = src[j];
        dst[1] = t;
      }
      dst[0] = first;
    } else {
      const float first = src[0];
      if (N > 1) {
        const float nyquist = src[N];
        for (int j = 2; j <= N - 1; ++j) dst[j] = src[j];
        dst[1] = nyquist;
      }
      dst[0] = first;
    }
    if (scaled)
      CallScaled(table[order + 6], dst, dst, spec->scale);
    else
      CallCodelet(table[order], dst, dst);
    return kStatusOk;
  }
  Work work(spec, workBuffer);
  if (work.failed()) return kStatusNoMemory;
  if (kind == kInversePack) {
    dst[0] = src[0];
    const float R = src[N - 1];
    for (int j = N - 2; j >= 1; --j) dst[j + 1] = src[j];
    const float R0 = dst[0];
    dst[0] = R + R0;
    dst[1] = R0 - R;
    RealFFTRecombineInvF32(dst, dst, n, -1, spec->recombineInverse);
  } else {
    const float a = src[0], b = src[N];
    dst[0] = a + b;
    dst[1] = a - b;
    RealFFTRecombineInvF32(src, dst, n, -1, spec->recombineInverse);
  }
  if (order == 6) {
    if (scaled)
      CallScaled(table[order + 17], dst, dst, spec->scale);
    else
      CallCodelet(table[order + 11], dst, dst);
  } else if (order <= 11) {
    BitReverseInPlaceF32(dst, n, spec->bitReversal);
    ComplexFFTInverseF32(dst, n, spec->twiddles);
    if (scaled) MultiplyConstInPlaceF32(spec->scale, dst, N);
  } else {
    ComplexFFTLargeInverseF32(spec, dst, dst, order - 1, work.floats());
  }
  return kStatusOk;
}

}  // namespace

int RealFFTForwardToPackF32(const float* src, float* dst, const RealFFTSpecF32* spec,
                            uint8_t* work) {
  return Forward(kForwardPack, src, dst, spec, work);
}
int RealFFTForwardToCCSF32(const float* src, float* dst, const RealFFTSpecF32* spec,
                           uint8_t* work) {
  return Forward(kForwardCCS, src, dst, spec, work);
}
int RealFFTInverseFromPackF32(const float* src, float* dst, const RealFFTSpecF32* spec,
                              uint8_t* work) {
  return Inverse(kInversePack, src, dst, spec, work);
}
int RealFFTInverseFromCCSF32(const float* src, float* dst, const RealFFTSpecF32* spec,
                             uint8_t* work) {
  return Inverse(kInverseCCS, src, dst, spec, work);
}

}  // namespace vexaperf
