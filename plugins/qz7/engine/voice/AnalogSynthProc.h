#pragma once
// The synthesizer's voice processor: per voice three oscillators (left and right generators),
// two filters, four envelopes and six LFOs, started, updated at the control rate, released and
// stolen here; the processor's mono envelopes and LFOs, shapers, sequencers, follower, effects
// and the modulation matrix live beside them. The audio render of a voice and the effect order
// belong to the stereo processor that derives from this one.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "lumora/Generator.h"
#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/voice/EnvelopeFollower.h"
#include "qz7/engine/voice/ParameterRouting.h"
#include "qz7/engine/voice/SoundProc.h"
#include "qz7/engine/voice/VoiceTargets.h"

namespace VEXA_QXR_Lumora {

class MultiResWavetable;
class MultiResWavetableMgr;

namespace AnalogSynth {

inline constexpr int32_t kOscillatorWaveforms = 9;
inline constexpr int32_t kLFOWaveforms = 6;
enum OscillatorWaveform : int32_t {
  kOscSine = 0,
  kOscSawtooth,
  kOscRectangle,
  kOscDigitalSawtooth,
  kOscDigitalRectangle,
  kOscWhiteNoise,
  kOscPinkNoise,
  kOscWavetable,
  kOscBandLimitedWavetable,
};

// A new generator of a voice oscillator's waveform (0..8) and of an LFO's waveform (0..5).
std::unique_ptr<Generator> MakeOscillator(int32_t waveform);
std::unique_ptr<Generator> MakeLFO(int32_t waveform);

// One generator per waveform and the one that plays; a change of waveform hands frequency and
// phase over to the new one.
template <int32_t N>
struct GeneratorSet {
  std::array<std::unique_ptr<Generator>, N> byWaveform;
  Generator* current = nullptr;
  int32_t waveform = -1;

  // Makes the waveform's generator current; false when it already was.
  bool Select(int32_t w, float symmetry);
};

extern template struct GeneratorSet<kOscillatorWaveforms>;
extern template struct GeneratorSet<kLFOWaveforms>;

// Envelopes in these trigger modes run once for the processor rather than per voice.
enum EnvelopeTrigger : int32_t {
  kTriggerPoly = 0,
  kTriggerPolyRelease = 1,
  kTriggerMono = 2,
  kTriggerMonoRetrigger = 3,
  kTriggerExternal = 4,
  kTriggerSequenced = 5,
};

class State : public SoundState {
 public:
  explicit State(float sampleRate, float controlRate);
  void SetSampleRate(float rate) override;
  void SetControlRate(float rate) override;

  uint8_t active = 0;
  uint8_t firstUpdate = 0;
  uint64_t startSerial = 0;  // order of voice starts; the youngest voice has the largest

  // [oscillator][side], side 0 left, 1 right.
  std::array<std::array<GeneratorSet<kOscillatorWaveforms>, 2>, 3> oscillators;
  std::array<float, 3> baseFrequency{};
  std::array<float, 3> appliedKeyFollow{};  // the key-follow amount the base frequency used
  std::array<int32_t, 3> attachedWavetable{-1, -1, -1};
  float detuneSign = 1.0f;
  SineOsc fundamental;

  VoiceTargets targets;  // destinations 0..85, the mixer ramps, output, drive, envelopes
  VoiceFilters filters;
  std::array<float, 2> keyFollowFrequency{};

  std::array<Envelope::DADSHR::State, 4> envelopes{};
  std::array<int32_t, 4> triggerModes{};

  std::array<GeneratorSet<kLFOWaveforms>, 6> lfos;
  std::array<int32_t, 6> lfoCountdown{};
  std::array<float, 6> lfoLevel{};
  std::array<float, 6> lfoValue{};
  std::array<float, 6> lfoStartPhase{};  // 0..1 as drawn at the start; phase sync adds it

  ModulatorState modulation;
  NoteID note;
  float sampleRate;
  float controlRate;
};

// What the processor's own modulators read: the most recently started voice.
struct VoiceSnapshot {
  ModulationVoice voice;
  std::array<float, kModulators> random{};
  std::array<float, 6> lfo{};
  std::array<float, 4> envelope{};
};

class Proc : public SoundProc, private ParameterRouter::WavetableUse {
 public:
  // The wavetables come from the definition's list; without one the wavetable waveforms are
  // silent.
  Proc(System* system, const MultiResWavetableMgr* wavetables);
  ~Proc() override;

