#include "qz7/engine/voice/AnalogSynthProc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "qz7/engine/filters/NoteValueTable.h"
#include "qz7/engine/oscillators/BLOscillators.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"
#include "qz7/engine/oscillators/RandomSources.h"
#include "qz7/engine/oscillators/WavetableOsc.h"
#include "qz7/model/Tuning.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

std::unique_ptr<Generator> MakeOscillator(int32_t waveform) {
  switch (waveform) {
    case kOscSine: return std::make_unique<SineOsc>();
    case kOscSawtooth: return std::make_unique<BLSawtoothOsc>();
    case kOscRectangle: return std::make_unique<BLRectangleOsc>();
    // The triangle core: a sawtooth at either end of the symmetry, like the band-limited one.
    case kOscDigitalSawtooth: return std::make_unique<TriangleOsc>();
    case kOscDigitalRectangle: return std::make_unique<RectangleOsc>();
    case kOscWhiteNoise: return std::make_unique<WhiteNoise>();
    case kOscPinkNoise: return std::make_unique<PinkNoise>();
    case kOscWavetable: return std::make_unique<AliasedWavetableOsc>();
    default: return std::make_unique<MultiResWavetableOsc>();
  }
}

std::unique_ptr<Generator> MakeLFO(int32_t waveform) {
  switch (waveform) {
    case 0: return std::make_unique<SineOsc>();
    case 1: return std::make_unique<TriangleOsc>();
    case 2: return std::make_unique<RectangleOsc>();
    case 3: return std::make_unique<SampleAndHoldOsc>();
    case 4: return std::make_unique<SampleAndRampOsc>();
    default: return std::make_unique<RandomWalkNoise>();
  }
}

namespace {

template <int32_t N>
void Fill(GeneratorSet<N>& set, std::unique_ptr<Generator> (*make)(int32_t), float rate) {
  for (int32_t w = 0; w < N; ++w) {
    set.byWaveform[static_cast<size_t>(w)] = make(w);
    set.byWaveform[static_cast<size_t>(w)]->SetSampleRate(rate);
  }
  set.Select(0, 0.5f);
}

template <int32_t N>
void SetRate(GeneratorSet<N>& set, float rate) {
  for (auto& g : set.byWaveform) g->SetSampleRate(rate);
}

// Inclusive bounds; NaN takes the lower one.
float Clamp(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

float DrawUnit() { return RandomUnitValue(RandomStep()); }

bool IsAudible(const LinearRamp& gain) { return gain.value != 0.0f || gain.target != 0.0f; }

}  // namespace

template <int32_t N>
bool GeneratorSet<N>::Select(int32_t w, float symmetry) {
  w = std::clamp(w, 0, N - 1);
  if (w == waveform && current != nullptr) return false;
  Generator* next = byWaveform[static_cast<size_t>(w)].get();
  if (current != nullptr) {
    next->SetFrequency(current->GetFrequency());
    next->SetPhase(current->GetPhase());
  }
  next->SetShape(symmetry);
  current = next;
  waveform = w;
  return true;
}

template struct GeneratorSet<kOscillatorWaveforms>;
template struct GeneratorSet<kLFOWaveforms>;

// ---- voice state ----

State::State(float rate, float control) : sampleRate(rate), controlRate(control) {
  for (auto& osc : oscillators)
    for (auto& side : osc) Fill(side, MakeOscillator, rate);
  for (auto& l : lfos) Fill(l, MakeLFO, control);
  fundamental.SetSampleRate(rate);
  for (auto& f : filters.section) f.SetSampleRate(rate);
  for (Envelope::DADSHR& e : targets.envelopes) e.SetSampleRate(rate);
  for (DelayedRamp& r : targets.lfoFade) r.SetSampleRate(control);
  for (auto& e : envelopes) e.Reset();
}

void State::SetSampleRate(float rate) {
  sampleRate = rate;
  for (auto& osc : oscillators)
    for (auto& side : osc) SetRate(side, rate);
  fundamental.SetSampleRate(rate);
  for (auto& f : filters.section) f.SetSampleRate(rate);
  for (Envelope::DADSHR& e : targets.envelopes) e.SetSampleRate(rate);
}

void State::SetControlRate(float rate) {
  controlRate = rate;
  for (auto& l : lfos) SetRate(l, rate);
  for (DelayedRamp& r : targets.lfoFade) r.SetSampleRate(rate);
}

// ---- processor ----

Proc::Proc(System* system, const MultiResWavetableMgr* wavetables) : SoundProc(system) {
  if (wavetables != nullptr)
    for (int32_t i = 0; i < wavetables->GetCount(); ++i)
      fWavetables.push_back(wavetables->GetWavetable(i));
  fRouter.SetWavetables(static_cast<int32_t>(fWavetables.size()), this);
  for (OscillatorSettings& o : fRouter.oscillators) {
    o.enabled = true;
    if (!fWavetables.empty()) {
      RequestLoad(0);
      o.wavetable = 0;
    }
  }
  fRouter.stereo = true;
  fRouter.effects.layout = 4;
  fSampleRate = GetSampleRate();
  fControlRate = GetControlRate();
  for (auto& l : fLFOs) Fill(l, MakeLFO, fControlRate);
  CreatePreviews();
  Prepare();
  SetVoiceCount(kExtraVoices);
}

Proc::~Proc() {
  for (const OscillatorSettings& o : fRouter.oscillators)
    if (o.wavetable >= 0) ReleaseUse(o.wavetable);
}

MultiResWavetable* Proc::Wavetable(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(fWavetables.size())) return nullptr;
  return fWavetables[static_cast<size_t>(index)];
}

