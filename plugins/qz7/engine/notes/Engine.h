#pragma once
// The sound engine: owns the current sound, the note list, the note event queue, the trigger
// list and the arpeggiator, and renders each segment in sub-blocks cut at control ticks and at
// every scheduled event so that all of them land on their exact sample.
#include <cstdint>
#include <memory>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/notes/Arpeggiator.h"
#include "qz7/engine/notes/ControllerMap.h"
#include "qz7/engine/notes/NoteEventQueue.h"
#include "qz7/engine/notes/NoteList.h"
#include "qz7/engine/notes/System.h"
#include "qz7/engine/notes/VoiceProc.h"
#include "qz7/model/Tuning.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

// The period in samples for a sample rate, a requested control rate and a maximum block: a
// divisor or multiple of the block where one lies near the requested rate.
int32_t ControlPeriod(double sampleRate, double requestedRate, int32_t maxBlock);

class SoundEngine : public System,
                    public SoundOwner,
                    public UniquelyIdentified<SoundEngine>,
                    public virtual Invariable<SoundEngine> {
 public:
  static constexpr int32_t kMaxOutputsPerBank = 32;

  explicit SoundEngine(std::shared_ptr<void> creator = nullptr);
  ~SoundEngine() override;

  bool IsRendering() const override { return fRendering != 0; }
  const ControlClock& GetControlClock() const override { return fClock; }
  const TempoInfo& GetTempoInfo() const override { return fTempo; }
  uint8_t GetSoundFlag() const override { return fSoundFlag; }
  void SetSoundFlag(uint8_t flag) override;
  bool IsStarted() const override { return fStarted != 0; }
  void Start(int32_t a, int32_t b, int32_t c) override;
  void Stop() override;
  // The rate setters need a sound; without one they only store their values.
  void SetSampleRate(double rate) override;
  void SetMaxBlockSize(int32_t n) override;
  void SetControlRate(double rate) override;
  void SetSilenceThreshold(float dB) override;
  float GetSilenceThreshold() const override { return fSilenceThreshold; }
  Tuning* GetTuning(int32_t index) const override { return fTunings.Get(index); }
  Tuning* GetCurrentTuning() const override { return fCurrentTuning; }
  void KillReleasedNotes() override { fNotes.KillReleased(); }
  // Note list, controller map and (in the synthesizer's engine) arpeggiator are consistent.
  virtual bool CheckInvariants() const;

  // Renders `frames` samples from `offset` into the main outputs and a second set of outputs;
  // note events go straight to the note list. A silence flag stays 1 only for a channel nothing
  // was rendered into. A bank of more than 32 outputs is refused (nothing is written).
  void Render(float** outputs, uint8_t* silent, int32_t outputCount, float** outputs2,
              uint8_t* silent2, int32_t outputCount2, void* hostArgs, int32_t frames,
              int32_t offset);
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
  // Glide time in seconds; kept in samples of the control clock's rate.
  void SetPortamentoTime(float seconds);

  // MIDI input: one event of `count` bytes (channel messages with their status byte; real-time
  // bytes may sit inside them). Malformed messages are dropped.
  void HandleMidi(const uint8_t* bytes, uint16_t count, uint64_t time);
  void HandleShortMidi(uint8_t status, uint8_t data1, uint8_t data2, uint64_t time);
  void HandleControlChange(int32_t cc, int32_t value, uint64_t time);
  virtual void HandleController(int32_t number, float value);
  virtual void HandleRPN(int32_t number, int32_t value);
  void SelectProgram(int32_t program);
  int32_t Bank() const { return fBank; }

  // Parameters: sound parameters below 65536, engine pseudo-parameters at 0x4000xxxx.
  void SetAnyParameter(int32_t id, float value, uint64_t time);
  bool SetPseudoParameter(int32_t id, float value, uint64_t time, bool fromClient);
  bool SetPseudoParameter(int32_t id, float value, uint64_t time) override {
    return SetPseudoParameter(id, value, time, true);
  }
  bool SetSoundParameter(int32_t id, float value, uint64_t time, bool fromClient);
  bool SetParameter(int32_t id, float value, uint64_t time, bool fromClient);
  // False when the sound's definition does not hold `id`; then nothing changes.
  bool SetParameterNormalized(int32_t id, float v, uint64_t time);
  bool ApplyEngineSetting(int32_t, float) override { return false; }
  virtual bool ApplyEngineSettingNormalized(int32_t, float) { return false; }

  // What the sound and its processors ask of the engine.
  int32_t SoundingNoteCount() const override { return fNotes.SoundingCount(); }
  bool IsPolyphonic() const override { return fNotes.IsPolyphonic(); }
  bool IsLegato() const override { return fNotes.IsLegato(); }
  int32_t GetPortamentoMode() const override { return fNotes.Performance().portamentoMode; }
  bool IsPortamentoOn() const override { return fNotes.Performance().portamentoOn != 0; }
  double GetPortamentoSeconds() const override {
    return fNotes.Performance().glideTime * fTempo.samplePeriod;
  }
  bool IsLearnTarget(int32_t id) const override { return fLearnTarget == id; }
  int32_t GetLearnTarget() const override { return fLearnTarget; }
  void SetLearnTarget(int32_t id) override { fLearnTarget = id; }
  int32_t GetControllerForParameter(int32_t id) const override {
    return fControllers.ControllerForParameter(id);
  }
  int32_t GetParameterForController(int32_t cc) const override {
    return fControllers.ParameterForController(cc);
  }
  void GetParametersForControllers(int32_t* out, int32_t count) const override {
    for (int32_t cc = 0; cc < count; ++cc) out[cc] = fControllers.ParameterForController(cc);
  }
  void RemoveControllerAssignment(int32_t id) override;
  void ClearControllerAssignments() override;
  const ControllerMap& Controllers() const { return fControllers; }

  // Takes ownership; the sound it replaces is destroyed. The new sound starts on the first
  // program of its definition's banks, or with its current values when there are no banks.
  void SetSound(std::unique_ptr<EngineSound> sound);
  EngineSound* GetSound() const { return fSound.get(); }
  // A copy of the current sound's text for a string property (empty without a sound); ids the
  // sound's definition lacks throw std::out_of_range.
  WideString GetStringParameterValue(int32_t id) const;

  // The position of the next render call: each call moves it on by its frames, so the
  // segments of one host block follow each other; the glue sets it at every block's start.
  void SetNow(uint64_t now) { fNow = now; }
  uint64_t Now() const { return fNow; }
  NoteList& Notes() { return fNotes; }

 protected:
  // What falls due at the end of a sub-block: at most one kind per pass of the render loop.
  enum class DueEvent { kNone, kQueue, kNoteList, kTrigger };

  // Clears both banks, then renders while started; any exception ends the call. The clock
  // moves on by the frames in any case.
  void RenderCall(const RenderTarget& target, int32_t frames, int32_t offset);
  // Shortens the sub-block `n` to the nearest event and names the one handled after it.
  virtual DueEvent CutAtNextEvent(uint64_t t, int32_t noteListDistance, int32_t& n);
  // Handles what became due at sample `t`, after a sub-block of `n` samples; true when the
  // note list moved a note.
  virtual bool HandleDueEvents(DueEvent due, uint64_t t, int32_t n, bool mono, VoiceProc& proc);
  virtual void SampleRateChanged(double) {}
  virtual void TransportChanged() {}
  virtual void HandleOtherChannel(uint64_t, int32_t, int32_t, const uint8_t*) {}
  void ApplyControllerValue(int32_t cc, float value);
  void HandleChannelMessage(uint8_t status, const uint8_t* data, uint64_t time);
  float GlideDuration(const NoteID& fromId, const NoteID& toId) const;
  void RecomputeControlPeriod();
  void RecomputePitch();

  TuningMap fTunings;
  ControlClock fClock;
  uint64_t fNow = 0;
  TempoInfo fTempo;
  float fSilenceThreshold = -144.0f;
  std::atomic<uint8_t> fStarted{0};  // read by the sound on editor threads
  uint8_t fSoundFlag = 1;
  uint8_t fRendering = 0;
  Tuning* fCurrentTuning = nullptr;
  std::unique_ptr<EngineSound> fSound;
  NoteList fNotes;
  ControllerMap fControllers;
  int32_t fLearnTarget = -1;
  uint8_t fPortamentoSourceKey = 255;
  uint16_t fController14[32] = {};
  int32_t fBankSelectState = 0;  // bit 1: controller 0 arrived, bit 0: controller 32
  int32_t fBank = 0;
  int32_t fParameterNumberMode = 0;  // 0 none, 1 RPN, 2 NRPN
  int32_t fNRPNBits = 0;
  int32_t fRPNBits = 0;
  uint16_t fNRPN = 0;
  uint16_t fRPN = 0;
  float fCoarseTuning = 0.0f;
  float fFineTuning = 0.0f;

 private:
  void RenderLoop(VoiceProc& proc, const RenderTarget& target, int32_t frames, int32_t offset);
};

