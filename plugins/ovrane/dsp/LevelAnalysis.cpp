#include "LevelAnalysis.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"
#include "core/dsp/FilterRoutines.h"

namespace ovrane {

double OnePoleFor(double frequency, double rate) {
  return OnePoleCoefficient(static_cast<float>(kTwoPi * frequency / rate));
}

void LevelAnalysis::SetSampleRate(double rate) {
  trackerDecay = OnePoleFor(10.0, rate);
  peakDecay = OnePoleFor(20.0, rate);
  holdDecay = OnePoleFor(20.0, rate);
  levelCoef = OnePoleFor(20.0, rate);
  halfWaveCoef = OnePoleFor(12.0, rate);
  smoothingCoef = OnePoleFor(10.0, rate);
  holdFrames = static_cast<int32_t>(0.025 * rate);
}

void LevelAnalysis::Process(const float* const* conditioned, float* const* positivePeaks,
                            float* const* negativePeaks, float* const* levels,
                            float* const* positiveHalves, float* const* negativeHalves,
                            float* followerOut, RampPair sensitivity, int32_t channels,
                            int32_t frames, AnalysisState* states, bool squareActive,
                            bool squareStarted, bool followerNeeded,
                            uint8_t& followerStarted) const {
  const bool followerFresh = followerNeeded && !followerStarted;
  for (int32_t c = 0; c < channels; ++c) {
    AnalysisState& s = states[c];
    const float* x = conditioned[c];
    double level = s.level, pos = s.positiveHalf, neg = s.negativeHalf;
    for (int32_t i = 0; i < frames; ++i) {
      const double v = x[i];
      level = static_cast<float>((1.0 - levelCoef) * std::fabs(v) + levelCoef * level);
      pos = static_cast<float>((1.0 - halfWaveCoef) * std::max(v, 0.0) + halfWaveCoef * pos);
      neg = static_cast<float>((1.0 - halfWaveCoef) * std::min(v, 0.0) + halfWaveCoef * neg);
      levels[c][i] = static_cast<float>(level);
      positiveHalves[c][i] = static_cast<float>(pos);
      negativeHalves[c][i] = static_cast<float>(neg);
    }
    s.level = static_cast<float>(level);
    s.positiveHalf = static_cast<float>(pos);
    s.negativeHalf = static_cast<float>(neg);

    if (squareActive) {
      if (!squareStarted)
        s.positiveTracker = s.positivePeak = s.negativeTracker = s.negativePeak = 0.0f;
      float tp = s.positiveTracker, kp = s.positivePeak;
      float tn = s.negativeTracker, kn = s.negativePeak;
      for (int32_t i = 0; i < frames; ++i) {
        const float up = std::max(x[i], 0.0f), down = std::min(x[i], 0.0f);
        if (up >= tp) {
          tp = up;
          if (tp > kp) kp = tp;
        } else {
          tp = static_cast<float>(tp * trackerDecay);
        }
        if (tp < peakFloor && kp > 0.0001f) kp = static_cast<float>(kp * peakDecay);
        if (down <= tn) {
          tn = down;
          if (tn < kn) kn = tn;
        } else {
          tn = static_cast<float>(tn * trackerDecay);
        }
        if (tn > -peakFloor && kn < -0.0001f) kn = static_cast<float>(kn * peakDecay);
        positivePeaks[c][i] = kp;
        negativePeaks[c][i] = kn;
      }
      s.positiveTracker = tp;
      s.positivePeak = kp;
      s.negativeTracker = tn;
      s.negativePeak = kn;
    }

    if (followerNeeded) {
      if (followerFresh) {
        s.followerPeak = s.followerSecondPeak = s.firstHold = s.secondHold = s.follower = 0.0f;
        s.followerFlag = 0;
      }
      const float hold = static_cast<float>(holdFrames);
      for (int32_t i = 0; i < frames; ++i) {
        const float a = std::fabs(x[i]);
        // The second peak's candidate.
        float e;
        if (s.followerFlag) {
          if (a < 0.005f) s.followerFlag = 0;
          s.followerSecondPeak = 0.0f;
          e = 0.0f;
        } else if (a >= s.followerSecondPeak) {
          e = a;
          s.secondHold = 0.0f;
        } else if (s.secondHold < hold) {
          s.secondHold += 1.0f;
          e = s.followerSecondPeak;
        } else {
          e = static_cast<float>(s.followerSecondPeak * holdDecay);
        }
        // The peak the follower holds.
        float o;
        if (a >= s.followerPeak) {
          s.followerPeak = o = a;
          s.followerFlag = 1;
          s.firstHold = s.secondHold = 0.0f;
        } else if (s.firstHold < hold) {
          s.firstHold += 1.0f;
          s.followerSecondPeak = e;
          o = s.followerPeak;
        } else {
          const float d = static_cast<float>(s.followerPeak * holdDecay);
          if (d > e) {
            s.followerSecondPeak = e;
            s.followerPeak = o = d;
          } else {
            s.followerPeak = o = e;
            s.followerFlag = 1;
            s.firstHold = s.secondHold = 0.0f;
          }
        }
        s.follower = static_cast<float>((1.0 - smoothingCoef) * o + smoothingCoef * s.follower);
        const float gain = sensitivity.value + static_cast<float>(i) * sensitivity.change;
        const float out = std::min(s.follower * gain, 1.0f);
        followerOut[i] = c == 0 ? out : std::max(followerOut[i], out);
      }
    }
  }
  if (followerNeeded) followerStarted = 1;
}

}  // namespace ovrane