void Proc::RequestLoad(int32_t wavetable) {
  if (MultiResWavetable* t = Wavetable(wavetable)) t->RequestLoad();
}

void Proc::ReleaseUse(int32_t wavetable) {
  if (MultiResWavetable* t = Wavetable(wavetable)) t->ReleaseUse();
}

std::unique_ptr<SoundState> Proc::CreateVoiceState() {
  return std::make_unique<State>(fSampleRate, fControlRate);
}

void Proc::Prepare() {
  fSampleRate = GetSampleRate();
  fControlRate = GetControlRate();
  fHighestCutoff = fSampleRate * 0.5f - 1.0f;
  fFadeDecrement = 1.0f / std::max(1.0f, fSampleRate * 0.1f);
  for (Envelope::DADSHR& e : fEnvelopes) e.SetSampleRate(fSampleRate);
  for (auto& l : fLFOs) SetRate(l, fControlRate);
  fRouter.SetSampleRate(fSampleRate);
  fRouter.SetControlRate(fControlRate);
  const System* system = GetSystem();
  fPeriod = system != nullptr ? system->GetControlClock().period : 64;
  // A control period longer than the host's block still fits one sub-block.
  fBufferSize = std::max(GetMaxBlockSize(), fPeriod);
  const auto size = static_cast<size_t>(fBufferSize);
  for (auto& b : fOscBuffers) b.assign(size, 0.0f);
  fFundamental.assign(size, 0.0f);
  fVoiceEnvelope.assign(size, 0.0f);
  fMonoEnvelope.assign(size, 0.0f);
  for (auto& b : fSync) b.assign(size, 0);
}

void Proc::OnPropertyChanged(int32_t id, float value, float ramp) {
  const System* system = GetSystem();
  static const TempoInfo kNoTempo{};
  fRouter.OnPropertyChanged(id, value, ramp, system != nullptr ? system->GetTempoInfo() : kNoTempo);
}

void Proc::ActivateEffects() {
  fRouter.fx.SetSampleRate(fSampleRate);
  fRouter.fx.Allocate();
}

void Proc::DeactivateEffects() { fRouter.fx.Free(); }

void Proc::ResetEffects() { fRouter.fx.Reset(); }

// ---- voice start ----

float Proc::KeyFollowAmount(const State& s, int32_t i) const {
  if (i == 2) return s.targets.osc3KeyFollow;
  return fRouter.oscillators[static_cast<size_t>(i)].keyFollow ? 1.0f : 0.0f;
}

