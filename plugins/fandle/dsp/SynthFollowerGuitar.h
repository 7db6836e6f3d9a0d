#pragma once
// Fandle's followers: Drommel's signal path with the values that fit it to a guitar. The trigger
// levels run lower and narrower, a hold waits for a louder floor before it releases, the
// sub-octave's half-period test is steeper and its period tolerance tighter, the octave voice's
// high-pass sits higher, and the square voice compares in double precision.
#include "SynthFollower.h"

namespace fandle {

// The guitar: trigger levels 0.0005 to 0.1.
extern const drommel::FollowerTuning kGuitarTuning;

class SynthFollowerGuitarMonoFilter final : public drommel::SynthFollowerMonoFilter {
 public:
  explicit SynthFollowerGuitarMonoFilter(double rate)
      : SynthFollowerMonoFilter(rate, kGuitarTuning) {}
};

class SynthFollowerGuitarStereoFilter final : public drommel::SynthFollowerStereoFilter {
 public:
  explicit SynthFollowerGuitarStereoFilter(double rate)
      : SynthFollowerStereoFilter(rate, kGuitarTuning) {}
};

}  // namespace fandle
