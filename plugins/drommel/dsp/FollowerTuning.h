#pragma once
// The values that fit the follower to the instrument played into it. Everything else in the
// signal path is the same for every instrument.
#include "ovrane/dsp/OctaveSquare.h"

namespace drommel {

struct FollowerTuning {
  // The trigger level over 0..1: low·(high/low)^v − bias.
  double triggerLow, triggerHigh, triggerBias;
  // A hold starts to release once its peak has decayed below this level.
  float peakFloor;
  // The sub-octave's half-period test: the sample against this × the smoothed half-wave.
  double crossing;
  // The sub-octave's period tolerance in frames at 44.1 kHz, scaled with the rate.
  double toleranceAt44k;
  // The octave voice's high-pass, Hz.
  double octaveHighPass;
  ovrane::DeadZone squareDeadZone;
};

// The bass: trigger levels 0.004 to 0.25.
extern const FollowerTuning kBassTuning;

}  // namespace drommel