  void OnPropertyChanged(int32_t id, float value, float ramp) override;
  void StartVoice(int32_t voice, Note& note) override;
  void ResetEffects() override;
  void RestartMonoLFOs() override;
  void TriggerExternalEnvelope(int32_t index, float factor) override;
  void ReleaseExternalEnvelope(int32_t index, float factor) override;
  void BeginControlBlock(bool tick, float period, PerformanceState& perf, uint64_t time) override;
  void UpdateVoice(bool tick, VoiceState& state, Note& note, PerformanceState& perf,
                   uint64_t time) override;
  void EndControlBlock(bool tick, float period, PerformanceState& perf) override;
  void ReleaseVoice(Note& note, VoiceState& state, const PerformanceState& perf) override;
  void StealVoice(Note& note) override;
  bool HasMonoEnvelopes() override { return fRouter.monoEnvelopes != 0; }
  void NoteAssigned(Note& note) override;
  void PreRender(PerformanceState& perf, const int16_t* keyCounts, float nf, int32_t n,
                 int32_t offset, const RenderTarget& target) override;
  void ActivateEffects() override;
  void DeactivateEffects();

  void InitVoice(int32_t voice, Note& note);
  void FinishVoice(Note& note) { note.EndVoice(); }
  static bool IsVoiceFadedOut(const State& s) { return s.targets.output.fadeLevel <= 0.0f; }
  static bool IsVoiceFading(const State& s) { return std::isfinite(s.targets.output.fadeLevel); }
  // Base and modulated cutoff of filter j around the key-follow frequency f.
  void SetVoiceFilterCutoff(State& s, int32_t j, float f);
  // Base frequencies of the oscillators whose key-follow changed (all when forced) and the
  // key-follow frequencies of the filters marked for it.
  void UpdateVoicePitch(State& s, const Note& note, bool force);
  // Oscillators and fundamental into the work buffers, n samples from index 0.
  void RenderOscillators(State& s, int32_t n);
  // The chorus, flanger or phaser by the effect 1 mode; the delay or reverb by the effect 2 mode.
  void RenderEffect1(const EffectBlock& b, bool stereo);
  void RenderEffect2(const EffectBlock& b, bool stereo);

  // The editor's queries: any thread may ask while the audio thread renders.
  float GetModulatorValue(int32_t j) const;
  float GetModulatedValue(int32_t property) const;
  void ListModulatedProperties(int32_t j, std::vector<int32_t>& list) const;
  bool IsModulatorUsed(int32_t j) const { return fRouter.Matrix().IsModulatorUsed(j); }

  // The editor's drawings, made with generators and a filter of the processor's own that never
  // sound. The LFO curve: `points` values over `span` seconds, 1 to 10 cycles for rates of
  // 0.0001 to 25 Hz, zero through the delay and rising through the ramp; returns the points
  // that delay and ramp cover.
  int32_t GetLFODisplay(int32_t waveform, float symmetry, float startPhase, float delayMs,
                        float rampMs, bool synced, int32_t noteValue, float rate, int32_t points,
                        float span, float* out);
  // Two cycles of an oscillator waveform in `count` samples.
  void GetOscillatorDisplay(int32_t waveform, int32_t wavetable, float position, float symmetry,
                            int32_t count, float* out);
  // The cascade sections (b0, b1, b2, a1, a2) of a voice filter at a sample rate of 2, its
  // cutoff `pitch` cents against 13200 at the Nyquist frequency; at most `count` are written.
  // Returns the number of sections.
  static int32_t GetFilterResponse(int32_t mode, int32_t order, float pitch, float resonance,
                                   int32_t count, double* b0, double* b1, double* b2, double* a1,
                                   double* a2);
  // Whether the delay's synced left and right times exceed its longest delay.
  void GetDelayFlags(uint8_t& left, uint8_t& right) const;

