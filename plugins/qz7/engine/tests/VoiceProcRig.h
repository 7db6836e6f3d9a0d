#pragma once
// The voice processor inside the synthesizer's engine, with the definition's default patch and
// the least audio render that shows its voices: oscillators through the mono mixer and the
// output stage into the left channel, then the voice's end test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "SynthDefFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/engine/notes/Engine.h"
#include "qz7/engine/voice/AnalogSynthProc.h"
#include "qz7/engine/voice/BlockKernels.h"

namespace voicerig {

using namespace VEXA_QXR_Lumora;
using AnalogSynth::State;

// Property ids of the settings the tests turn.
inline int32_t Osc(int32_t n, int32_t offset) { return 1000 + 20 * n + offset; }
inline int32_t Env(int32_t n, int32_t offset) { return 1300 + 10 * n + offset; }
inline int32_t LFO(int32_t n, int32_t offset) { return 1400 + 20 * n + offset; }
inline int32_t FilterId(int32_t n, int32_t offset) { return 1200 + 10 * n + offset; }
inline int32_t Modulator(int32_t n, int32_t offset) { return 1700 + 10 * n + offset; }
enum : int32_t { kWaveform = 0, kKeyFollow = 2, kPitch = 3, kSymmetry = 5, kGain = 6, kEnable = 8 };
enum : int32_t { kEnvMode = 0, kEnvAttack = 2, kEnvDecay = 3, kEnvSustain = 4, kEnvRelease = 6 };
constexpr int32_t kRingGain = 1104;
constexpr int32_t kBlend = 1106;
constexpr int32_t kVolume = 1107;
constexpr int32_t kVelocitySensitivity = 1111;

struct Rendered {
  int32_t voice;
  uint64_t start;  // engine time of the sub-block
  int32_t n;
  float pitchRatio;
};

class ProbeProc final : public AnalogSynth::Proc {
 public:
  using Proc::Proc;

  void RenderVoice(Note& note, VoiceState& vs, PerformanceState& perf, const int16_t*, int32_t n,
                   int32_t offset, const RenderTarget& out) override {
    State& s = static_cast<State&>(vs);
    for (size_t i = 0; i < 3; ++i)
      s.oscillators[i][0].current->SetFrequency(std::min(
          s.baseFrequency[i] * s.targets.pitchRatio[i] * perf.pitchFactor, GetHighestCutoff()));
    RenderOscillators(s, n);
    s.targets.envelopes[0].Render(s.envelopes[0], VoiceEnvelopeBuffer(), n);
    MixerBuffers b;
    MixerSwitches on;
    for (int32_t i = 0; i < 3; ++i) {
      b.oscLeft[i] = OscillatorBuffer(i, 0);
      on.osc[i] = Router().oscillators[static_cast<size_t>(i)].enabled;
    }
    MixMono(n, b, on, s.targets.gains);
    OutputMono(n, b.oscLeft[0], FundamentalBuffer(), VoiceEnvelopeBuffer(), out.outputs[0] + offset,
               s.targets.output, GetFadeDecrement());
    out.silent[0] = 0;
    rendered.push_back(
        {note.voice, now + static_cast<uint64_t>(offset), n, s.targets.pitchRatio[0]});
    const bool finished = IsVoiceFadedOut(s) || (note.state == Note::kReleased &&
                                                 s.envelopes[0].IsFinished(GetNoteGateThreshold()));
    if (finished) {
      FinishVoice(note);
      s.active = 0;
      ended.push_back({note.voice, now + static_cast<uint64_t>(offset + n), n, 0.0f});
    }
  }

  uint64_t now = 0;
  std::vector<Rendered> rendered;
  std::vector<Rendered> ended;
};

template <class P>
struct ProbeSound : EngineSound {
  std::unique_ptr<P> proc;
  VoiceProc* GetProc() override { return proc.get(); }
  void FormatChanged() override { proc->SetSampleRate(); }
};

// The engine at `rate` with the definition's defaults, then one oscillator (1) alone at full
// gain, volume 0 dB without velocity term, an organ envelope with a 20 ms release.
template <class P>
struct SynthWith {
  AnalogSynth::Engine engine;
  P* proc = nullptr;
  std::vector<float> left, right;

  explicit SynthWith(double rate = 48000.0, int32_t block = 512) {
    engine.SetSampleRate(rate);
    engine.SetMaxBlockSize(block);
    auto sound = std::make_unique<ProbeSound<P>>();
    sound->proc = std::make_unique<P>(&engine, nullptr);
    proc = sound->proc.get();
    const SoundDef& def = deftest::SynthDef();
    for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
      const ScalarPropertyInfo* info = def.GetScalarPropertyInfoByIndex(i);
      if (info->GetID() < 0x10000) Set(info->GetID(), info->GetDefault());
    }
    const std::pair<int32_t, float> plain[] = {
        {Osc(0, kWaveform), 0.0f},
        {Osc(0, kEnable), 1.0f},
        {Osc(0, kGain), 1.0f},
        {Osc(1, kGain), 0.0f},
        {Osc(2, kGain), 0.0f},
        {kRingGain, 0.0f},
        {kBlend, 0.0f},
        {kVolume, 0.0f},
        {kVelocitySensitivity, 0.0f},
        {Env(0, kEnvMode), 0.0f},
        {Env(0, kEnvAttack), 0.0f},
        {Env(0, kEnvDecay), 0.0f},
        {Env(0, kEnvSustain), 1.0f},
        {Env(0, kEnvRelease), 20.0f},
    };
    for (const auto& [id, v] : plain) Set(id, v);
    engine.SetSound(std::move(sound));
    engine.SetPolyphony(8);
    engine.Start(0, 0, 0);
  }

  void Set(int32_t id, float v) { proc->OnPropertyChanged(id, v, 0.0f); }
  // Switches slot `modulator` of the property on with the amount.
  void Route(int32_t property, int32_t modulator, float amount) {
    const ModulationSlotRecord* slots = FindModulationSlots(property);
    Set(slots->enabledBase + modulator, 1.0f);
    Set(slots->valueBase + modulator, amount);
  }
  State& Voice(int32_t v) { return proc->GetState(v); }

  // Renders `frames` into left (appended) and right.
  void Render(int32_t frames) {
    std::vector<float> l(static_cast<size_t>(frames), 0.0f), r(static_cast<size_t>(frames), 0.0f);
    float* outs[2] = {l.data(), r.data()};
    uint8_t silent[2] = {1, 1};
    if constexpr (requires { proc->now; }) proc->now = engine.Now();
    engine.Render(outs, silent, 2, nullptr, frames, 0);
    left.insert(left.end(), l.begin(), l.end());
    right.insert(right.end(), r.begin(), r.end());
  }
};
using Synth = SynthWith<ProbeProc>;

inline NoteID Key(int32_t k) { return MakeNoteID(k, nullptr); }

}  // namespace voicerig