namespace {
float PitchFrequency(const System* system, float pitch) {
  const Tuning* t = system != nullptr ? system->GetCurrentTuning() : nullptr;
  if (t != nullptr) return t->GetPitchFrequency(pitch);
  return 440.0f * std::exp2((pitch - 69.0f) / 12.0f);
}
}  // namespace

void Proc::ComputeBaseFrequency(State& s, int32_t i, float pitch) {
  const float e = KeyFollowAmount(s, i);
  s.appliedKeyFollow[static_cast<size_t>(i)] = e;
  s.baseFrequency[static_cast<size_t>(i)] =
      PitchFrequency(GetSystem(), (pitch - 60.0f) * e + 60.0f) * s.note.ratio + s.note.offset;
}

void Proc::ComputeKeyFollowFrequency(State& s, int32_t j, float pitch) {
  const float e = s.targets.filterKeyFollow[static_cast<size_t>(j)];
  s.keyFollowFrequency[static_cast<size_t>(j)] =
      PitchFrequency(GetSystem(), (pitch - 60.0f) * e + 60.0f) * s.note.ratio + s.note.offset;
  s.targets.keyFollowChanged[static_cast<size_t>(j)] = false;
}

void Proc::AttachWavetable(State& s, int32_t i) {
  const auto k = static_cast<size_t>(i);
  const int32_t w = s.oscillators[k][0].waveform;
  if (w != kOscWavetable && w != kOscBandLimitedWavetable) return;
  const int32_t table = fRouter.oscillators[k].wavetable;
  const bool attach = s.attachedWavetable[k] != table;
  s.attachedWavetable[k] = table;
  for (auto& side : s.oscillators[k]) {
    Generator* g = side.byWaveform[static_cast<size_t>(w)].get();
    if (w == kOscWavetable) {
      auto* osc = static_cast<AliasedWavetableOsc*>(g);
      if (attach) osc->SetWavetable(Wavetable(table));
      osc->SetWavePosition(s.targets.wavePosition[k]);
    } else {
      auto* osc = static_cast<MultiResWavetableOsc*>(g);
      if (attach) osc->SetWavetable(Wavetable(table));
      osc->SetWavePosition(s.targets.wavePosition[k]);
    }
  }
}

void Proc::SelectOscillatorWaveforms(State& s, int32_t i) {
  const auto k = static_cast<size_t>(i);
  const int32_t w = fRouter.oscillators[k].waveform;
  bool changed = false;
  for (auto& side : s.oscillators[k]) changed |= side.Select(w, s.targets.symmetry[k]);
  // A newly chosen wavetable oscillator attaches its table afresh.
  if (changed) s.attachedWavetable[k] = -1;
  AttachWavetable(s, i);
}

void Proc::ApplyFilterSettings(State& s) {
  for (size_t j = 0; j < 2; ++j) {
    FilterSection& f = s.filters.section[j];
    f.SetMode(fRouter.filterMode[j]);
    f.SetOrder(fRouter.filterOrder[j]);
    f.SetResonance(s.targets.resonance[j]);
  }
}

float Proc::StartPhase(int32_t l) const {
  const float start = fRouter.lfos[static_cast<size_t>(l)].startPhase;
  if (start == 360.0f || start == 361.0f) return DrawUnit();
  return start / 360.0f;
}

