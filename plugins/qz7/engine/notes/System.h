#pragma once
// What a sound and its processors see of the engine that owns them: the system (rates, clocks,
// tunings, start and stop) and the sound owner (note state, engine settings, MIDI learn).
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "qz7/engine/TempoInfo.h"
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

// Keeps the object its creator hands over (the glue that made the engine) alive as long as the
// system lives.
class System {
 public:
  explicit System(std::shared_ptr<void> creator) : fCreator(std::move(creator)) {}
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  virtual ~System() = default;

  virtual bool IsRendering() const = 0;
  virtual const ControlClock& GetControlClock() const = 0;
  virtual const TempoInfo& GetTempoInfo() const = 0;
  virtual uint8_t GetSoundFlag() const = 0;
  virtual void SetSoundFlag(uint8_t flag) = 0;
  virtual bool IsStarted() const = 0;
  virtual void Start(int32_t a, int32_t b, int32_t c) = 0;
  virtual void Stop() = 0;
  virtual void SetSampleRate(double rate) = 0;
  virtual void SetMaxBlockSize(int32_t n) = 0;
  virtual void SetControlRate(double rate) = 0;
  virtual void SetSilenceThreshold(float dB) = 0;
  virtual float GetSilenceThreshold() const = 0;
  virtual Tuning* GetTuning(int32_t index) const = 0;
  virtual Tuning* GetCurrentTuning() const = 0;
  virtual void KillReleasedNotes() = 0;

  const std::shared_ptr<void>& Creator() const { return fCreator; }

 private:
  std::shared_ptr<void> fCreator;
};

class SoundOwner {
 public:
  virtual ~SoundOwner() = default;
  // A pseudo-parameter set by the sound's client (editor or host).
  virtual bool SetPseudoParameter(int32_t id, float value, uint64_t time) = 0;
  virtual bool ApplyEngineSetting(int32_t id, float value) = 0;
  virtual int32_t SoundingNoteCount() const = 0;
  virtual bool IsPolyphonic() const = 0;
  virtual bool IsLegato() const = 0;
  virtual int32_t GetPortamentoMode() const = 0;
  virtual bool IsPortamentoOn() const = 0;
  virtual double GetPortamentoSeconds() const = 0;
  virtual bool IsLearnTarget(int32_t id) const = 0;
  // The parameter waiting to learn a controller; -1 for none.
  virtual int32_t GetLearnTarget() const { return -1; }
  virtual void SetLearnTarget(int32_t id) = 0;
  virtual int32_t GetControllerForParameter(int32_t id) const = 0;
  // The parameter a controller number drives; -1 for none.
  virtual int32_t GetParameterForController(int32_t) const { return -1; }
  // The same for controllers 0..count-1 at once: the sound shares them on every render call.
  virtual void GetParametersForControllers(int32_t* out, int32_t count) const {
    for (int32_t cc = 0; cc < count; ++cc) out[cc] = GetParameterForController(cc);
  }
  virtual void RemoveControllerAssignment(int32_t id) = 0;
  virtual void ClearControllerAssignments() = 0;
};

// Each object of T takes the next value of one process-wide counter of T, starting at 0.
template <class T>
class UniquelyIdentified {
 public:
  UniquelyIdentified() : fIdentifier(sCounter.fetch_add(1)) {}
  UniquelyIdentified(const UniquelyIdentified&) : UniquelyIdentified() {}
  UniquelyIdentified& operator=(const UniquelyIdentified&) { return *this; }
  int32_t GetIdentifier() const { return fIdentifier; }

 private:
  static inline std::atomic<int32_t> sCounter{0};
  int32_t fIdentifier;
};

}  // namespace VEXA_QXR_Lumora