  State& GetState(int32_t voice) { return static_cast<State&>(StateAt(voice)); }
  ParameterRouter& Router() { return fRouter; }
  const ParameterRouter& Router() const { return fRouter; }
  std::array<Envelope::DADSHR, 4>& Envelopes() { return fEnvelopes; }
  const VoiceSnapshot& Snapshot() const { return fSnapshot; }
  float GetLFOValue(int32_t l) const { return fLFOValue[static_cast<size_t>(l)]; }
  const Generator& GetLFOGenerator(int32_t l) const {
    return *fLFOs[static_cast<size_t>(l)].current;
  }
  float GetPatternValue() const { return fPatternValue; }
  bool IsStereoDetuned() const { return fStereoDetune; }
  float GetHighestCutoff() const { return fHighestCutoff; }
  // What a stolen voice's fade level loses per sample (100 ms from 1 to 0), as the output
  // stages take it.
  float GetFadeDecrement() const { return fFadeDecrement; }
  int32_t GetBufferSize() const { return fBufferSize; }
  // Work buffers: oscillator i's left (side 0) and right (side 1) signal, the fundamental, the
  // voice's and the processor's amplitude envelope.
  float* OscillatorBuffer(int32_t i, int32_t side) { return fOscBuffers[side * 3 + i].data(); }
  float* FundamentalBuffer() { return fFundamental.data(); }
  float* VoiceEnvelopeBuffer() { return fVoiceEnvelope.data(); }
  float* MonoEnvelopeBuffer() { return fMonoEnvelope.data(); }
  EnvelopeFollowerState& FollowerState() { return fFollowerState; }

 protected:
  std::unique_ptr<SoundState> CreateVoiceState() override;
  void Prepare() override;

 private:
  void RequestLoad(int32_t wavetable) override;
  void ReleaseUse(int32_t wavetable) override;
  MultiResWavetable* Wavetable(int32_t index) const;

  void SelectOscillatorWaveforms(State& s, int32_t i);
  void AttachWavetable(State& s, int32_t i);
  float KeyFollowAmount(const State& s, int32_t i) const;
  void ComputeBaseFrequency(State& s, int32_t i, float pitch);
  void ComputeKeyFollowFrequency(State& s, int32_t j, float pitch);
  void ApplyFilterSettings(State& s);
  float LFOCycleSeconds(int32_t l) const;
  // Rate or tempo sync of an LFO generator, with the phase taken from the song position when
  // the LFO is phase-synced and the transport runs.
  void ApplyLFORate(Generator& g, int32_t l, float rate, float startPhase);
  float StartPhase(int32_t l) const;
  ModulatorValues Sources(const std::array<float, 6>& lfo,
                          const std::array<float, 4>& envelope) const;
  static ModulationVoice VoiceOf(const Note& note);
  void RenderOscillator(State& s, int32_t i, int32_t n, const uint8_t* syncIn, bool syncOut);
  void CreatePreviews();

  ParameterRouter fRouter;
  std::vector<MultiResWavetable*> fWavetables;
  std::array<Envelope::DADSHR, 4> fEnvelopes;
  std::array<GeneratorSet<kLFOWaveforms>, 6> fLFOs;
  std::array<float, 6> fLFOValue{};
  ModulatorState fModulation;  // the processor's modulator values and shaper states
  // The modulator values as the editor's queries read them from another thread.
  std::array<std::atomic<float>, kModulators> fSharedModulators{};
  VoiceSnapshot fSnapshot;
  uint64_t fSnapshotSerial = 0;
  uint64_t fStartSerial = 0;
  ModulationMidi fMidi;
  float fPatternValue = 0.0f;
  EnvelopeFollowerState fFollowerState;
  bool fStereoDetune = false;
  int32_t fPeriod = 64;

  float fSampleRate = 44100.0f;
  float fControlRate = 44100.0f / 64.0f;
  float fHighestCutoff = 22049.0f;
  float fFadeDecrement = 1.0f / 4410.0f;
  int32_t fBufferSize = 0;
  std::array<std::vector<float>, 6> fOscBuffers;
  std::vector<float> fFundamental;
  std::vector<float> fVoiceEnvelope;
  std::vector<float> fMonoEnvelope;
  std::array<std::vector<uint8_t>, 2> fSync;

  // The previews' own generators: one per oscillator waveform but the band-limited wavetable
  // (drawn by the wavetable one), and an LFO set.
  std::array<std::unique_ptr<Generator>, kOscBandLimitedWavetable> fPreviewOscillators;
  GeneratorSet<kLFOWaveforms> fPreviewLFO;
};

}  // namespace AnalogSynth
}  // namespace VEXA_QXR_Lumora
