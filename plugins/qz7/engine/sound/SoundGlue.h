#pragma once
// The two interface objects the plug-in shell holds instead of the engine's classes: the
// engine glue over one synthesizer engine, and the sound glue inside the synthesizer's sound.
// Both only forward.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/bundle/FSBundle.h"
#include "qz7/engine/notes/Engine.h"
#include "qz7/engine/sound/Sound.h"
#include "qz7/patches/SoundDefGlue.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundInterface {
 public:
  virtual ~SoundInterface() = default;
  virtual void SetClient(SoundClientInterface* client) = 0;
  virtual void DiscardClientChanges() = 0;
  virtual void Idle() = 0;
  virtual Sound* GetSound() = 0;
  virtual SoundDefInterface* GetSoundDefInterface() = 0;
  virtual void SetParameterValue(int32_t id, float value, float ramp) = 0;
  virtual float GetParameterValue(int32_t id) = 0;
  virtual int32_t GetScalarPropertyID(int32_t index) = 0;
  virtual int32_t GetScalarPropertyCount() = 0;
  virtual void GetScalarPropertyRange(int32_t id, float& minimum, float& maximum, float& dflt,
                                      int32_t& kind) = 0;
  virtual void SetStringParameterValue(int32_t id, const WideString& text) = 0;
  virtual WideString GetStringParameterValue(int32_t id) = 0;
  virtual int32_t GetStringPropertyCount() = 0;
  virtual int32_t GetStringPropertyID(int32_t index) = 0;
  virtual void GetStringPropertyInfo(int32_t id, WideString& name, WideString& dflt) = 0;
  virtual int32_t SoundingNoteCount() = 0;
  virtual bool IsLearnTarget(int32_t id) = 0;
  virtual void SetLearnTarget(int32_t id) = 0;
  virtual int32_t GetControllerForParameter(int32_t id) = 0;
  virtual void RemoveControllerAssignment(int32_t id) = 0;
  virtual void ClearControllerAssignments() = 0;
  virtual void RandomizeProperty(int32_t id, float amount) = 0;
  virtual bool IsModified() = 0;
  virtual bool IsNotComparing() = 0;
  virtual void ToggleCompare() = 0;
  virtual bool IsLoading() = 0;
  virtual bool SaveProgram() = 0;
  virtual bool SaveWithName(const WideString& name) = 0;
  virtual bool SaveProgramAs(int32_t bank, int32_t program, const WideString& name) = 0;
  virtual void SelectProgram(int32_t bank, int32_t program, bool publish) = 0;
  virtual void LoadProgram(int32_t bank, int32_t program) = 0;
  virtual void GetFirstProgram(int32_t& bank, int32_t& program) = 0;
  virtual void GetNextProgram(int32_t& bank, int32_t& program) = 0;
  virtual void GetPreviousProgram(int32_t& bank, int32_t& program) = 0;
  virtual void GetNextProgramInBank(int32_t& bank, int32_t& program) = 0;
  virtual void GetPreviousProgramInBank(int32_t& bank, int32_t& program) = 0;
  virtual void GetNextBank(int32_t& bank, int32_t& program) = 0;
  virtual void GetPreviousBank(int32_t& bank, int32_t& program) = 0;
  virtual void GetProgramState(int32_t& bank, int32_t& program, bool& modified) = 0;
  virtual void SetTitle(const WideString& text) = 0;
  virtual void SetAuthor(const WideString& text) = 0;
  virtual void SetCopyright(const WideString& text) = 0;
  virtual void SetComment(const WideString& text) = 0;
  virtual void SetKeywords(const WideString& text) = 0;
};

namespace AnalogSynth {

class SndInterface : public SoundInterface {
 public:
  ~SndInterface() override = 0;
  virtual void RandomizePropertyWithFlags(int32_t id, int32_t flags, float amount) = 0;
  virtual void RandomizeSection(int32_t section, int32_t flags, float amount) = 0;
  virtual void CopyPropertyToSiblings(int32_t section, int32_t id, int32_t withModSlots) = 0;
  virtual void CopySectionToSiblings(int32_t section) = 0;
  // The definition's wavetable list; a bad index throws std::out_of_range.
  virtual int32_t GetWavetableCount() = 0;
  virtual WideString GetWavetableName(int32_t index) = 0;
  // The voice processor's modulation for the editor: a modulator's current value, the live
  // value of a modulated property (NaN when it is not modulated), the properties a modulator
  // drives and whether it drives any.
  virtual float GetModulatorValue(int32_t modulator) = 0;
  virtual float GetNoteModulation(int32_t id) = 0;
  virtual void ListModulatedProperties(int32_t modulator, std::vector<int32_t>& ids) = 0;
  virtual bool IsModulatorUsed(int32_t modulator) = 0;
  // The processor's drawings for the editor: a voice filter's cascade sections, an LFO curve,
  // two cycles of an oscillator waveform, and the delay's out-of-range flags.
  virtual int32_t GetFilterResponse(int32_t mode, int32_t order, float pitch, float resonance,
                                    int32_t count, double* b0, double* b1, double* b2, double* a1,
                                    double* a2) = 0;
  virtual int32_t GetLFODisplay(int32_t waveform, float symmetry, float startPhase, float delayMs,
                                float rampMs, bool synced, int32_t noteValue, float rate,
                                int32_t points, float span, float* out) = 0;
  virtual void GetOscillatorDisplay(int32_t waveform, int32_t wavetable, float position,
                                    float symmetry, int32_t count, float* out) = 0;
  virtual void GetDelayFlags(uint8_t& left, uint8_t& right) = 0;
};

class Sound;

}  // namespace AnalogSynth

