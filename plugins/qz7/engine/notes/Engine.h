#pragma once
// The sound engine: owns the current sound, the note list, the note event queue, the trigger
// list and the arpeggiator, and renders each segment in sub-blocks cut at control ticks and at
// every scheduled event so that all of them land on their exact sample.
#include <cstdint>
#include <memory>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/notes/NoteEventQueue.h"
#include "qz7/engine/notes/NoteList.h"
#include "qz7/engine/notes/VoiceProc.h"
#include "qz7/model/Tuning.h"

namespace VEXA_QXR_Lumora {

struct ControlClock {
  double sampleRate = 44100.0;
  double requestedRate = 1000.0;
  int32_t maxBlock = 64;
  int32_t period = 64;
  int32_t countdown = 64;
  double actualRate = 44100.0 / 64.0;
};

// The period in samples for a sample rate, a requested control rate and a maximum block: a
// divisor or multiple of the block where one lies near the requested rate.
int32_t ControlPeriod(double sampleRate, double requestedRate, int32_t maxBlock);

// Stepping and key handling belong to the arpeggiator proper; this one stays off and schedules
// nothing, so every note goes to the note list.
class Arpeggiator {
 public:
  static constexpr int32_t kNothingScheduled = 2147483647;
  bool IsEnabled() const { return fEnabled != 0; }
  int32_t SamplesToNextStep() const { return kNothingScheduled; }
  // Whether a step became due.
  bool Advance(int32_t) { return false; }
  void Clear() {}
  void NoteOn(int32_t, float) {}
  void NoteOff(int32_t) {}
  void SetSampleRate(double) {}
  void TransportChanged(const TempoInfo&) {}

 private:
  uint8_t fEnabled = 0;
};

class SoundEngine {
 public:
  SoundEngine();
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;
  virtual ~SoundEngine() = default;

  int32_t GetIdentifier() const { return fIdentifier; }
  bool IsRendering() const { return fRendering != 0; }
  const ControlClock& GetControlClock() const { return fClock; }
  const TempoInfo& GetTempoInfo() const { return fTempo; }
  uint8_t GetSoundFlag() const { return fSoundFlag; }
  void SetSoundFlag(uint8_t flag);
  bool IsStarted() const { return fStarted != 0; }
  void Start(int32_t a, int32_t b, int32_t c);
  void Stop();
  // The rate setters need a sound; without one they only store their values.
  void SetSampleRate(double rate);
  void SetMaxBlockSize(int32_t n);
  void SetControlRate(double rate);
  void SetSilenceThreshold(float dB);
  float GetSilenceThreshold() const { return fSilenceThreshold; }
  Tuning* GetTuning(int32_t index) const { return fTunings.Get(index); }
  Tuning* GetCurrentTuning() const { return fCurrentTuning; }
  void KillReleasedNotes() { fNotes.KillReleased(); }
  void SetTransport(bool playing, uint64_t samplePosition, double tickPosition, double ticksPerBeat,
                    double beatsPerBar, double secondsPerBeat, double secondsPerTick);
  virtual void ResetNotes();
  virtual void ReleaseAllNotes(uint64_t time);
  void SetPolyMode(bool poly) { fNotes.SetPolyMode(poly); }
  virtual void NoteOn(const NoteID& id, float velocity, uint64_t time);
  virtual void GlideNoteOn(const NoteID& fromId, const NoteID& toId, float velocity, uint64_t time);
  virtual void NoteOff(const NoteID& id, float releaseVelocity, uint64_t time);
  void SetLegato(bool on) { fNotes.SetLegato(on); }
  void SetPolyphony(int32_t n);
  void SetUnison(int32_t n);
  void SetVoicesPerKey(int32_t n);
  void SetDetuneMode(int32_t m);
  virtual void SetLogDetune(float cents) { fNotes.SetLogDetune(cents); }
  virtual void SetLinearDetune(float hz) { fNotes.SetLinearDetune(hz); }
  void SetPitchBendRange(float cents);
  void SetTuningOffset(float cents);
  void SetPitchBend(float bend);

  // What the sound and its processors ask of the engine.
  int32_t SoundingNoteCount() const { return fNotes.SoundingCount(); }
  bool IsPolyphonic() const { return fNotes.IsPolyphonic(); }
  bool IsLegato() const { return fNotes.IsLegato(); }
  int32_t GetPortamentoMode() const { return fNotes.Performance().portamentoMode; }
  bool IsPortamentoOn() const { return fNotes.Performance().portamentoOn != 0; }
  double GetPortamentoSeconds() const {
    return fNotes.Performance().glideTime * fTempo.samplePeriod;
  }

  // Takes ownership; the sound it replaces is destroyed.
  void SetSound(std::unique_ptr<Sound> sound);
  Sound* GetSound() const { return fSound.get(); }

  // The glue writes the position of the next render before every render call.
  void SetNow(uint64_t now) { fNow = now; }
  uint64_t Now() const { return fNow; }
  NoteList& Notes() { return fNotes; }

 protected:
  virtual void SampleRateChanged(double) {}
  virtual void TransportChanged() {}
  float GlideDuration(const NoteID& fromId, const NoteID& toId) const;
  void RecomputeControlPeriod();
  void RecomputePitch();

  int32_t fIdentifier;
  TuningMap fTunings;
  ControlClock fClock;
  uint64_t fNow = 0;
  TempoInfo fTempo;
  float fSilenceThreshold = -144.0f;
  uint8_t fStarted = 0;
  uint8_t fSoundFlag = 1;
  uint8_t fRendering = 0;
  Tuning* fCurrentTuning = nullptr;
  std::unique_ptr<Sound> fSound;
  NoteList fNotes;
};

namespace AnalogSynth {

class Engine : public SoundEngine {
 public:
  static constexpr int32_t kMaxOutputs = 16;

  Engine() = default;

  // Output buffers get `frames` samples from `offset`; silent[i] stays 1 only for channels
  // nothing was rendered into. More than 16 outputs are refused (nothing is written).
  void Render(float** outputs, uint8_t* silent, int32_t outputCount, void* hostArgs, int32_t frames,
              int32_t offset);

  void ResetNotes() override;
  void ReleaseAllNotes(uint64_t time) override;
  void NoteOn(const NoteID& id, float velocity, uint64_t time) override;
  void GlideNoteOn(const NoteID& fromId, const NoteID& toId, float velocity,
                   uint64_t time) override;
  void NoteOff(const NoteID& id, float releaseVelocity, uint64_t time) override;
  void SetLogDetune(float cents) override;
  void SetLinearDetune(float hz) override;

  // Second-channel notes: key pitch classes C, D, E, F arm triggers 0..3.
  void TriggerNoteOn(int32_t index, float value, int64_t time) {
    fTriggers.TriggerOn(index, value, time);
  }
  void TriggerNoteOff(int32_t index, float value, int64_t time) {
    fTriggers.TriggerOff(static_cast<int64_t>(fNow), index, value, time);
  }

  const NoteEventQueue& Queue() const { return fQueue; }
  const TriggerList& Triggers() const { return fTriggers; }

 protected:
  void SampleRateChanged(double rate) override { fArp.SetSampleRate(rate); }
  void TransportChanged() override { fArp.TransportChanged(fTempo); }

 private:
  void RenderLoop(VoiceProc& proc, float** outputs, uint8_t* silent, int32_t outputCount,
                  void* hostArgs, int32_t frames, int32_t offset);

  Arpeggiator fArp;
  NoteEventQueue fQueue;
  TriggerList fTriggers;
};

}  // namespace AnalogSynth
}  // namespace VEXA_QXR_Lumora