void Proc::InitVoice(int32_t voice, Note& note) {
  State& s = GetState(voice);
  s.startSerial = ++fStartSerial;
  s.note = note.id;
  const float pitch = note.currentPitch;

  for (float& r : s.modulation.random) r = DrawUnit();
  s.targets.gains = MixRamps{};
  s.targets.pans = MixRamps{};
  for (size_t e = 0; e < kMixEntries; ++e) s.targets.pans.Jump(e, 0.5f);
  s.targets.output.velocity = note.velocity;
  s.targets.output.fadeLevel = std::numeric_limits<float>::infinity();
  for (auto& e : s.envelopes) e.Reset();
  s.lfoCountdown.fill(0);
  s.lfoLevel.fill(0.0f);
  s.lfoValue.fill(0.0f);
  s.modulation.lag.fill(0.0f);
  s.modulation.held.fill(ModulationSource::kNothingHeld);
  s.modulation.values.fill(0.0f);

  StartVoiceDestinations(s.targets, &fEnvelopes, fRouter.Matrix(), fModulation.values, fSampleRate);

  float sign = 1.0f;
  for (int32_t i = 0; i < 3; ++i) {
    SelectOscillatorWaveforms(s, i);
    for (auto& side : s.oscillators[static_cast<size_t>(i)]) {
      side.current->SetShape(s.targets.symmetry[static_cast<size_t>(i)]);
      side.current->SetPhase(0.0f);
    }
    // Drift takes its two draws even though nothing reads them yet: the sequence of the shared
    // generator stays that of a voice with drift.
    if (fRouter.analogDrift) {
      RandomStep();
      RandomStep();
    }
    const float u = DrawUnit();
    sign = u > 0.5f ? (u - 0.5f) * 0.4f + 0.9f : -(u * 0.4f + 0.9f);
  }
  s.detuneSign = sign;

  for (int32_t i = 0; i < 3; ++i) ComputeBaseFrequency(s, i, pitch);
  for (int32_t j = 0; j < 2; ++j) ComputeKeyFollowFrequency(s, j, pitch);

  for (int32_t l = 0; l < 6; ++l) {
    const auto k = static_cast<size_t>(l);
    s.lfos[k].Select(fRouter.lfos[k].waveform, s.targets.lfoSymmetry[k]);
    s.lfoStartPhase[k] = StartPhase(l);
    s.lfos[k].current->SetPhase(s.lfoStartPhase[k]);
    s.lfoCountdown[k] = s.targets.lfoFade[k].DelayPeriods();
    s.lfoLevel[k] = 0.0f;
  }

  s.triggerModes = fRouter.envelopeMode;
  for (size_t e = 0; e < 4; ++e)
    if (s.triggerModes[e] == kTriggerPoly) s.envelopes[e].Start(note.velocity);

  ApplyFilterSettings(s);
  for (int32_t j = 0; j < 2; ++j) {
    SetVoiceFilterCutoff(s, j, s.keyFollowFrequency[static_cast<size_t>(j)]);
    if (s.targets.resonance[static_cast<size_t>(j)] == 1.0f) {
      s.filters.section[j].SeedSelfOscillation(s.filters.state[j][0]);
      s.filters.section[j].SeedSelfOscillation(s.filters.state[j][1]);
    }
  }
}

void Proc::StartVoice(int32_t voice, Note& note) {
  InitVoice(voice, note);
  State& s = GetState(voice);
  s.active = 1;
  s.firstUpdate = 0;
}

// ---- cutoff and pitch ----

void Proc::SetVoiceFilterCutoff(State& s, int32_t j, float f) {
  const ModulationMatrix& m = fRouter.Matrix();
  const auto& mods = s.modulation.values;
  const float cents = Clamp(m.Info(31 + 4 * j).Evaluate(mods), -6000.0f, 12000.0f);
  const float c = Clamp(std::exp2(cents / 1200.0f) * f, 20.0f, fHighestCutoff);
  const float d = Clamp(m.Info(33 + 4 * j).Evaluate(mods), 0.0f, 1.0f);
  float low;
  float high;
  if (fRouter.filterMode[static_cast<size_t>(j)] == 3) {
    low = std::max(0.0f, c - (fHighestCutoff - c) * d);
    high = c + (fHighestCutoff - c) * d;
  } else {
    low = c - c * d;
    high = c + c * d;
  }
  s.filters.section[j].SetCutoff(low);
  s.filters.section[j].SetModulatedCutoff(high);
  s.filters.fmDepth[j] = d;
}

void Proc::UpdateVoicePitch(State& s, const Note& note, bool force) {
  for (int32_t i = 0; i < 3; ++i)
    if (force || KeyFollowAmount(s, i) != s.appliedKeyFollow[static_cast<size_t>(i)])
      ComputeBaseFrequency(s, i, note.currentPitch);
  for (int32_t j = 0; j < 2; ++j)
    if (s.targets.keyFollowChanged[static_cast<size_t>(j)])
      ComputeKeyFollowFrequency(s, j, note.currentPitch);
}

