#include "qz7/engine/voice/ParameterRouting.h"

#include <algorithm>
#include <climits>

#include "qz7/model/ControllerNames.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

namespace {

// Destinations whose base values the global section sets, by offset (-1: not a base).
constexpr int32_t kGlobalDestination[15] = {-1, -1, -1, -1, 21, 22, 23, 24,
                                            25, -1, 26, 27, -1, 28, 29};

// Effect offsets that are destination bases, with their destinations.
int32_t EffectDestination(int32_t k) {
  if (k >= 1 && k <= 4) return 85 + k;
  if (k >= 6 && k <= 8) return 84 + k;
  if (k >= 10 && k <= 13) return 83 + k;
  if (k >= 19 && k <= 26) return 78 + k;
  if (k >= 36 && k <= 39) return 69 + k;
  return -1;
}

int32_t ClampInt(float v, int32_t lo, int32_t hi) { return std::clamp(ToInteger(v), lo, hi); }

}  // namespace

int32_t ToInteger(float value) {
  if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

DecodedProperty DecodeProperty(int32_t id) {
  struct Range {
    int32_t first, last, base, stride;
    ParamSection section;
  };
  static constexpr Range kRanges[] = {
      {1000, 1059, 1000, 20, ParamSection::kOscillator},
      {1060, 1199, 1100, 0, ParamSection::kGlobal},
      {1200, 1219, 1200, 10, ParamSection::kFilter},
      {1220, 1339, 1300, 10, ParamSection::kEnvelope},
      {1340, 1519, 1400, 20, ParamSection::kLFO},
      {1520, 1679, 1600, 10, ParamSection::kRamp},
      {1680, 1859, 1700, 10, ParamSection::kModulator},
      {1860, 1999, 1900, 0, ParamSection::kEffects},
  };
  DecodedProperty d;
  if (id >= 2000 && id <= 18299) {
    d.section = ParamSection::kSlot;
    return d;
  }
  for (const Range& r : kRanges) {
    if (id < r.first || id > r.last) continue;
    // The routed ranges reach below the ids their sections use: those ids route nowhere.
    if (id < r.base) return d;
    d.section = r.section;
    d.index = r.stride != 0 ? (id - r.base) / r.stride : 0;
    d.offset = r.stride != 0 ? (id - r.base) % r.stride : id - r.base;
    return d;
  }
  return d;
}

ParameterRouter::ParameterRouter() {
  for (Envelope::DADSHR::State& s : monoEnvelopeStates) s.Reset();
}

void ParameterRouter::SetSampleRate(float rate) {
  follower.SetSampleRate(rate);
  gate.SetSampleRate(rate);
  sequencer.SetSampleRate(rate);
  triggers.SetSampleRate(rate);
  fx.SetSampleRate(rate);
}

void ParameterRouter::SetControlRate(float rate) {
  sampleHold.SetUpdateRate(rate);
  lag.SetSampleRate(rate);
}

void ParameterRouter::OnPropertyChanged(int32_t id, float value, float ramp,
                                        const TempoInfo& tempo) {
  const DecodedProperty d = DecodeProperty(id);
  switch (d.section) {
    case ParamSection::kNone: return;
    case ParamSection::kSlot: fMatrix.OnSlotProperty(id, value); return;
    case ParamSection::kOscillator: Oscillator(d.index, d.offset, value); return;
    case ParamSection::kGlobal: Global(d.offset, value, tempo); return;
    case ParamSection::kFilter: Filter(d.index, d.offset, value); return;
    case ParamSection::kEnvelope:
      if (d.index < 4) EnvelopeParam(d.index, d.offset, value);
      return;
    case ParamSection::kLFO:
      if (d.index < 6) LFO(d.index, d.offset, value);
      return;
    case ParamSection::kRamp:
      if (d.index < 8 && d.offset == 0) {
        rampValue[d.index] = value;
        rampSlope[d.index] = ramp;
      }
      return;
    case ParamSection::kModulator: {
      if (d.index >= kModulators) return;
      ModulationSlot& m = modulators[d.index];
      if (d.offset == 0) m.source = ToInteger(value);
      if (d.offset == 1) m.shaper = ToInteger(value);
      if (d.offset == 2) m.sourceController = ControllerNumberFromIndex(ToInteger(value));
      if (d.offset == 3) m.shaperController = ControllerNumberFromIndex(ToInteger(value));
      return;
    }
    case ParamSection::kEffects: Effects(d.offset, value, tempo); return;
  }
}

void ParameterRouter::Oscillator(int32_t n, int32_t k, float v) {
  OscillatorSettings& o = oscillators[n];
  switch (k) {
    case 0: o.waveform = ToInteger(v); return;
    case 2:
      if (n == 2) {
        fMatrix.SetBase(15, v);
      } else {
        o.keyFollow = v != 0.0f;
      }
      return;
    case 8: o.enabled = v != 0.0f; return;
    case 9: {
      const int32_t w = std::clamp(ToInteger(v), 0, std::max(0, fWavetableCount - 1));
      if (w == o.wavetable) return;
      // Load the new one first, so a table shared with the old one is never dropped meanwhile.
      if (fWavetableUse != nullptr) fWavetableUse->RequestLoad(w);
      if (fWavetableUse != nullptr && o.wavetable >= 0) fWavetableUse->ReleaseUse(o.wavetable);
      o.wavetable = w;
      return;
    }
    default:
      if (k == 1 || (k >= 3 && k <= 7)) fMatrix.SetBase(7 * n + k - 1, v);
      return;
  }
}

void ParameterRouter::Global(int32_t k, float v, const TempoInfo& tempo) {
  if (k < 15 && kGlobalDestination[k] >= 0) {
    fMatrix.SetBase(kGlobalDestination[k], v);
    return;
  }
  switch (k) {
    case 0: pitchBendMode = ToInteger(v); return;
    case 1: stereoDetune = v * 0.0003f; return;
    case 2: analogDrift = v != 0.0f; return;
    case 3: oscillator2Sync = v != 0.0f; return;
    case 9: audioInput = v != 0.0f; return;
    case 12: SetFilterLayout(ToInteger(v)); return;
    case 15: stereo = v != 0.0f; return;
    case 16:
    case 17:
      (k == 16 ? fTransform1 : fTransform2) = v;
      transform = TransformWindow::FromSettings(fTransform1, fTransform2);
      return;
    case 18: sampleHold.SetRate(v); return;
    case 19: sampleHold.SetNoteValue(ToInteger(v), tempo); return;
    case 20: sampleHold.SetSynced(v != 0.0f); return;
    case 21: lag.SetAttack(v); return;
    case 22: lag.SetRelease(v); return;
    case 23: sequencer.SetSpeed(ToInteger(v)); return;
    case 24: sequencer.SetSwing(v); return;
    case 25: sequencer.SetLength(ToInteger(v)); return;
    case 42: quantizer.SetPitches(ToInteger(v)); return;
    case 43: quantizer.SetRange(ClampInt(v, 1, 10)); return;  // the range of the setting
    case 44: quantizer.SetMode(v != 0.0f ? 1 : 0); return;
    case 45: follower.SetAttackTime(v); return;
    case 46: follower.SetReleaseTime(v); return;
    case 47: triggers.SetSpeed(ToInteger(v), tempo); return;
    case 48: triggers.SetSwing(v); return;
    case 49: triggers.SetDuration(v * 0.01f); return;
    case 50: triggers.SetLength(ToInteger(v)); return;
    case 51: triggers.SetPattern(static_cast<uint32_t>(ToInteger(v))); return;
    default:
      if (k >= 26 && k <= 41) sequencer.SetStepLevel(k - 26, v / 60.0f);
      return;
  }
}

void ParameterRouter::SetFilterLayout(int32_t layout) {
  filterLayout = layout;
  filter1UsesOsc3 = layout != 0;
  filter2UsesOsc3 = layout == 2 || layout == 3 || (layout >= 5 && layout <= 13);
}

void ParameterRouter::Filter(int32_t n, int32_t k, float v) {
  if (k == 0) filterMode[n] = ToInteger(v);
  if (k == 1) filterOrder[n] = ToInteger(v);
  if (k >= 2 && k <= 5) fMatrix.SetBase(30 + 4 * n + k - 2, v);
}

void ParameterRouter::EnvelopeParam(int32_t n, int32_t k, float v) {
  if (k >= 1 && k <= 6) {
    fMatrix.SetBase(38 + 6 * n + k - 1, v);
    return;
  }
  if (k != 0) return;
  int32_t mode = ToInteger(v);
  if (n == 0 && mode == 5) mode = 0;  // the amplitude envelope is never sequenced
  const int32_t trigger =
      (mode == 3 || mode == 4) ? Envelope::DADSHR::kRetrigger : (mode == 5 ? 2 : 0);
  monoEnvelopeStates[n].SetMode(trigger);
  const bool wasMono = envelopeMode[n] >= 2;
  const bool isMono = mode >= 2;
  if (!wasMono && isMono) {
    ++monoEnvelopes;
    monoEnvelopeStates[n].Reset();
  } else if (wasMono && !isMono) {
    --monoEnvelopes;
  }
  envelopeMode[n] = mode;
}

void ParameterRouter::LFO(int32_t n, int32_t k, float v) {
  LFOSettings& l = lfos[n];
  switch (k) {
    case 0: l.waveform = ToInteger(v); return;
    case 1: {
      const int32_t mode = ClampInt(v, 0, 2);
      l.synced = mode != 0;
      l.phaseSynced = mode == 2;
      return;
    }
    case 2: l.tempoPeriod = ToInteger(v); return;
    case 3:
      l.symmetry = v;
      fMatrix.SetBase(62 + 4 * n, v);
      return;
    case 4: l.startPhase = v; return;
    case 5: l.mono = v >= 0.5f; return;
    default:
      if (k >= 6 && k <= 8) fMatrix.SetBase(63 + 4 * n + k - 6, v);
      return;
  }
}

void ParameterRouter::Effects(int32_t k, float v, const TempoInfo& tempo) {
  const int32_t d = EffectDestination(k);
  if (d >= 0) {
    fMatrix.SetBase(d, v);
    return;
  }
  switch (k) {
    case 0:
      effects.effect1 = v != 0.0f;
      fx.SetEffect1Enabled(effects.effect1);
      return;
    case 5:
      effects.effect2 = v != 0.0f;
      fx.SetEffect2Enabled(effects.effect2);
      return;
    case 9:
      effects.delayFilterMode = ToInteger(v);
      fx.delay.SetFilterMode(effects.delayFilterMode);
      return;
    case 14:
      effects.delayLeftSynced = v;
      fx.delay.SetTime1(v, tempo);
      return;
    case 15:
      effects.delayRightSynced = v;
      fx.delay.SetTime2(v, tempo);
      return;
    case 16:
      effects.delayTempoMode = ClampInt(v, 0, 1);
      fx.delay.SetSync(effects.delayTempoMode != 0, tempo);
      return;
    case 17: effects.effect1Mode = ClampInt(v, 0, 2); return;
    case 18: effects.effect2Mode = ClampInt(v, 0, 1); return;
    case 27: gate.SetEnabled(v != 0.0f); return;
    case 28: gate.SetDepth(std::clamp(v, 0.0f, 1.0f)); return;
    case 29: gate.SetSpeed(ClampInt(v, 0, 23), tempo); return;
    case 30: gate.SetSwing(std::clamp(v, -150.0f, 150.0f)); return;
    case 31: gate.SetPatternLength(ClampInt(v, 1, 16)); return;
    case 32: gate.SetPattern(static_cast<uint32_t>(ClampInt(v, 0, 65535))); return;
    case 33: gate.SetAttack(std::clamp(v, 0.0f, 1.0f)); return;
    case 34: gate.SetSustain(std::clamp(v, 0.0f, 1.0f)); return;
    case 35: gate.SetDecay(std::clamp(v, 0.0f, 1.0f)); return;
    case 40: effects.layout = ClampInt(v, 0, 5); return;
    default: return;
  }
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth

namespace VEXA_QXR_Lumora::AnalogSynth {

void ParameterRouter::EvaluateModulators(ModulatorState& state, const ModulationVoice& voice,
                                         const ModulationMidi& midi,
                                         ModulatorValues sources) const {
  for (int32_t j = 0; j < kModulators; ++j) {
    sources.random = state.random[j];
    state.values[j] =
        ModulationSource::Evaluate(modulators[j], voice, midi, sources, transform, quantizer, lag,
                                   state.lag[j], sampleHold, state.held[j]);
  }
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
