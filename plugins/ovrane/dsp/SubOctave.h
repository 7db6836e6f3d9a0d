#pragma once
// The sub-octave source: cuts the conditioned input into half-cycles with a comparator whose
// thresholds follow the half-wave levels, repairs half-cycles that a spurious crossing split
// or cut short, and passes the dry input only during every other full period, fading in and
// out, through a 1 kHz low-pass.
#include <cstdint>

#include "Biquad.h"

namespace ovrane {

struct HalfCycleRun {
  int32_t length;
  int32_t polarity;  // 1 positive, 0 negative
};

struct SubOctaveState {
  double y = 0.0;  // held output
  double g = 1.0;  // fade factor
  int32_t detectorPolarity = 0;
  int32_t carriedPolarity = 0;  // of the last, unfinished run of the previous segment
  int32_t runCount = 1;
  int32_t carriedLength = 0;
  int32_t lastLength = 0;    // L1: the last accepted half-cycle
  int32_t lengthBefore = 0;  // L2: the one before it
  uint8_t glitch = 0;
  uint8_t stable = 0;
  int32_t glitchStage = 0;
  int32_t glitchLength = 0;  // G
  uint8_t resolved = 0;
  int32_t divider = 0;  // 0 to 3
  int32_t lastRenderedPolarity = 1;
};

// x + 0.5 truncated for x > 0, else x - 0.5 truncated.
int32_t RoundToInt(float x);

class SubOctave {
 public:
  // The voice's tuning: the period tolerance in frames at 44.1 kHz (scaled with the rate) and
  // the factor of the half-wave level beyond which the comparator flips.
  static constexpr double kTolerance = 6.0;
  static constexpr double kCrossing = 2.0;

  explicit SubOctave(double rate, double tolerance = kTolerance, double crossing = kCrossing)
      : fToleranceAt44k(tolerance), fCrossing(crossing) {
    SetSampleRate(rate);
  }
  void SetSampleRate(double rate);

  // Over frames m .. m + n - 1 of each channel: finds the runs, repairs them, renders. Every
  // run list holds at least n + 1 runs. Buffers start at the slice start.
  void Process(const float* const* dry, const float* const* conditioned,
               const float* const* positiveHalves, const float* const* negativeHalves,
               float* const* outputs, HalfCycleRun* const* runLists, int32_t runCapacity,
               int32_t channels, int32_t n, int32_t m, SubOctaveState* states,
               BiquadState* lowPassStates) const;

  // The three steps, for one channel (the run list covers the segment's frames).
  // Compares in double precision: x against crossing × the half-wave level.
  static int32_t DetectRuns(const float* x, const float* positiveHalf, const float* negativeHalf,
                            int32_t n, SubOctaveState& state, HalfCycleRun* runs,
                            double crossing = kCrossing);
  int32_t CorrectRuns(HalfCycleRun* runs, int32_t count, int32_t capacity, int32_t n,
                      SubOctaveState& state) const;
  void RenderRuns(const float* dry, float* out, const HalfCycleRun* runs, int32_t count, int32_t n,
                  SubOctaveState& state, BiquadState& lowPass) const;

  const BiquadCoefficients& GetLowPass() const { return fLowPass; }
  double GetDecay() const { return fDecay; }
  int32_t GetTolerance() const { return fTolerance; }

 private:
  void Accept(int32_t h, SubOctaveState& s) const;
  // The carried form passes no runs.
  void MergeRun(int32_t x, HalfCycleRun* runs, int32_t& count, int32_t capacity, int32_t& i,
                SubOctaveState& s) const;

  BiquadCoefficients fLowPass{};
  double fDecay = 0.0;  // 20 Hz one-pole
  double fInvDecay = 0.0;
  int32_t fTolerance = 0;
  double fToleranceAt44k;
  double fCrossing;
};

}  // namespace ovrane