// ---- control rate ----

float Proc::LFOCycleSeconds(int32_t l) const {
  const System* system = GetSystem();
  if (system == nullptr) return 0.0f;
  const int32_t p =
      std::clamp(fRouter.lfos[static_cast<size_t>(l)].tempoPeriod, 1, kNoteValueCount - 1);
  return static_cast<float>(NoteValueSeconds(p, system->GetTempoInfo()));
}

void Proc::ApplyLFORate(Generator& g, int32_t l, float rate, float startPhase) {
  const LFOSettings& settings = fRouter.lfos[static_cast<size_t>(l)];
  const System* system = GetSystem();
  const float cycle = settings.synced ? LFOCycleSeconds(l) : 0.0f;
  if (!(cycle > 0.0f)) {
    g.SetFrequency(rate);
    return;
  }
  g.SetFrequency(1.0f / cycle);
  const TempoInfo& tempo = system->GetTempoInfo();
  if (!settings.phaseSynced || tempo.playing == 0) return;
  const int32_t p = std::clamp(settings.tempoPeriod, 1, kNoteValueCount - 1);
  const double length = NoteValueBeats(p, tempo);
  if (!(length > 0.0)) return;
  // Bar-long values count from the second bar, as the host's bar numbers do.
  const double offset = p >= kFirstBarNoteValue ? tempo.beatsPerBar : 0.0;
  const double cycles = (tempo.SongPositionBeats(tempo.samplePosition) - offset) / length;
  const double phase = cycles - std::floor(cycles) + startPhase;
  g.SetPhase(static_cast<float>(phase - std::floor(phase)));
}

ModulationVoice Proc::VoiceOf(const Note& note) {
  ModulationVoice v;
  v.onVelocity = note.velocity;
  v.offVelocity = note.releaseVelocity;
  v.pitch = note.currentPitch;
  v.key = note.id.note;
  return v;
}

ModulatorValues Proc::Sources(const std::array<float, 6>& lfo,
                              const std::array<float, 4>& envelope) const {
  ModulatorValues m;
  m.lfo = lfo;
  m.envelope = envelope;
  m.ramp = fRouter.rampValue;
  m.pattern = fPatternValue;
  m.follower = fFollowerState.e3;
  return m;
}

void Proc::BeginControlBlock(bool tick, float period, PerformanceState& perf, uint64_t) {
  fPeriod = static_cast<int32_t>(period);
  fStereoDetune = fRouter.stereo && fRouter.stereoDetune > 0.0f;
  fMidi.pitchBend = perf.pitchBend;
  fMidi.channelPressure = perf.channelPressure;
  std::copy(std::begin(perf.keyPressure), std::end(perf.keyPressure), fMidi.keyPressure.begin());
  std::copy(std::begin(perf.controllerValues), std::end(perf.controllerValues),
            fMidi.controllers.begin());
  if (tick) {
    fSnapshotSerial = 0;
    for (size_t r = 0; r < fRouter.rampValue.size(); ++r)
      fRouter.rampValue[r] += period * fRouter.rampSlope[r];
  }

  const ModulationMatrix& m = fRouter.Matrix();
  for (int32_t l = 0; l < 6; ++l) {
    const auto k = static_cast<size_t>(l);
    if (!fRouter.lfos[k].mono) continue;
    // The processor's own LFOs follow the processor's modulator values.
    const float symmetry =
        ClampVoiceDestination(62 + 4 * l, m.Info(62 + 4 * l).Evaluate(fModulation.values));
    const float rate =
        ClampVoiceDestination(63 + 4 * l, m.Info(63 + 4 * l).Evaluate(fModulation.values));
    fLFOs[k].Select(fRouter.lfos[k].waveform, symmetry);
    fLFOs[k].current->SetShape(symmetry);
    ApplyLFORate(*fLFOs[k].current, l, rate, fRouter.lfos[k].startPhase / 360.0f);
    if (tick) fLFOValue[k] = fLFOs[k].current->Tick();
  }

  const System* system = GetSystem();
  if (system != nullptr) {
    const TempoInfo& tempo = system->GetTempoInfo();
    const EffectSettings& fx = fRouter.effects;
    if (fx.effect2 && fx.effect2Mode == 0 && fx.delayTempoMode != 0) {
      fRouter.fx.delay.SetSync(true, tempo);
      fRouter.fx.delay.SetTime1(fx.delayLeftSynced, tempo);
      fRouter.fx.delay.SetTime2(fx.delayRightSynced, tempo);
    } else if (!fx.effect2 || fx.effect2Mode == 1) {
      // Not rendered: synced times still follow the tempo (and the editor's out-of-range flags).
      fRouter.fx.delay.UpdateSyncedTimes(tempo);
    }
    fRouter.gate.Resync(tempo);
    fRouter.sampleHold.Update(tempo);
    if (tick) {
      fPatternValue = fRouter.sequencer.SyncToPosition(tempo);
      const TriggerSequencer::Result r = fRouter.triggers.Evaluate(tempo);
      for (size_t e = 1; e < 4; ++e) {
        if (fRouter.envelopeMode[e] != kTriggerSequenced) continue;
        if (r.ended) fRouter.monoEnvelopeStates[e].Release(0.0f);
        if (r.started) fRouter.monoEnvelopeStates[e].Start(1.0f);
      }
    }
  }
}

