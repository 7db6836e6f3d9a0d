#pragma once
// The engine-facing side of a sound's voice processor: a table of voice states, one per voice
// index of the note list, created up front so that starting a voice allocates nothing, and the
// note-gate threshold below which a released voice ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "qz7/engine/notes/System.h"
#include "qz7/engine/notes/VoiceProc.h"

namespace VEXA_QXR_Lumora {

// One voice's state as the processor's table holds it.
class SoundState : public VoiceState {
 public:
  SoundState() = default;
  SoundState(const SoundState&) = delete;
  SoundState& operator=(const SoundState&) = delete;
  virtual ~SoundState() = default;
  virtual void SetSampleRate(float /*rate*/) {}
  virtual void SetControlRate(float /*rate*/) {}
};

class SoundProc : public SoundProcessor {
 public:
  // Voice indices a stolen voice keeps while it fades out, beyond the engine's voice count.
  static constexpr int32_t kExtraVoices = 256;

  // The note gate starts at the system's silence threshold; the engine passes later changes.
  explicit SoundProc(System* system);
  ~SoundProc() override = default;

  // An index outside the table throws std::out_of_range.
  VoiceState& GetVoiceState(int32_t voice) override;
  // Grows the table to n + 256 states; it never shrinks unless the processor allows it.
  void SetVoiceCount(int32_t n) override;
  // The linear gain of the engine's silence threshold.
  void SetSilenceThreshold(float gain) override { fNoteGate = gain; }
  // Every state takes the system's sample and control rate, then the processor prepares.
  void SetSampleRate() override;

  int32_t GetVoiceStateCount() const { return static_cast<int32_t>(fStates.size()); }
  float GetNoteGateThreshold() const { return fNoteGate; }
  System* GetSystem() const { return fSystem; }
  float GetSampleRate() const;
  float GetControlRate() const;
  int32_t GetMaxBlockSize() const;

 protected:
  virtual std::unique_ptr<SoundState> CreateVoiceState() = 0;
  virtual bool CanShrinkVoiceTable() const { return false; }
  // Reads the rates and sizes of the system.
  virtual void Prepare() {}
  SoundState& StateAt(int32_t voice) const;

 private:
  System* fSystem;
  std::vector<std::unique_ptr<SoundState>> fStates;
  float fNoteGate = 0.0f;
};

}  // namespace VEXA_QXR_Lumora
