#include "SynthFollower.h"

#include <algorithm>
#include <cmath>

namespace drommel {

using ovrane::LogCurve;
using ovrane::RampPair;

const LogCurve SynthFollower::kSweepRateCurve =
    LogCurve::FromRange(0.05555555555555558, 168.05555555555554, -1.9444444444444444);
const LogCurve SynthFollower::kMasterVolumeCurve =
    LogCurve::FromRange(0.16835016835016833, 8.108350168350169, 0.16835016835016833);

SynthFollower::SynthFollower(double rate, const FollowerTuning& tuning)
    : fTuning(tuning),
      fEnvelope(rate),
      fSweep(rate, LogCurve::FromRange(tuning.triggerLow, tuning.triggerHigh, tuning.triggerBias),
             kSweepRateCurve),
      fInputStage(rate),
      fBandLimiter(rate),
      fSubOctave(rate, tuning.toleranceAt44k, tuning.crossing),
      fOctave(rate, tuning.octaveHighPass),
      fLadder(rate, kInitialCutoff, kInitialFeedback),
      fPosition{std::log2(kInitialCutoff), 0.0f, false} {
  fEnvelope.peakFloor = tuning.peakFloor;
}

SynthFollower::~SynthFollower() = default;

void SynthFollower::ComputeCoefficients(double rate) {
  fEnvelope.SetSampleRate(rate);
  fSweep.SetSampleRate(rate);
  fInputStage.SetSampleRate(rate);
  fBandLimiter.SetSampleRate(rate);
  fSubOctave.SetSampleRate(rate);
  fOctave.SetSampleRate(rate);
}

void SynthFollower::SetSampleRate(double rate) {
  ComputeCoefficients(rate);
  fLadder.SetSampleRate(rate, kInitialCutoff, kInitialFeedback);
}

FilterRamps SynthFollower::FilterRampsForSegment(float f, float r, const RampPair* params,
                                                 int32_t n, int32_t b) {
  FilterRamps ramps;
  const float c0 = static_cast<float>(std::exp2(double(f) - 1.0) * 2.0);
  const float fEnd = f + static_cast<float>(n) * r;
  const float c1 = static_cast<float>(std::exp2(double(fEnd) - 1.0) * 2.0);
  ramps.cutoff = c0;
  ramps.cutoffStep = (c1 - c0) / static_cast<float>(n);
  const RampPair resonance = params[kResonance];
  const float rho0 = resonance.At(b);
  const float rho1 = rho0 + static_cast<float>(n) * resonance.change;
  ramps.feedback = kResonanceToFeedback * rho0;
  ramps.feedbackStep = (kResonanceToFeedback * rho1 - ramps.feedback) * static_cast<float>(1.0 / n);
  return ramps;
}

namespace {

// The dry input and the three voices, each with its gain ramped over the slice.
void Mix(const float* raw, const float* sub, const float* square, const float* octave, float* mix,
         const RampPair* params, int32_t n, int32_t b) {
  const RampPair dryGain = params[kOriginalSignalGain], subGain = params[kSubOctaveGain];
  const RampPair squareGain = params[kSquareGain], octaveGain = params[kOctaveGain];
  for (int32_t t = b; t < b + n; ++t)
    mix[t] = dryGain.At(t) * raw[t] + subGain.At(t) * sub[t] + squareGain.At(t) * square[t] +
             octaveGain.At(t) * octave[t];
}

}  // namespace

template <int N>
void SynthFollowerMonoStereoTemplate<N>::SetMaxBlockLength(int32_t frames) {
  this->fMaxFrames = std::max(frames, 0);
  const size_t size = static_cast<size_t>(this->fMaxFrames);
  const size_t buffers = size_t(N) * kBuffersPerChannel + (N == 2 ? 1 : 0);
  if (size == 0) {
    std::vector<float>().swap(fBlock);
    for (auto& runs : fRuns) std::vector<ovrane::HalfCycleRun>().swap(runs);
    return;
  }
  fBlock.assign(buffers * size, 0.0f);
  // A run repair may insert one run beyond one per frame.
  for (auto& runs : fRuns) runs.assign(size + 1, ovrane::HalfCycleRun{0, 0});
}

template <int N>
void SynthFollowerMonoStereoTemplate<N>::Render(const float* const* in, float* const* out,
                                                const RampPair* params, int32_t frames) {
  if (frames <= 0 || frames > this->fMaxFrames) return;
  // A sample that is not a number (or infinite) reads as silence: the states never clear, so
  // one such sample would otherwise silence the voice for good.
  const float* dry[N];
  for (int c = 0; c < N; ++c) {
    float* copy = Channel(kInput, c);
    for (int32_t i = 0; i < frames; ++i) copy[i] = std::isfinite(in[c][i]) ? in[c][i] : 0.0f;
    dry[c] = copy;
  }
  float *level[N], *posHalf[N], *negHalf[N], *x[N], *sub[N], *posHold[N], *negHold[N];
  float *square[N], *octave[N], *mix[N];
  ovrane::HalfCycleRun* runs[N];
  for (int c = 0; c < N; ++c) {
    level[c] = Channel(kLevel, c);
    posHalf[c] = Channel(kPositiveHalf, c);
    negHalf[c] = Channel(kNegativeHalf, c);
    x[c] = Channel(kConditioned, c);
    sub[c] = Channel(kSubOctave, c);
    posHold[c] = Channel(kPositiveHold, c);
    negHold[c] = Channel(kNegativeHold, c);
    square[c] = Channel(kSquare, c);
    octave[c] = Channel(kOctave, c);
    mix[c] = Channel(kMix, c);
    runs[c] = fRuns[c].data();
  }

  // The whole slice: conditioning, then the level, half-wave and hold followers.
  this->fInputStage.Process(dry, x, N, frames, fInputStates, fFirstOrderStates);
  uint8_t noFollower = 1;
  this->fEnvelope.Process(x, posHold, negHold, level, posHalf, negHalf, nullptr, {0.0f, 0.0f}, N,
                          frames, fEnvelopeStates, true, true, false, noFollower);
  const float* triggerLevel = level[0];
  if constexpr (N == 2) {
    float* combined = CombinedLevel();
    for (int32_t i = 0; i < frames; ++i) combined[i] = std::max(level[0][i], level[1][i]);
    triggerLevel = combined;
  }

  // Segments over which the cutoff moves in a straight line.
  for (int32_t b = 0; b < frames;) {
    const SweepSegment s =
        this->fSweep.NextSegment(triggerLevel, params, frames - b, b, this->fPosition);
    this->fGate.store(s.gate ? 1 : 0, std::memory_order_relaxed);
    const int32_t n = s.length;
    if (n <= 0) continue;  // the sweep ended right here
    this->fSubOctave.Process(dry, x, posHalf, negHalf, sub, runs, this->fMaxFrames + 1, N, n, b,
                             fSubStates, fSubLowPass);
    ovrane::RenderOctave(this->fOctave, x, octave, N, n, b, fOctaveHighPass, fOctaveLowPass,
                         kOctaveGain);
    ovrane::RenderSquare(this->fBandLimiter, x, square, posHold, negHold, level, N, n, b,
                         fSquareLowPass, fSquareHighPass, kSquareGain,
                         this->fTuning.squareDeadZone);
    for (int c = 0; c < N; ++c) Mix(dry[c], sub[c], square[c], octave[c], mix[c], params, n, b);
    this->fLadder.Process(mix, out, fLadderStates, N,
                          FilterRampsForSegment(s.frequency, s.rate, params, n, b), b, n);
    const RampPair volume = ovrane::ComputeLogRamp(
        kMasterVolumeCurve, {params[kMasterVolume].At(b), params[kMasterVolume].change}, n);
    for (int c = 0; c < N; ++c)
      for (int32_t i = 0; i < n; ++i)
        out[c][b + i] *= volume.value + static_cast<float>(i) * volume.change;
    b += n;
  }
}

template class SynthFollowerMonoStereoTemplate<1>;
template class SynthFollowerMonoStereoTemplate<2>;

}  // namespace drommel