void Proc::UpdateVoice(bool tick, VoiceState& vs, Note& note, PerformanceState&, uint64_t) {
  State& s = static_cast<State&>(vs);
  const bool first = s.firstUpdate == 0;
  s.firstUpdate = 1;

  for (int32_t l = 0; l < 6; ++l) {
    const auto k = static_cast<size_t>(l);
    // The fade-in counts control periods: only ticks move it.
    const float fade = tick ? s.targets.lfoFade[k].Step(s.lfoCountdown[k], s.lfoLevel[k])
                            : (s.lfoCountdown[k] > 0 ? 0.0f : s.lfoLevel[k]);
    if (fRouter.lfos[k].mono) {
      if (tick) s.lfoValue[k] = fLFOValue[k] * fade;
      continue;
    }
    GeneratorSet<kLFOWaveforms>& g = s.lfos[k];
    g.Select(fRouter.lfos[k].waveform, s.targets.lfoSymmetry[k]);
    g.current->SetShape(s.targets.lfoSymmetry[k]);
    ApplyLFORate(*g.current, l, s.targets.lfoRate[k], s.lfoStartPhase[k]);
    if (tick) s.lfoValue[k] = g.current->Tick() * fade;
  }
  if (!tick && !first) return;

  std::array<float, 4> levels{};
  for (size_t e = 0; e < 4; ++e)
    levels[e] = s.triggerModes[e] >= kTriggerMono ? fRouter.monoEnvelopeStates[e].GetLevel()
                                                  : s.envelopes[e].GetLevel();
  const ModulationVoice voice = VoiceOf(note);
  fRouter.EvaluateModulators(s.modulation, voice, fMidi, Sources(s.lfoValue, levels));

  if (tick && s.startSerial > fSnapshotSerial) {
    fSnapshotSerial = s.startSerial;
    fSnapshot.voice = voice;
    fSnapshot.random = s.modulation.random;
    fSnapshot.lfo = s.lfoValue;
    fSnapshot.envelope = levels;
  }

  UpdateVoiceDestinations(s.targets, &fEnvelopes, fRouter.Matrix(), s.modulation.values, first,
                          fPeriod, fSampleRate);
  for (size_t i = 0; i < 3; ++i)
    for (auto& side : s.oscillators[i]) side.current->SetShape(s.targets.symmetry[i]);
  ApplyFilterSettings(s);
  if (!first) return;
  for (int32_t j = 0; j < 2; ++j) {
    SetVoiceFilterCutoff(s, j, s.keyFollowFrequency[static_cast<size_t>(j)]);
    if (s.targets.resonance[static_cast<size_t>(j)] == 1.0f) {
      s.filters.section[j].SeedSelfOscillation(s.filters.state[j][0]);
      s.filters.section[j].SeedSelfOscillation(s.filters.state[j][1]);
    }
  }
}

