#pragma once
// The voice's resonant low-pass: four identical one-pole stages (the low-pass halves of
// first-order allpasses) with negative feedback from the last stage to the input, solved per
// frame without a delay in the loop. Cutoff and feedback follow their controls through
// slope-limited ramps; the coefficients are computed at the ends of ramp pieces and glide
// linearly in between.
#include <cstdint>

#include "ParamRamps.h"
#include "RampPair.h"

namespace ovrane {

struct AllpassPair {
  double a;  // first-order allpass coefficient of the cutoff
  double k;  // feedback factor, -3.5 × resonance
};

// t = tan(π·cutoff / rate), a = (t - 1) / (t + 1); k passed through. Cutoffs are limited to
// 0.49 × the rate, where a stays inside (-1, 1).
AllpassPair ComputeAllpassCoefficient(float cutoff, double k, double rate);

struct SolverTerms {
  double a, k, a1, p4, am1p4, twoA2m1, p4k;
};
SolverTerms ComputeSolverTerms(AllpassPair pair);
// The fourth stage's output when the ladder's input is x + k·y.
double SolveLadderOutput(const SolverTerms& t, double x, double s0, double s1, double s2,
                         double s3);

struct LadderState {
  double s[4] = {0.0, 0.0, 0.0, 0.0};
};

// One stretch's controls: cutoff in Hz and its change per frame, k and its change per frame.
struct ControlPair {
  float cutoff, cutoffChange, k, kChange;
};

constexpr float kResonanceToFeedback = -3.5f;
constexpr int32_t kSubBlockFrames = 32;

class LadderFilter {
 public:
  enum { kCutoffEntry = 0, kFeedbackEntry = 1 };
  static constexpr float kCutoffGlide = 39.0625f;        // Hz per frame
  static constexpr float kFeedbackGlide = 0.001953125f;  // per frame
  static constexpr int32_t kLongestGlide = 128;

  // Stores the rate and the ramp limits (the reset that follows refreshes the coefficients).
  void SetSampleRate(double rate);
  // Both entries restart from the start pairs {value, change}, coefficients from their values.
  void Reset(RampPair cutoffStart, RampPair feedbackStart);

  // In place on frames m .. m + n - 1 of each channel. `plain` holds the ramp-bank pairs
  // {cutoff log2 Hz, resonance}; the rows (from index 0) hold the modulated controls, read
  // when the flags say so, one control pair per 32-frame sub-block then.
  void ProcessSegment(float* const* channels, const float* cutoffRow, const float* resonanceRow,
                      RampPair plainCutoff, RampPair plainResonance, ControlPair* subBlocks,
                      LadderState* states, int32_t channelCount, int32_t n, int32_t m,
                      bool cutoffModulated, bool resonanceModulated);
  void RunControlled(float* const* channels, LadderState* states, int32_t channelCount,
                     ControlPair controls, int32_t start, int32_t frames);

  void ProcessVariantA(float* const* channels, int32_t channelCount, int32_t frames, int32_t start,
                       double da, double dk, LadderState* states);
  void ProcessVariantB(float* const* channels, int32_t channelCount, int32_t frames, int32_t start,
                       LadderState* states) const;

  const AllpassPair& GetCoefficients() const { return fPair; }
  const RampEntry& GetEntry(int32_t i) const { return fRamps[i]; }
  double GetSampleRate() const { return fRate; }

 private:
  double fRate = 44100.0;
  AllpassPair fPair{0.0, 0.0};
  RampEntry fRamps[2];
};

ControlPair MakeControlPair(RampPair cutoff, RampPair resonance, int32_t n, int32_t m);
void MakeSubBlockControls(RampPair cutoff, RampPair resonance, const float* cutoffRow,
                          const float* resonanceRow, int32_t subBlocks, int32_t lastFrames,
                          int32_t m, bool cutoffModulated, bool resonanceModulated,
                          ControlPair* out);

}  // namespace ovrane
