#include "Modulators.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"
#include "LevelAnalysis.h"

namespace ovrane {

using VEXA_QXR_Lumora::Generator;

const LogCurve Modulators::kEnvelopeTimeCurve =
    LogCurve::FromRange(736.3636363636364, 3636.3636363636365, 636.3636363636364);

void RectangleSmoother::SetSampleRate(double rate) { fCoefficient = OnePoleFor(100.0, rate); }

void RectangleSmoother::Process(float* row, int32_t n) {
  double v = fValue;
  for (int32_t i = 0; i < n; ++i) {
    v = static_cast<float>((1.0 - fCoefficient) * row[i] + fCoefficient * v);
    row[i] = static_cast<float>(v);
  }
  fValue = static_cast<float>(v);
}

Modulators::Modulators() {
  for (int32_t lfo = 0; lfo < 2; ++lfo) {
    for (int32_t instance = 0; instance < 2; ++instance) {
      const int32_t j = lfo * 2 + instance;
      fOscillators[kSine * 4 + j] = &fSines[j];
      fOscillators[kRectangle * 4 + j] = &fRectangles[j];
      fOscillators[kTriangle * 4 + j] = &fTriangles[j];
      fOscillators[kSaw * 4 + j] = &fSaws[j];
    }
  }
}

void Modulators::Allocate(int32_t maxFrames) {
  const size_t frames = static_cast<size_t>(std::max(maxFrames, 0));
  fRows.assign(frames * kRows, 0.0f);
  fScratchA.assign(frames, 0.0f);
  fScratchB.assign(frames, 0.0f);
}

void Modulators::SetSampleRate(double rate) {
  fSampleRate = rate;
  for (auto& e : fEnvelopes) e.SetSampleRate(static_cast<float>(rate));
  for (auto& pair : fSmoothers)
    for (auto& s : pair) s.SetSampleRate(rate);
  for (Generator* o : fOscillators) o->SetSampleRate(static_cast<float>(rate));
}

void Modulators::Reset() {
  for (auto& state : fEnvelopeStates) {
    state.SetMode(1);
    state.SetLevel(1.0f);
    state.Release(1.0f);
  }
  for (auto& saw : fSaws) saw.SetShape(0.01f);  // a falling saw
  fPattern.SetHoldFraction(1.0f);
  fPattern.SetEnabled(true);
}

void Modulators::ControlUpdate(const RampPair* params, bool gateChanged, bool gateOpen, int32_t m,
                               int32_t n, int32_t N, const bool lfoNeeded[2],
                               const Tempo& sliceTempo, const float* followerOut, bool stereo) {
  fStride = N;
  // The host's position is the slice's; a segment further in locks to where it starts, so
  // that a gate change inside a slice does not throw the LFOs and the pattern back.
  Tempo tempo = sliceTempo;
  if (tempo.IsUsable()) tempo.position += m * tempo.invBeatLength;
  // 1. Envelopes: times from the curve at both ends of the slice, straight between.
  auto timeAt = [&](int32_t entry) {
    const RampPair p = params[entry];
    const double e0 = kEnvelopeTimeCurve(p.value);
    const double e1 = kEnvelopeTimeCurve(p.value + static_cast<float>(N) * p.change);
    return static_cast<float>(e0 + m * (e1 - e0) / N);
  };
  for (int32_t e = 0; e < 2; ++e) {
    auto& adsr = fEnvelopes[e];
    auto& state = fEnvelopeStates[e];
    if (gateChanged && gateOpen) {
      const float attack = timeAt(kEnvelope1Attack + e);
      adsr.SetAttack(attack, attack);
      adsr.SetDecay(timeAt(kEnvelope1Decay + e));
      adsr.SetSustain(params[kEnvelope1Sustain + e].At(m));
      state.Start(1.0f);
      fFinished[0] = fFinished[1] = 0;
    } else if (gateChanged) {
      const float release = timeAt(kEnvelope1Release + e);
      adsr.SetRelease(release, release);
      state.Release(1.0f);
    } else if (state.IsFinished(kFinishedThreshold)) {
      fFinished[e] = 1;
    }
    adsr.Render(state, MutableRow(e), nullptr, n);
  }

  // 2. LFO rates; while the transport plays, phases locked to the song position.
  const bool synced = tempo.IsUsable();
  for (int32_t lfo = 0; lfo < 2 && synced; ++lfo) {
    const double length =
        NoteValue(TruncateToInt(params[kLfo1Rate + lfo].value), tempo.barLength / tempo.scale);
    const double frequency = 1.0 / (length * tempo.scale * tempo.beatLength / fSampleRate);
    double phase = tempo.beatLength / fSampleRate * tempo.position * frequency;
    phase -= std::floor(phase);
    for (int32_t w = 0; w < 4; ++w) {
      Generator& o = Oscillator(w, lfo, 0);
      o.SetFrequency(static_cast<float>(frequency));
      if (tempo.playing) o.SetPhase(static_cast<float>(phase));
    }
  }

  // 3. The LFOs of this segment.
  LfoRecord records[2];
  for (int32_t lfo = 0; lfo < 2; ++lfo)
    records[lfo] = {std::clamp(TruncateToInt(params[kLfo1Waveform + lfo].value), 0, 3),
                    TruncateToInt(params[kLfo1Rate + lfo].value), tempo.playing ? 1 : 0};
  RenderLfos(records, N, n, lfoNeeded);

  // 4. The pattern.
  const int32_t steps = std::clamp(TruncateToInt(params[kPatternSteps].value + 1.0f), 1, 16);
  fPattern.SetStepCount(steps);
  fPatternStep = fPattern.GetCurrentStep() + 1;
  uint32_t bits = 0;
  for (int32_t k = 0; k < steps; ++k)
    if (TruncateToInt(params[kPatternStage1 + k].value) != 0) bits |= 1u << k;
  fPattern.SetStepBits(bits);
  float a = params[kPatternAttack].At(m) * 0.01f, r = params[kPatternRelease].At(m) * 0.01f;
  if (a + r > 1.0f) {
    a = a / (a + r);
    r = 1.0f - a;
  }
  fPattern.SetAttackFraction(a);
  fPattern.SetReleaseFraction(r);
  fPattern.SetHoldFraction(1.0f - (a + r));
  fPattern.SetSpeed(TruncateToInt(params[kPatternSpeed].value), tempo);
  fPattern.Render(MutableRow(4), n);

  // 5. The source of each destination.
  static constexpr int32_t kRowOf[7] = {-1, 0, 1, -1, 2, 3, 4};
  const int32_t destinations = stereo ? kBankSize : kPanOrWidth;
  for (int32_t d = 0; d < kBankSize; ++d) {
    fSources[d] = nullptr;
    if (d >= destinations) continue;
    const int32_t modulator = TruncateToInt(params[DestinationOf(d).modulator].value);
    if (modulator == 3)
      fSources[d] = followerOut ? followerOut + m : nullptr;
    else if (modulator >= 1 && modulator <= 6)
      fSources[d] = Row(kRowOf[modulator]);
  }
}

void Modulators::RenderOscillator(int32_t waveform, int32_t lfo, int32_t instance, float* out,
                                  int32_t n) {
  Oscillator(waveform, lfo, instance).Render(out, nullptr, n);
  if (waveform == kRectangle) fSmoothers[lfo][instance].Process(out, n);
}

void Modulators::Crossfade(LfoState& state, const float* a, const float* b, float* row, int32_t n) {
  double p = state.position;
  int32_t i = 0;
  for (; i < n && p < 1.0; ++i) {
    row[i] = static_cast<float>((1.0 - p) * a[i] + p * b[i]);
    p = static_cast<float>(p + 0.0005);
  }
  for (; i < n; ++i) row[i] = b[i];
  state.position = static_cast<float>(p);
}

void Modulators::RenderLfos(const LfoRecord* records, int32_t stride, int32_t n,
                            const bool needed[2]) {
  for (int32_t lfo = 0; lfo < 2; ++lfo) {
    if (!needed[lfo]) continue;
    LfoState& s = fLfo[lfo];
    const LfoRecord& r = records[lfo];
    float* row = fRows.data() + size_t(2 + lfo) * size_t(stride);
    if (!s.waveformFade && !s.rateFade) {
      if (r.waveform != s.waveform) {
        s.waveformFade = 1;
        s.position = 0.0f;
        Oscillator(r.waveform, lfo, 0).SetPhase(static_cast<float>(s.lastPhase));
        if (r.waveform == kRectangle) fSmoothers[lfo][0].Reset();
      } else if (r.rateIndex != s.rateIndex || (r.playing && !s.playing)) {
        s.rateFade = 1;
        s.position = 0.0f;
        Oscillator(s.waveform, lfo, 1).SetPhase(static_cast<float>(s.lastPhase));
        // The outgoing rate continues from where the LFO's output stands.
        fSmoothers[lfo][1].TakeValue(fSmoothers[lfo][0]);
      } else {
        RenderOscillator(s.waveform, lfo, 0, row, n);
        s.lastPhase = Oscillator(s.waveform, lfo, 0).GetPhase();
      }
    }
    if (s.waveformFade) {
      RenderOscillator(s.waveform, lfo, 0, fScratchA.data(), n);
      RenderOscillator(r.waveform, lfo, 0, fScratchB.data(), n);
      Crossfade(s, fScratchA.data(), fScratchB.data(), row, n);
      // The incoming oscillator's phase, for a rate cross-fade that may follow.
      s.lastPhase = Oscillator(r.waveform, lfo, 0).GetPhase();
      if (s.position >= 1.0f) {
        s.waveformFade = 0;
        s.waveform = r.waveform;
      }
    } else if (s.rateFade) {
      RenderOscillator(s.waveform, lfo, 1, fScratchA.data(), n);
      RenderOscillator(s.waveform, lfo, 0, fScratchB.data(), n);
      Crossfade(s, fScratchA.data(), fScratchB.data(), row, n);
      s.lastPhase = Oscillator(s.waveform, lfo, 0).GetPhase();
      if (s.position >= 1.0f) {
        s.rateFade = 0;
        s.rateIndex = r.rateIndex;
        Oscillator(s.waveform, lfo, 1).SetFrequency(Oscillator(s.waveform, lfo, 0).GetFrequency());
      }
    }
    s.playing = r.playing;
  }
}

}  // namespace ovrane
