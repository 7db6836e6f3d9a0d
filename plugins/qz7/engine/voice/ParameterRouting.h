#pragma once
// Routing of the sound's parameters into the voice processor: each property id decoded into its
// section, instance and offset, and what the value does there (a destination's base value, a
// stored setting, a call into the processor's envelopes, follower or gate, a slot of the
// modulation matrix).
#include <array>
#include <cstdint>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/filters/ModulationSource.h"
#include "qz7/engine/filters/PatternSequencer.h"
#include "qz7/engine/oscillators/TempoClocks.h"
#include "qz7/engine/voice/DADSHR.h"
#include "qz7/engine/voice/EnvelopeFollower.h"
#include "qz7/engine/voice/ModulationMatrix.h"
#include "qz7/engine/voice/PatternGate.h"
#include "qz7/engine/voice/VoiceEffects.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

enum class ParamSection : int32_t {
  kNone,
  kOscillator,
  kGlobal,
  kFilter,
  kEnvelope,
  kLFO,
  kRamp,
  kModulator,
  kEffects,
  kSlot,  // "Enabled" and "Value" properties of the matrix
};

struct DecodedProperty {
  ParamSection section = ParamSection::kNone;
  int32_t index = 0;
  int32_t offset = 0;
};
DecodedProperty DecodeProperty(int32_t id);

// Truncation; values outside the int32 range (and NaN) give its lowest value.
int32_t ToInteger(float value);

struct OscillatorSettings {
  int32_t waveform = 0;
  bool keyFollow = false;
  bool enabled = false;
  int32_t wavetable = -1;
};

struct LFOSettings {
  int32_t waveform = 0;
  bool synced = false;
  bool phaseSynced = false;
  int32_t tempoPeriod = 0;
  float symmetry = 0.0f;
  float startPhase = 0.0f;
  bool mono = false;
};

struct EffectSettings {
  bool effect1 = false;
  bool effect2 = false;
  int32_t effect1Mode = 0;
  int32_t effect2Mode = 0;
  int32_t delayFilterMode = 0;
  float delayLeftSynced = 0.0f;
  float delayRightSynced = 0.0f;
  int32_t delayTempoMode = 0;
  int32_t layout = 0;
};

// One set of modulators: a voice's or the processor's own. Random values are drawn at voice
// start; lag and sample-and-hold keep their state from tick to tick.
struct ModulatorState {
  std::array<float, kModulators> random{};
  std::array<float, kModulators> lag{};
  std::array<float, kModulators> held{};
  std::array<float, kModulators> values{};

  ModulatorState() { held.fill(ModulationSource::kNothingHeld); }
};

class ParameterRouter {
 public:
  // The wavetable count bounds the oscillators' wavetable numbers; the hooks see every change of
  // an oscillator's wavetable (the new one is loaded before the old one is released).
  struct WavetableUse {
    virtual ~WavetableUse() = default;
    virtual void RequestLoad(int32_t wavetable) = 0;
    virtual void ReleaseUse(int32_t wavetable) = 0;
  };

  ParameterRouter();
  void SetWavetables(int32_t count, WavetableUse* use) {
    fWavetableCount = count;
    fWavetableUse = use;
  }
  void SetSampleRate(float rate);
  // Control ticks per second: the rate of the sample-and-hold clock and the lag.
  void SetControlRate(float rate);

  void OnPropertyChanged(int32_t id, float value, float ramp, const TempoInfo& tempo);

  ModulationMatrix& Matrix() { return fMatrix; }
  const ModulationMatrix& Matrix() const { return fMatrix; }

  // Read by the voices and the stereo render.
  std::array<OscillatorSettings, 3> oscillators{};
  int32_t pitchBendMode = 0;
  float stereoDetune = 0.0f;
  bool analogDrift = false;
  bool oscillator2Sync = false;
  bool audioInput = false;
  bool stereo = false;
  TransformWindow transform;
  TempoClock sampleHold;
  LagFilter lag;
  PatternSequencer sequencer;
  Quantizer quantizer;
  TriggerSequencer triggers;
  std::array<int32_t, 2> filterMode{};
  std::array<int32_t, 2> filterOrder{};
  int32_t filterLayout = 0;
  bool filter1UsesOsc3 = false;
  bool filter2UsesOsc3 = false;
  std::array<int32_t, 4> envelopeMode{};
  int32_t monoEnvelopes = 0;
  std::array<LFOSettings, 6> lfos{};
  std::array<float, 8> rampValue{};
  std::array<float, 8> rampSlope{};
  std::array<ModulationSlot, kModulators> modulators{};
  EffectSettings effects;

  std::array<Envelope::DADSHR::State, 4> monoEnvelopeStates{};
  EnvelopeFollower follower;
  PatternGate gate;
  VoiceEffects fx;

  // Evaluates the 16 modulators into state.values.
  void EvaluateModulators(ModulatorState& state, const ModulationVoice& voice,
                          const ModulationMidi& midi, ModulatorValues sources) const;

  void SetFilterLayout(int32_t layout);

 private:
  void Oscillator(int32_t n, int32_t k, float v);
  void Global(int32_t k, float v, const TempoInfo& tempo);
  void Filter(int32_t n, int32_t k, float v);
  void EnvelopeParam(int32_t n, int32_t k, float v);
  void LFO(int32_t n, int32_t k, float v);
  void Effects(int32_t k, float v, const TempoInfo& tempo);

  ModulationMatrix fMatrix;
  float fTransform1 = -1.0f;
  float fTransform2 = 1.0f;
  int32_t fWavetableCount = 0;
  WavetableUse* fWavetableUse = nullptr;
};

}  // namespace VEXA_QXR_Lumora::AnalogSynth
