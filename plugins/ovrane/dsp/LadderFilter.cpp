#include "LadderFilter.h"

#include <cmath>

namespace ovrane {

AllpassPair ComputeAllpassCoefficient(float cutoff, double k, double rate) {
  const double limit = 0.49 * rate;
  const double f = cutoff > limit ? limit : cutoff;
  const double t = std::tan(M_PI * f / rate);
  return {(t - 1.0) / (t + 1.0), k};
}

SolverTerms ComputeSolverTerms(AllpassPair pair) {
  const double a = pair.a, a1 = a + 1.0;
  const double p4 = a1 * a1 * a1 * a1;
  return {a, pair.k, a1, p4, (a - 1.0) * p4, 2.0 * (a * a - 1.0), p4 * pair.k};
}

double SolveLadderOutput(const SolverTerms& t, double x, double s0, double s1, double s2,
                         double s3) {
  const double inner = ((s1 * t.a + s1 + 2.0 * s2) * t.a1 + 4.0 * s3) * t.twoA2m1;
  return (inner + s0 * t.am1p4 - x * t.p4) / (t.p4k - 16.0);
}

namespace {

// One frame: the output, then the four stages driven by x + k·y.
inline float LadderFrame(const SolverTerms& t, double x, double* s) {
  const double y = SolveLadderOutput(t, x, s[0], s[1], s[2], s[3]);
  const double v = x + t.k * y;
  const double a = t.a;
  const double w0 = v - a * s[0];
  const double l1 = (a * w0 + s[0] + v) / 2.0;
  const double w1 = l1 - a * s[1];
  const double l2 = (a * w1 + s[1] + l1) / 2.0;
  const double w2 = l2 - a * s[2];
  const double l3 = (a * w2 + s[2] + l2) / 2.0;
  const double w3 = l3 - a * s[3];
  s[0] = w0;
  s[1] = w1;
  s[2] = w2;
  s[3] = w3;
  return static_cast<float>(y);
}

}  // namespace

void LadderFilter::SetSampleRate(double rate) {
  fRate = rate;
  fRamps[kCutoffEntry].maxChange = kCutoffGlide;
  fRamps[kFeedbackEntry].maxChange = kFeedbackGlide;
  fRamps[kCutoffEntry].longestPiece = fRamps[kFeedbackEntry].longestPiece = kLongestGlide;
}

void LadderFilter::Reset(RampPair cutoffStart, RampPair feedbackStart) {
  InitSmoothedValue(fRamps[kCutoffEntry], cutoffStart.value);
  InitSmoothedValue(fRamps[kFeedbackEntry], feedbackStart.value);
  fPair = ComputeAllpassCoefficient(cutoffStart.value, feedbackStart.value, fRate);
}

void LadderFilter::ProcessVariantB(float* const* channels, int32_t channelCount, int32_t frames,
                                   int32_t start, LadderState* states) const {
  const SolverTerms terms = ComputeSolverTerms(fPair);
  for (int32_t c = 0; c < channelCount; ++c) {
    float* x = channels[c] + start;
    double s[4] = {states[c].s[0], states[c].s[1], states[c].s[2], states[c].s[3]};
    for (int32_t i = 0; i < frames; ++i) x[i] = LadderFrame(terms, x[i], s);
    for (int j = 0; j < 4; ++j) states[c].s[j] = s[j];
  }
}

void LadderFilter::ProcessVariantA(float* const* channels, int32_t channelCount, int32_t frames,
                                   int32_t start, double da, double dk, LadderState* states) {
  for (int32_t c = 0; c < channelCount; ++c) {
    float* x = channels[c] + start;
    AllpassPair pair = fPair;
    SolverTerms terms = ComputeSolverTerms(pair);
    double s[4] = {states[c].s[0], states[c].s[1], states[c].s[2], states[c].s[3]};
    for (int32_t i = 0; i < frames; ++i) {
      x[i] = LadderFrame(terms, x[i], s);
      pair.a += da;
      pair.k += dk;
      terms = ComputeSolverTerms(pair);
    }
    for (int j = 0; j < 4; ++j) states[c].s[j] = s[j];
  }
  fPair.a += frames * da;
  fPair.k += frames * dk;
}

void LadderFilter::RunControlled(float* const* channels, LadderState* states, int32_t channelCount,
                                 ControlPair controls, int32_t start, int32_t frames) {
  const RampPair targets[2] = {{controls.cutoff, controls.cutoffChange},
                               {controls.k, controls.kChange}};
  ParamRamps::SetTargets(fRamps, targets, frames, 2);
  while (frames > 0) {
    bool changed = false;
    RampPair current[2];
    int32_t c = ParamRamps::Step(fRamps, current, 2, changed);
    if (c < 1) c = 1;
    if (c > frames) c = frames;
    if (current[0].change != 0.0f || current[1].change != 0.0f) {
      const float fc = static_cast<float>(c);
      const AllpassPair end =
          ComputeAllpassCoefficient(current[0].value + fc * current[0].change,
                                    current[1].value + fc * current[1].change, fRate);
      const double u = static_cast<float>(1.0 / c);
      ProcessVariantA(channels, channelCount, c, start, (end.a - fPair.a) * u,
                      (end.k - fPair.k) * u, states);
    } else {
      if (changed) fPair = ComputeAllpassCoefficient(current[0].value, current[1].value, fRate);
      ProcessVariantB(channels, channelCount, c, start, states);
    }
    ParamRamps::Advance(fRamps, c, 2);
    start += c;
    frames -= c;
  }
}

ControlPair MakeControlPair(RampPair cutoff, RampPair resonance, int32_t n, int32_t m) {
  ControlPair p;
  const double v = cutoff.value + double(m) * cutoff.change;
  p.cutoff = static_cast<float>(std::exp2(v));
  p.cutoffChange =
      cutoff.change != 0.0f
          ? (static_cast<float>(std::exp2(v + double(n) * cutoff.change)) - p.cutoff) / float(n)
          : 0.0f;
  const float r = resonance.value + static_cast<float>(m) * resonance.change;
  p.k = kResonanceToFeedback * r;
  p.kChange =
      resonance.change != 0.0f
          ? (kResonanceToFeedback * (r + static_cast<float>(n) * resonance.change) - p.k) / float(n)
          : 0.0f;
  return p;
}

void MakeSubBlockControls(RampPair cutoff, RampPair resonance, const float* cutoffRow,
                          const float* resonanceRow, int32_t subBlocks, int32_t lastFrames,
                          int32_t m, bool cutoffModulated, bool resonanceModulated,
                          ControlPair* out) {
  for (int32_t i = 0; i < subBlocks; ++i) {
    const int32_t first = kSubBlockFrames * i;
    const int32_t e = i == subBlocks - 1 && lastFrames > 0 ? lastFrames : kSubBlockFrames;
    auto line = [&](bool modulated, const float* row, RampPair plain, float& p, float& f) {
      if (modulated) {
        p = row[first];
        f = e >= 2 ? (row[first + e - 1] - p) / static_cast<float>(e - 1) : 0.0f;
      } else {
        p = plain.value + static_cast<float>(m + first) * plain.change;
        f = plain.change;
      }
    };
    float p, f;
    line(cutoffModulated, cutoffRow, cutoff, p, f);
    ControlPair& c = out[i];
    c.cutoff = static_cast<float>(std::exp2(double(p)));
    c.cutoffChange =
        f != 0.0f ? (static_cast<float>(std::exp2(double(p + e * f))) - c.cutoff) / float(e) : 0.0f;
    line(resonanceModulated, resonanceRow, resonance, p, f);
    c.k = kResonanceToFeedback * p;
    c.kChange = f != 0.0f ? (kResonanceToFeedback * (p + e * f) - c.k) / float(e) : 0.0f;
  }
}

void LadderFilter::ProcessSegment(float* const* channels, const float* cutoffRow,
                                  const float* resonanceRow, RampPair plainCutoff,
                                  RampPair plainResonance, ControlPair* subBlocks,
                                  LadderState* states, int32_t channelCount, int32_t n, int32_t m,
                                  bool cutoffModulated, bool resonanceModulated) {
  if (n <= 0) return;
  if (!cutoffModulated && !resonanceModulated) {
    RunControlled(channels, states, channelCount,
                  MakeControlPair(plainCutoff, plainResonance, n, m), m, n);
    return;
  }
  const int32_t count = (n + kSubBlockFrames - 1) / kSubBlockFrames;
  const int32_t last = n - kSubBlockFrames * (n / kSubBlockFrames);
  MakeSubBlockControls(plainCutoff, plainResonance, cutoffRow, resonanceRow, count, last, m,
                       cutoffModulated, resonanceModulated, subBlocks);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t frames = i == count - 1 && last > 0 ? last : kSubBlockFrames;
    RunControlled(channels, states, channelCount, subBlocks[i], m + kSubBlockFrames * i, frames);
  }
}

}  // namespace ovrane
