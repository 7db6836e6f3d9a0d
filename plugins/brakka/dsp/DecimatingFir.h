#pragma once
// The oversampling frame's way back to the host rate: a Hann-windowed sinc low-pass of
// 2 × F × 16 − 1 taps cut at the host's Nyquist frequency, whose centre tap delays the signal
// by F × 16 host samples. With F = 1 only the centre tap is (nearly) non-zero.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brakka {

class DecimatingFir {
 public:
  static constexpr int32_t kHalfLength = 16;

  explicit DecimatingFir(int32_t factor);

  int32_t GetLength() const { return 2 * fFactor * kHalfLength - 1; }
  int32_t GetLatency() const { return fFactor * kHalfLength; }
  const std::vector<float>& GetTaps() const { return fTaps; }

  // A channel's history: the last GetLength() engine samples, newest first.
  std::vector<float> MakeHistory() const { return std::vector<float>(size_t(GetLength()), 0.0f); }
  // `n` engine samples of `in` to n / F host samples of `out`; the history must be GetLength().
  void Process(const float* in, float* out, int32_t n, std::vector<float>& history) const;

 private:
  int32_t fFactor;
  std::vector<float> fTaps;
};

}  // namespace brakka
