#pragma once
// Circular mono sample memory under the time-based effects. The per-sample operations check
// nothing: owners keep the line sized and their delays inside it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "gui/pane/PaneSupport.h"

namespace VEXA_QXR_Lumora {

template <class T>
class DelayLine : public virtual Invariable<DelayLine<T>> {
 public:
  DelayLine() = default;
  ~DelayLine() override = default;
  DelayLine(const DelayLine&) = delete;
  DelayLine& operator=(const DelayLine&) = delete;

  virtual bool CheckInvariants() const {
    if (!fBuffer) return fLength == 0 && fPosition == 0;
    return fPosition >= 0 && fPosition < fLength;
  }

  // The same length only zeroes the samples. Another length allocates first and swaps on
  // success, so a failed allocation throws and leaves the old line as it was.
  void Resize(int32_t n) {
    if (n == fLength) {
      Clear();
      return;
    }
    std::unique_ptr<T[]> fresh(n > 0 ? new T[static_cast<size_t>(n)]() : nullptr);
    if (n < 0) throw std::bad_array_new_length();
    fBuffer = std::move(fresh);
    fLength = n;
    fPosition = 0;
  }

  void Clear() {
    if (fBuffer) std::memset(fBuffer.get(), 0, sizeof(T) * static_cast<size_t>(fLength));
  }

  void Free() {
    if (!fBuffer) return;
    fBuffer.reset();
    fLength = 0;
    fPosition = 0;
  }

  void Write(T x) {
    if (++fPosition == fLength) fPosition = 0;
    fBuffer[fPosition] = x;
  }

  int32_t IndexBack(int32_t k) const {
    const int32_t i = fPosition - k;
    return i < 0 ? i + fLength : i;
  }

  T ReadBack(int32_t k) const { return fBuffer[IndexBack(k)]; }

  // Linear interpolation h samples back, 0 <= h <= length - 2. k = ceil(h) comes from rounding
  // h + 0.5 with the 2^23 addition (ties to even), g = k - h its weight on the newer sample.
  T ReadInterpolated(float h) const {
    const float sum = (h + 0.5f) + 8388608.0f;
    uint32_t bits;
    std::memcpy(&bits, &sum, sizeof bits);
    const int32_t k = static_cast<int32_t>(bits & 0xFFFFFFu);
    const float g = (sum - 8388608.0f) - h;
    int32_t i = fPosition - k;
    if (i < 0) i += fLength;
    int32_t j = i + 1;
    if (j == fLength) j = 0;
    return g * fBuffer[j] + (1.0f - g) * fBuffer[i];
  }

  // Zeroes the n slots after the position (wrapping) and leaves the position on the last one,
  // so successive slices of a full-length clear zero every slot exactly once.
  void ClearAhead(int32_t n) {
    if (n == fLength) {
      Clear();
      fPosition = 0;
      return;
    }
    T* b = fBuffer.get();
    const int32_t r = fLength - fPosition - 1;
    if (n <= r) {
      std::memset(b + fPosition + 1, 0, sizeof(T) * static_cast<size_t>(n));
      fPosition += n;
      return;
    }
    std::memset(b + fPosition + 1, 0, sizeof(T) * static_cast<size_t>(r));
    std::memset(b, 0, sizeof(T) * static_cast<size_t>(n - r));
    fPosition = n - r - 1;
  }

  void WriteBlock(int32_t n, const T* x) {
    int32_t p = fPosition;
    for (int32_t t = 0; t < n; ++t) {
      if (++p == fLength) p = 0;
      fBuffer[p] = x[t];
    }
    fPosition = p;
  }

  T* Data() { return fBuffer.get(); }
  const T* Data() const { return fBuffer.get(); }
  int32_t Length() const { return fLength; }
  int32_t Position() const { return fPosition; }
  bool IsAllocated() const { return fBuffer != nullptr; }
  // The slot written most recently; the feedback loops add to it.
  T& Current() { return fBuffer[fPosition]; }

 private:
  std::unique_ptr<T[]> fBuffer;
  int32_t fLength = 0;
  int32_t fPosition = 0;
};

}  // namespace VEXA_QXR_Lumora
