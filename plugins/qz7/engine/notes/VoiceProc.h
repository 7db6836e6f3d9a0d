#pragma once
// What the note list and the render loop ask of the sound and its voice processor. Every
// operation but the voice-state lookup does nothing by default, so a processor overrides only
// what it renders.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/notes/Note.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

struct VoiceState {
  uint8_t released = 0;
};

// The output side of one sub-block: channel buffers, the sub-block's silence flags (1 = silent),
// the caller's host arguments, passed through untouched, and a second set of outputs (empty in
// the synthesizer's engine).
struct RenderTarget {
  float** outputs = nullptr;
  uint8_t* silent = nullptr;
  int32_t channels = 0;
  void* hostArgs = nullptr;
  float** outputs2 = nullptr;
  uint8_t* silent2 = nullptr;
  int32_t channels2 = 0;
};

// The side-chain inputs that the synthesizer's kernel passes as the host arguments of a render.
struct SideChainInputs {
  float* const* buffers = nullptr;
  const uint8_t* silent = nullptr;
  int32_t count = 0;
};

class VoiceProc {
 public:
  virtual ~VoiceProc() = default;
  virtual VoiceState& GetVoiceState(int32_t voice) = 0;
  virtual void StartVoice(int32_t, Note&) {}
  virtual void RestartMonoLFOs() {}
  virtual void ReleaseVoice(Note&, VoiceState&, const PerformanceState&) {}
  virtual void StealVoice(Note&) {}
  virtual void NoteAssigned(Note&) {}
  virtual bool HasMonoEnvelopes() { return false; }
  virtual void BeginControlBlock(bool, float, PerformanceState&, uint64_t) {}
  virtual void EndControlBlock(bool, float, PerformanceState&) {}
  virtual void PreRender(PerformanceState&, const int16_t*, float, int32_t, int32_t,
                         const RenderTarget&) {}
  virtual void UpdateVoice(bool, VoiceState&, Note&, PerformanceState&, uint64_t) {}
  virtual void RenderVoice(Note&, VoiceState&, PerformanceState&, const int16_t*, int32_t, int32_t,
                           const RenderTarget&) {}
  virtual void PostRender(PerformanceState&, int32_t, int32_t, const RenderTarget&) {}
  virtual void TriggerExternalEnvelope(int32_t, float) {}
  virtual void ReleaseExternalEnvelope(int32_t, float) {}
  virtual void ResetEffects() {}
  virtual void SetVoiceCount(int32_t) {}
  virtual void SetSilenceThreshold(float) {}
  virtual void TempoChanged(const TempoInfo&) {}
  // Second-channel notes: pitch classes C, D, E and F select the externally triggered
  // envelopes 0..3; other notes select none.
  virtual bool MapTriggerNote(int32_t note, int32_t& index) const {
    static constexpr int32_t kByPitchClass[12] = {0, -1, 1, -1, 2, 3, -1, -1, -1, -1, -1, -1};
    if (note < 0) return false;
    index = kByPitchClass[note % 12];
    return index >= 0;
  }
};

// The voice processor as the sound sees it: property values and strings on their way in, the
// effects' memory and the rates.
class SoundProcessor : public VoiceProc {
 public:
  virtual void OnPropertyChanged(int32_t /*id*/, float /*value*/, float /*ramp*/) {}
  virtual bool OnStringPropertyChanged(int32_t /*id*/, const WideString&) { return true; }
  virtual void ActivateEffects() {}
  // The system's sample and control rates changed.
  virtual void SetSampleRate() {}
};

// Renders nothing and only keeps voice states: what a sound plays with until its definition
// supplies a voice processor.
class SilentProc final : public SoundProcessor {
 public:
  VoiceState& GetVoiceState(int32_t voice) override {
    return fStates[voice >= 0 && voice < kVoices ? voice : 0];
  }

 private:
  static constexpr int32_t kVoices = 1024;
  VoiceState fStates[kVoices] = {};
};

// The engine's current sound: owns the voice processor.
class EngineSound {
 public:
  virtual ~EngineSound() = default;
  virtual VoiceProc* GetProc() = 0;
  virtual void PushPendingParameters() {}
  virtual void Start(int32_t, int32_t, int32_t) {}
  virtual void Stop() {}
  virtual void FormatChanged() {}
  virtual void SetSoundFlag(uint8_t) {}
  virtual void LoadProgram(int32_t /*bank*/, int32_t /*program*/) {}
  // The definition's bank list: how many banks it holds, and the first bank that has programs
  // with its first program (0 and 0 when every bank is empty).
  virtual int32_t GetBankCount() const { return 0; }
  virtual void GetFirstProgram(int32_t& bank, int32_t& program) const {
    bank = 0;
    program = 0;
  }
  // Sends every value to the engine and the processor without publishing them to the client.
  virtual void PushAllParametersSilently(bool /*restartWhenBusy*/) {}
  // A copy of the text of a string property. A sound without string properties lacks every id.
  virtual WideString GetStringParameterValue(int32_t) const {
    throw std::out_of_range("Invalid ScalarPropertyInfo ID");
  }
  // A parameter value from the host or editor side (not published back to it), or one the
  // engine made (published to the editor). Both report whether the value changed.
  virtual bool SetParameterValueFromClient(int32_t, float, uint64_t) { return false; }
  virtual bool SetParameterValue(int32_t, float, uint64_t) { return false; }
  // What the sound's definition knows of a parameter: whether it holds it, and a 0..1 value
  // taken into its range.
  virtual bool HasParameter(int32_t) const { return false; }
  virtual float DenormalizeParameter(int32_t, float v) const { return v; }
};

}  // namespace VEXA_QXR_Lumora
