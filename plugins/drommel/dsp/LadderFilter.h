#pragma once
// The follower's resonant four-pole low-pass: the voice's ladder (slope-limited cutoff and
// feedback ramps, coefficients gliding over pieces of at most 128 frames), fed from the mix
// into the output, and passing its input through until it has a real sample rate.
#include <cstdint>

#include "ovrane/dsp/LadderFilter.h"
#include "ovrane/dsp/RampPair.h"

namespace drommel {

// One segment's controls: the cutoff in Hz and the feedback factor, each with its change per
// frame.
struct FilterRamps {
  float cutoff;
  float cutoffStep;
  float feedback;
  float feedbackStep;
};

class LadderFilter {
 public:
  static constexpr int32_t kEnabled = 2048;

  LadderFilter(double rate, float cutoff, float feedback);

  // Enables the filter; the ramps and coefficients restart from the given values, the
  // channels' states are kept.
  void SetSampleRate(double rate, float cutoff, float feedback);

  // Frames b .. b + n - 1 of every channel from the input into the output.
  void Process(const float* const* in, float* const* out, ovrane::LadderState* states,
               int32_t channels, FilterRamps ramps, int32_t b, int32_t n);

  bool IsEnabled() const { return fEnableCount > 0; }
  const ovrane::LadderFilter& GetLadder() const { return fLadder; }

 private:
  ovrane::LadderFilter fLadder;
  int32_t fEnableCount = 0;
};

}  // namespace drommel
