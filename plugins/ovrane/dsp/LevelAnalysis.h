#pragma once
// Level analysis of the conditioned input over a whole slice: the level and half-wave
// followers (always), the peak trackers that give the square source its heights (while that
// source sounds) and the envelope follower (while a stage uses it as modulator 3).
#include <cstdint>

#include "RampPair.h"

namespace ovrane {

struct AnalysisState {
  float level = 0.0f;         // L
  float positiveHalf = 0.0f;  // P+
  float negativeHalf = 0.0f;  // P-
  float positiveTracker = 0.0f;
  float positivePeak = 0.0f;
  float negativeTracker = 0.0f;
  float negativePeak = 0.0f;
  float followerPeak = 0.0f;        // E1
  float followerSecondPeak = 0.0f;  // E2
  float firstHold = 0.0f;
  float secondHold = 0.0f;
  float follower = 0.0f;  // E, smoothed
  uint8_t followerFlag = 0;
};

// The pole of y = (1 - a)·x + a·y[-1] whose half-power point is f at the rate.
double OnePoleFor(double frequency, double rate);

class LevelAnalysis {
 public:
  explicit LevelAnalysis(double rate) { SetSampleRate(rate); }
  void SetSampleRate(double rate);

  // Buffers are per channel and start at the slice start. The envelope-follower output is
  // one buffer: with two channels it takes the larger of their outputs. `squareStarted`
  // clear: the peak trackers start from zero. `followerStarted` clear: the follower starts
  // from zero and the flag is set.
  void Process(const float* const* conditioned, float* const* positivePeaks,
               float* const* negativePeaks, float* const* levels, float* const* positiveHalves,
               float* const* negativeHalves, float* followerOut, RampPair sensitivity,
               int32_t channels, int32_t frames, AnalysisState* states, bool squareActive,
               bool squareStarted, bool followerNeeded, uint8_t& followerStarted) const;

  double trackerDecay = 0.0;   // c0, 10 Hz
  double peakDecay = 0.0;      // c8, 20 Hz
  double holdDecay = 0.0;      // c16, 20 Hz
  double levelCoef = 0.0;      // c24, 20 Hz
  double halfWaveCoef = 0.0;   // c32, 12 Hz
  double smoothingCoef = 0.0;  // c40, 10 Hz
  int32_t holdFrames = 0;      // H, 25 ms
  // A peak starts to decay once its tracker has fallen below this level.
  float peakFloor = 0.007f;
};

}  // namespace ovrane