// Program loads, compare, randomise and copy are editor operations: they reach the audio
// thread through the sound's hand-off while the engine runs. SelectProgram is the kernel's,
// on the audio thread, and runs at once.
class AnalogSynthSoundGlue final : public AnalogSynth::SndInterface {
 public:
  explicit AnalogSynthSoundGlue(AnalogSynth::Sound& sound);

  void SetClient(SoundClientInterface* client) override;
  void DiscardClientChanges() override;
  void Idle() override;
  Sound* GetSound() override;
  SoundDefInterface* GetSoundDefInterface() override { return &fSoundDefGlue; }
  void SetParameterValue(int32_t id, float value, float ramp) override;
  float GetParameterValue(int32_t id) override;
  int32_t GetScalarPropertyID(int32_t index) override;
  int32_t GetScalarPropertyCount() override;
  void GetScalarPropertyRange(int32_t id, float& minimum, float& maximum, float& dflt,
                              int32_t& kind) override;
  void SetStringParameterValue(int32_t id, const WideString& text) override;
  WideString GetStringParameterValue(int32_t id) override;
  int32_t GetStringPropertyCount() override;
  int32_t GetStringPropertyID(int32_t index) override;
  void GetStringPropertyInfo(int32_t id, WideString& name, WideString& dflt) override;
  int32_t SoundingNoteCount() override;
  bool IsLearnTarget(int32_t id) override;
  void SetLearnTarget(int32_t id) override;
  int32_t GetControllerForParameter(int32_t id) override;
  void RemoveControllerAssignment(int32_t id) override;
  void ClearControllerAssignments() override;
  void RandomizeProperty(int32_t id, float amount) override;
  bool IsModified() override;
  bool IsNotComparing() override;
  void ToggleCompare() override;
  bool IsLoading() override;
  bool SaveProgram() override;
  bool SaveWithName(const WideString& name) override;
  bool SaveProgramAs(int32_t bank, int32_t program, const WideString& name) override;
  void SelectProgram(int32_t bank, int32_t program, bool publish) override;
  void LoadProgram(int32_t bank, int32_t program) override;
  void GetFirstProgram(int32_t& bank, int32_t& program) override;
  void GetNextProgram(int32_t& bank, int32_t& program) override;
  void GetPreviousProgram(int32_t& bank, int32_t& program) override;
  void GetNextProgramInBank(int32_t& bank, int32_t& program) override;
  void GetPreviousProgramInBank(int32_t& bank, int32_t& program) override;
  void GetNextBank(int32_t& bank, int32_t& program) override;
  void GetPreviousBank(int32_t& bank, int32_t& program) override;
  void GetProgramState(int32_t& bank, int32_t& program, bool& modified) override;
  void SetTitle(const WideString& text) override;
  void SetAuthor(const WideString& text) override;
  void SetCopyright(const WideString& text) override;
  void SetComment(const WideString& text) override;
  void SetKeywords(const WideString& text) override;
  void RandomizePropertyWithFlags(int32_t id, int32_t flags, float amount) override;
  void RandomizeSection(int32_t section, int32_t flags, float amount) override;
  void CopyPropertyToSiblings(int32_t section, int32_t id, int32_t withModSlots) override;
  void CopySectionToSiblings(int32_t section) override;
  int32_t GetWavetableCount() override;
  WideString GetWavetableName(int32_t index) override;
  float GetModulatorValue(int32_t modulator) override;
  float GetNoteModulation(int32_t id) override;
  void ListModulatedProperties(int32_t modulator, std::vector<int32_t>& ids) override;
  bool IsModulatorUsed(int32_t modulator) override;
  int32_t GetFilterResponse(int32_t mode, int32_t order, float pitch, float resonance,
                            int32_t count, double* b0, double* b1, double* b2, double* a1,
                            double* a2) override;
  int32_t GetLFODisplay(int32_t waveform, float symmetry, float startPhase, float delayMs,
                        float rampMs, bool synced, int32_t noteValue, float rate, int32_t points,
                        float span, float* out) override;
  void GetOscillatorDisplay(int32_t waveform, int32_t wavetable, float position, float symmetry,
                            int32_t count, float* out) override;
  void GetDelayFlags(uint8_t& left, uint8_t& right) override;

 private:
  AnalogSynth::Sound& fSound;
  SoundDefGlue fSoundDefGlue;
};