void Proc::EndControlBlock(bool tick, float period, PerformanceState&) {
  if (!tick) return;
  fModulation.random = fSnapshot.random;
  fRouter.EvaluateModulators(fModulation, fSnapshot.voice, fMidi,
                             Sources(fSnapshot.lfo, fSnapshot.envelope));
  fRouter.fx.EndControlTick(fRouter.Matrix(), fModulation.values, static_cast<int32_t>(period));
  for (size_t j = 0; j < fSharedModulators.size(); ++j)
    fSharedModulators[j].store(fModulation.values[j], std::memory_order_relaxed);
}

// ---- envelopes and voice end ----

void Proc::ReleaseVoice(Note& note, VoiceState& vs, const PerformanceState&) {
  State& s = static_cast<State&>(vs);
  const float v = note.releaseVelocity;
  for (size_t e = 0; e < 4; ++e) {
    switch (s.triggerModes[e]) {
      case kTriggerPoly: s.envelopes[e].Release(v); break;
      case kTriggerPolyRelease: s.envelopes[e].Start(v); break;
      case kTriggerMono:
      case kTriggerMonoRetrigger:
      case kTriggerExternal: fRouter.monoEnvelopeStates[e].Release(v); break;
      default: break;
    }
  }
}

void Proc::StealVoice(Note& note) {
  if (note.voice < 0 || note.voice >= GetVoiceStateCount()) return;
  GetState(note.voice).targets.output.fadeLevel = 1.0f;
}

void Proc::NoteAssigned(Note& note) {
  for (size_t e = 0; e < 4; ++e) {
    const int32_t mode = fRouter.envelopeMode[e];
    if (mode == kTriggerMono || mode == kTriggerMonoRetrigger)
      fRouter.monoEnvelopeStates[e].Start(note.velocity);
  }
}

void Proc::TriggerExternalEnvelope(int32_t index, float factor) {
  if (index < 0 || index >= 4) return;
  const auto e = static_cast<size_t>(index);
  if (fRouter.envelopeMode[e] == kTriggerExternal) fRouter.monoEnvelopeStates[e].Start(factor);
}

void Proc::ReleaseExternalEnvelope(int32_t index, float factor) {
  if (index < 0 || index >= 4) return;
  const auto e = static_cast<size_t>(index);
  if (fRouter.envelopeMode[e] == kTriggerExternal) fRouter.monoEnvelopeStates[e].Release(factor);
}

void Proc::PreRender(PerformanceState&, const int16_t*, float, int32_t n, int32_t,
                     const RenderTarget&) {
  n = std::clamp(n, 0, fBufferSize);
  for (size_t e = 1; e < 4; ++e)
    if (fRouter.envelopeMode[e] >= kTriggerMono)
      fEnvelopes[e].Advance(fRouter.monoEnvelopeStates[e], n);
  if (fRouter.envelopeMode[0] >= kTriggerMono)
    fEnvelopes[0].Render(fRouter.monoEnvelopeStates[0], fMonoEnvelope.data(), n);
}

void Proc::RestartMonoLFOs() {
  for (int32_t l = 0; l < 6; ++l) {
    const auto k = static_cast<size_t>(l);
    // 361 lets the LFO run on freely.
    if (fRouter.lfos[k].startPhase == 361.0f) continue;
    fLFOs[k].current->SetPhase(StartPhase(l));
  }
}

// ---- audio ----

void Proc::RenderOscillator(State& s, int32_t i, int32_t n, const uint8_t* syncIn, bool syncOut) {
  const auto k = static_cast<size_t>(i);
  const float depth = i < 2 ? s.targets.oscFM[k] : 0.0f;
  const int32_t sides = fStereoDetune ? 2 : 1;
  for (int32_t side = 0; side < sides; ++side) {
    Generator& g = *s.oscillators[k][static_cast<size_t>(side)].current;
    float* out = OscillatorBuffer(i, side);
    const float* fm = OscillatorBuffer(2, side);
    uint8_t* sync = fSync[static_cast<size_t>(side)].data();
    const uint8_t* in = syncIn != nullptr ? sync : nullptr;
    if (depth != 0.0f) {
      if (syncOut)
        g.RenderFMSyncOut(out, nullptr, n, fm, depth, sync);
      else if (in != nullptr)
        g.RenderFMSyncIn(out, nullptr, n, fm, depth, in);
      else
        g.RenderFM(out, nullptr, n, fm, depth);
    } else {
      if (syncOut)
        g.RenderSyncOut(out, nullptr, n, sync);
      else if (in != nullptr)
        g.RenderSyncIn(out, nullptr, n, in);
      else
        g.Render(out, nullptr, n);
    }
  }
}

