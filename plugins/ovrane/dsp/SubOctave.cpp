#include "SubOctave.h"

#include <algorithm>
#include <cmath>

#include "core/dsp/FilterRoutines.h"

namespace ovrane {

// Half away from zero by adding a half and truncating, in single precision: the detector's
// run lengths depend on exactly this.
// NOLINTNEXTLINE(bugprone-incorrect-roundings)
int32_t RoundToInt(float x) { return x > 0.0f ? int32_t(x + 0.5f) : int32_t(x - 0.5f); }

void SubOctave::SetSampleRate(double rate) {
  fDecay = OnePoleCoefficient(static_cast<float>(kTwoPi * 20.0 / rate));
  fInvDecay = 1.0 / fDecay;
  fLowPass = ButterworthLowPass(1000.0, rate);
  const double tolerance = fToleranceAt44k * rate / 44100.0;
  fTolerance = static_cast<int32_t>(tolerance < 0.0 ? tolerance - 0.5 : tolerance + 0.5);
}

int32_t SubOctave::DetectRuns(const float* x, const float* positiveHalf, const float* negativeHalf,
                              int32_t n, SubOctaveState& state, HalfCycleRun* runs,
                              double crossing) {
  auto crosses = [&](int32_t p, int32_t j) {
    return p == 1 ? x[j] < crossing * negativeHalf[j] : x[j] > crossing * positiveHalf[j];
  };
  int32_t p = state.detectorPolarity;
  if (crosses(p, 0)) p ^= 1;
  int32_t count = 0, f = 0, sum = 0;
  while (f < n - 1) {
    int32_t j = f + 1;
    while (j < n && !crosses(p, j)) ++j;
    if (j == n) break;
    runs[count++] = {j - f, p};
    sum += j - f;
    p ^= 1;
    f = j;
  }
  runs[count++] = {n - sum, p};
  state.detectorPolarity = p;
  state.runCount = count;
  return count;
}

void SubOctave::Accept(int32_t h, SubOctaveState& s) const {
  const int32_t tol = fTolerance;
  if (s.lengthBefore == 0 || s.lastLength == 0) {
  } else if (s.stable) {
    if (h < s.lengthBefore - tol) {
      s.glitch = 1;
      s.glitchStage = 1;
      s.glitchLength = h;
      s.resolved = 0;
      return;
    }
    if (h > s.lengthBefore + tol) s.stable = 0;
  } else if (s.lengthBefore - tol < h && h < s.lengthBefore + tol) {
    s.stable = 1;
  }
  s.lengthBefore = s.lastLength;
  s.lastLength = h;
}

void SubOctave::MergeRun(int32_t x, HalfCycleRun* runs, int32_t& count, int32_t capacity,
                         int32_t& i, SubOctaveState& s) const {
  const int32_t tol = fTolerance;
  const int32_t u = s.glitchLength + x;
  if (s.glitchStage == 1) {
    const int32_t period = s.lastLength + s.lengthBefore;
    if (period - tol < u && u < period + tol) {
      // The glitch and this run make one period: rescale the lengths and re-cut at L2.
      s.glitch = 0;
      const float ratio = static_cast<float>(u) / static_cast<float>(period);
      s.lengthBefore = RoundToInt(static_cast<float>(s.lengthBefore) * ratio);
      s.lastLength = RoundToInt(static_cast<float>(s.lastLength) * ratio);
      if (runs && !s.resolved) {
        if (i > 0) {
          runs[i - 1].length = s.lengthBefore;
          runs[i].length = x + s.glitchLength - s.lengthBefore;
        } else if (count < capacity) {
          for (int32_t k = count; k > 1; --k) runs[k] = runs[k - 1];
          runs[1] = {x + s.glitchLength - s.lengthBefore, runs[0].polarity};
          runs[0] = {s.lengthBefore, runs[0].polarity ^ 1};
          ++count;
          ++i;
        }
      }
    } else if (u > s.lengthBefore + tol) {
      s.glitch = 0;
      s.stable = 0;
    } else {
      s.glitchLength = u;
      s.glitchStage = 2;
      if (runs) runs[i].polarity ^= 1;  // joins the glitch's half-cycle
    }
  } else {
    s.glitch = 0;
    if (!(s.lengthBefore - tol < u && u < s.lengthBefore + tol)) s.stable = 0;
    s.lengthBefore = s.lastLength;
    s.lastLength = u;
  }
}

namespace {
// A run that goes on for hours (an input that never crosses) stops growing here: far longer
// than any period, so the repairs decide as they would, and no sum of lengths overflows.
constexpr int64_t kLongestRun = int64_t(1) << 28;
}  // namespace

int32_t SubOctave::CorrectRuns(HalfCycleRun* runs, int32_t count, int32_t capacity, int32_t n,
                               SubOctaveState& s) const {
  const int32_t tol = fTolerance;
  // 1. The run carried over from the last segment.
  if (runs[0].polarity == s.carriedPolarity) {
    runs[0].length =
        int32_t(std::min(int64_t(runs[0].length) + int64_t(s.carriedLength), kLongestRun));
  } else if (s.glitch) {
    int32_t none = 0;
    MergeRun(s.carriedLength, nullptr, count, capacity, none, s);
  } else {
    Accept(s.carriedLength, s);
  }
  // 2. The complete runs.
  for (int32_t i = 0; i < count - 1; ++i) {
    if (s.glitch)
      MergeRun(runs[i].length, runs, count, capacity, i, s);
    else
      Accept(runs[i].length, s);
  }
  // 3. The last run goes on into the next segment.
  s.carriedLength = runs[count - 1].length;
  s.carriedPolarity = runs[count - 1].polarity;
  // 4. A glitch still open at the segment's end.
  if (s.glitch) {
    const int32_t r = count - 1;
    const int32_t u = s.glitchLength + runs[r].length;
    if (s.glitchStage == 1) {
      if (u > s.lastLength + s.lengthBefore + tol) {
        s.lengthBefore = s.lastLength;
        s.lastLength = s.glitchLength;
        s.glitch = 0;
        s.stable = 0;
      } else if (!s.resolved) {
        if (u > s.lengthBefore) {
          if (r > 0) {
            runs[r - 1].length = s.lengthBefore;
            runs[r].length = u - s.lengthBefore;
          } else if (count < capacity) {
            runs[1] = {u - s.lengthBefore, runs[0].polarity};
            runs[0] = {s.lengthBefore, runs[0].polarity ^ 1};
            ++count;
          }
          s.resolved = 1;
        } else {
          runs[r].polarity ^= 1;
        }
      }
    } else if (u > s.lengthBefore + tol) {
      s.glitch = 0;
      s.stable = 0;
    }
  }
  // 5. The runs cover the segment exactly.
  int32_t others = 0;
  for (int32_t k = 1; k < count; ++k) others += runs[k].length;
  runs[0].length = n - others;
  s.runCount = count;
  return count;
}

void SubOctave::RenderRuns(const float* dry, float* out, const HalfCycleRun* runs, int32_t count,
                           int32_t n, SubOctaveState& s, BiquadState& lowPass) const {
  double y = s.y, g = s.g;
  int32_t frame = 0;
  for (int32_t r = 0; r < count && frame < n; ++r) {
    if (runs[r].polarity != s.lastRenderedPolarity) s.divider = (s.divider + 1) & 3;
    const bool on = (s.divider >> 1) & 1;
    // A repair can leave a run longer than what is left (and the first one short); the frames
    // written never leave the segment.
    const int32_t end = std::min(n, frame + std::max(0, runs[r].length));
    for (; frame < end; ++frame) {
      if (on) {
        y = 1.5 * dry[frame] * (1.0 - g) + g * y;
        g = (g - 2.0) * fInvDecay + 2.0;
        if (g < 0.0) g = 0.0;
      } else {
        g = 1.0;
        y = fDecay * y;
      }
      out[frame] = static_cast<float>(RunBiquad(fLowPass, lowPass, y));
    }
    s.lastRenderedPolarity = runs[r].polarity;
  }
  // Frames the runs left uncovered hold the decaying value.
  for (; frame < n; ++frame) {
    g = 1.0;
    y = fDecay * y;
    out[frame] = static_cast<float>(RunBiquad(fLowPass, lowPass, y));
  }
  s.y = y;
  s.g = g;
}

void SubOctave::Process(const float* const* dry, const float* const* conditioned,
                        const float* const* positiveHalves, const float* const* negativeHalves,
                        float* const* outputs, HalfCycleRun* const* runLists, int32_t runCapacity,
                        int32_t channels, int32_t n, int32_t m, SubOctaveState* states,
                        BiquadState* lowPassStates) const {
  if (n <= 0) return;
  for (int32_t c = 0; c < channels; ++c) {
    SubOctaveState& s = states[c];
    HalfCycleRun* runs = runLists[c];
    int32_t count = DetectRuns(conditioned[c] + m, positiveHalves[c] + m, negativeHalves[c] + m, n,
                               s, runs, fCrossing);
    count = CorrectRuns(runs, count, runCapacity, n, s);
    RenderRuns(dry[c] + m, outputs[c] + m, runs, count, n, s, lowPassStates[c]);
  }
}

}  // namespace ovrane