namespace AnalogSynth {

// The synthesizer's sound: the sound with its glue inside.
class Sound final : public VEXA_QXR_Lumora::Sound {
 public:
  Sound(System* system, SoundOwner* owner, SoundDef* definition, int32_t mode);

 private:
  AnalogSynthSoundGlue fGlue;
};

}  // namespace AnalogSynth

class SystemInterface {
 public:
  virtual ~SystemInterface() = default;
  virtual void Release() = 0;
  virtual void SetRealtimeMode(bool on) = 0;
  virtual bool IsStarted() = 0;
  virtual void Start(int32_t a, int32_t b, int32_t c) = 0;
  virtual void Stop() = 0;
  virtual void ResetNotes() = 0;
  virtual void ReleaseAllNotes(uint64_t time) = 0;
  virtual void SetSampleRate(float rate) = 0;
  virtual void SetBlockSize(int32_t frames) = 0;
  virtual void SetControlRate(float rate) = 0;
  virtual void SetSilenceThreshold(float dB) = 0;
  virtual float GetSilenceThreshold() = 0;
  virtual void SetTransport(int32_t playing, double samplePosition, double tickPosition,
                            double ticksPerBeat, double beatsPerBar, double secondsPerBeat,
                            double secondsPerTick) = 0;
  virtual void SendMIDI(const uint8_t* bytes, uint16_t count, uint64_t time) = 0;
  virtual void SendShortMIDI(uint8_t status, uint8_t data1, uint8_t data2, uint64_t time) = 0;
  virtual void SetTime(uint64_t now) = 0;
  virtual void RenderSegment(float** outputs, uint8_t* silent, int32_t outputCount, void* hostArgs,
                             int32_t frames, int32_t offset) = 0;
  virtual WideString GetStringParameter(int32_t id) = 0;
  virtual void SetStringParameter(int32_t id, const WideString& text) = 0;
  virtual void SetParameter(int32_t id, float value, uint64_t time) = 0;
  virtual SoundInterface* CreateSound(int32_t typeCode, int32_t argument) = 0;
};

class SoundEngineGlue final : public SystemInterface {
 public:
  explicit SoundEngineGlue(std::unique_ptr<AnalogSynth::Engine>& engine)
      : fEngine(std::move(engine)) {}

  void Release() override { delete this; }
  void SetRealtimeMode(bool on) override { fEngine->SetSoundFlag(on ? 1 : 0); }
  bool IsStarted() override { return fEngine->IsStarted(); }
  void Start(int32_t a, int32_t b, int32_t c) override { fEngine->Start(a, b, c); }
  void Stop() override { fEngine->Stop(); }
  void ResetNotes() override { fEngine->ResetNotes(); }
  void ReleaseAllNotes(uint64_t time) override { fEngine->ReleaseAllNotes(time); }
  void SetSampleRate(float rate) override { fEngine->SetSampleRate(rate); }
  void SetBlockSize(int32_t frames) override { fEngine->SetMaxBlockSize(frames); }
  void SetControlRate(float rate) override { fEngine->SetControlRate(rate); }
  void SetSilenceThreshold(float dB) override { fEngine->SetSilenceThreshold(dB); }
  float GetSilenceThreshold() override { return fEngine->GetSilenceThreshold(); }
  void SetTransport(int32_t playing, double samplePosition, double tickPosition,
                    double ticksPerBeat, double beatsPerBar, double secondsPerBeat,
                    double secondsPerTick) override;
  void SendMIDI(const uint8_t* bytes, uint16_t count, uint64_t time) override {
    fEngine->HandleMidi(bytes, count, time);
  }
  void SendShortMIDI(uint8_t status, uint8_t data1, uint8_t data2, uint64_t time) override {
    fEngine->HandleShortMidi(status, data1, data2, time);
  }
  void SetTime(uint64_t now) override { fEngine->SetNow(now); }
  void RenderSegment(float** outputs, uint8_t* silent, int32_t outputCount, void* hostArgs,
                     int32_t frames, int32_t offset) override {
    fEngine->Render(outputs, silent, outputCount, hostArgs, frames, offset);
  }
  WideString GetStringParameter(int32_t id) override {
    return fEngine->GetStringParameterValue(id);
  }
  void SetStringParameter(int32_t id, const WideString& text) override;
  void SetParameter(int32_t id, float value, uint64_t time) override {
    fEngine->SetAnyParameter(id, value, time);
  }
  // Null for an unknown type or an argument the definition refuses; the engine keeps its
  // previous sound then.
  SoundInterface* CreateSound(int32_t typeCode, int32_t argument) override;

  AnalogSynth::Engine& GetEngine() { return *fEngine; }

 private:
  ~SoundEngineGlue() override = default;
  std::unique_ptr<AnalogSynth::Engine> fEngine;
};

// A new engine with its glue; the caller releases the glue, which deletes the engine. Value
// texts "for" a sound read that sound's values from then on.
SoundEngineGlue* CreateEngineGlue(const FSBundle& bundle);

// A double sample position as an unsigned count; from 2^63 up without overflow.
uint64_t SamplePositionToCount(double position);

}  // namespace VEXA_QXR_Lumora