namespace AnalogSynth {

class Engine : public SoundEngine {
 public:
  static constexpr int32_t kMaxOutputs = 16;

  explicit Engine(std::shared_ptr<void> creator = nullptr) : SoundEngine(std::move(creator)) {}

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
  bool ApplyEngineSetting(int32_t id, float value) override;
  bool ApplyEngineSettingNormalized(int32_t id, float v) override;

  const NoteEventQueue& Queue() const { return fQueue; }
  const TriggerList& Triggers() const { return fTriggers; }
  const Arpeggiator& Arp() const { return fArp; }
  bool CheckInvariants() const override;

 protected:
  void SampleRateChanged(double rate) override { fArp.SetSampleRate(static_cast<float>(rate)); }
  void TransportChanged() override { fArp.Resync(fTempo); }
  // Second-channel notes drive the triggers: pitch classes C, D, E, F are triggers 0..3.
  void HandleOtherChannel(uint64_t time, int32_t channel, int32_t status,
                          const uint8_t* data) override;
  DueEvent CutAtNextEvent(uint64_t t, int32_t noteListDistance, int32_t& n) override;
  bool HandleDueEvents(DueEvent due, uint64_t t, int32_t n, bool mono, VoiceProc& proc) override;

 private:
  void DispatchQueueEvent(uint64_t t);
  void AdvanceArpeggiator(uint64_t t, int32_t n);

  Arpeggiator fArp;
  NoteEventQueue fQueue;
  TriggerList fTriggers;
};

}  // namespace AnalogSynth
}  // namespace VEXA_QXR_Lumora