void Proc::RenderOscillators(State& s, int32_t n) {
  n = std::clamp(n, 0, fBufferSize);
  if (n == 0) return;
  const VoiceTargets& t = s.targets;
  const int32_t sides = fStereoDetune ? 2 : 1;
  auto advance = [&](size_t i) {
    for (int32_t side = 0; side < sides; ++side)
      s.oscillators[i][static_cast<size_t>(side)].current->Advance(static_cast<float>(n));
  };
  auto audible = [&](size_t i) {
    return fRouter.oscillators[i].enabled && IsAudible(t.gains.ramps[i]);
  };
  for (int32_t i = 0; i < 3; ++i) AttachWavetable(s, i);

  if (t.output.blend.value != 0.0f || t.output.blend.Moving())
    s.fundamental.Render(fFundamental.data(), nullptr, n);

  const bool filterFM = (fRouter.filter1UsesOsc3 && t.filterFM[0] != 0.0f) ||
                        (fRouter.filter2UsesOsc3 && t.filterFM[1] != 0.0f);
  if (audible(2) || t.oscFM[0] != 0.0f || t.oscFM[1] != 0.0f || filterFM)
    RenderOscillator(s, 2, n, nullptr, false);
  else
    advance(2);

  if (fRouter.oscillator2Sync && audible(1)) {
    for (auto& b : fSync) std::memset(b.data(), 0, static_cast<size_t>(n));
    // The sync master renders whatever its own level.
    RenderOscillator(s, 0, n, nullptr, true);
    RenderOscillator(s, 1, n, fSync[0].data(), false);
    return;
  }
  const bool ring = IsAudible(t.gains.ramps[kMixRing]);
  for (size_t i = 0; i < 2; ++i) {
    if (audible(i) || ring)
      RenderOscillator(s, static_cast<int32_t>(i), n, nullptr, false);
    else
      advance(i);
  }
}

void Proc::RenderEffect1(const EffectBlock& b, bool stereo) {
  VoiceEffects& fx = fRouter.fx;
  switch (fRouter.effects.effect1Mode) {
    case 0: stereo ? fx.chorus.RenderStereo(b) : fx.chorus.RenderMono(b); return;
    case 1: stereo ? fx.flanger.RenderStereo(b) : fx.flanger.RenderMono(b); return;
    case 2: stereo ? fx.phaser.RenderStereo(b) : fx.phaser.RenderMono(b); return;
    default: return;
  }
}

void Proc::RenderEffect2(const EffectBlock& b, bool stereo) {
  VoiceEffects& fx = fRouter.fx;
  switch (fRouter.effects.effect2Mode) {
    case 0: stereo ? fx.delay.RenderStereo(b) : fx.delay.RenderMono(b); return;
    case 1: stereo ? fx.reverb.RenderStereo(b) : fx.reverb.RenderMono(b); return;
    default: return;
  }
}

// ---- editor queries ----

float Proc::GetModulatorValue(int32_t j) const {
  if (j < 0 || j >= kModulators) return 0.0f;
  return fSharedModulators[static_cast<size_t>(j)].load(std::memory_order_relaxed);
}

float Proc::GetModulatedValue(int32_t property) const {
  std::array<float, kModulators> values{};
  for (size_t j = 0; j < values.size(); ++j)
    values[j] = fSharedModulators[j].load(std::memory_order_relaxed);
  return fRouter.Matrix().GetModulatedValue(property, values);
}

void Proc::ListModulatedProperties(int32_t j, std::vector<int32_t>& list) const {
  fRouter.Matrix().ListModulatedProperties(j, list);
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
