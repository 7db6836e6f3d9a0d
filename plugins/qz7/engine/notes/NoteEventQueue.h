#pragma once
// Timed note events held until the render loop reaches their sample, and the external-envelope
// triggers played on the second MIDI channel.
#include <array>
#include <cstdint>
#include <vector>

#include "qz7/engine/notes/Note.h"

namespace VEXA_QXR_Lumora {

class NoteEventQueue {
 public:
  enum Kind : int32_t { kNoteOff = 0, kNoteOn = 1, kGlideNoteOn = 2 };
  struct Event {
    uint64_t time = 0;
    NoteID first;
    NoteID second;
    float valueA = 0.0f;  // glide duration in samples
    float valueB = 0.0f;  // velocity or release velocity
    int32_t kind = kNoteOff;
  };
  static constexpr int32_t kNothingScheduled = 2147483647;

  NoteEventQueue() { fEvents.reserve(256); }
  NoteEventQueue(const NoteEventQueue&) = delete;
  NoteEventQueue& operator=(const NoteEventQueue&) = delete;
  virtual ~NoteEventQueue() = default;

  virtual void QueueNoteOn(const NoteID& id, float velocity, uint64_t time);
  virtual void QueueGlideNoteOn(const NoteID& fromId, const NoteID& toId, float duration,
                                float velocity, uint64_t time);
  virtual void QueueNoteOff(const NoteID& id, float releaseVelocity, uint64_t time);

  int32_t SamplesToNextEvent(uint64_t now) const;
  // The first due event in queue order; false when none is due.
  bool PopDue(uint64_t now, Event& out);
  size_t Size() const { return fEvents.size(); }

 private:
  std::vector<Event> fEvents;
};

class TriggerListVisitor {
 public:
  virtual ~TriggerListVisitor() = default;
  virtual void TriggerOn(int32_t index, float value) = 0;
  virtual void TriggerOff(int32_t index, float value) = 0;
};

class TriggerList {
 public:
  static constexpr int32_t kTriggers = 4;
  static constexpr int32_t kEntries = 5;
  static constexpr int32_t kNothingScheduled = 2147483647;
  struct Entry {
    int64_t onTime = 0;
    int64_t offTime = 0;
    float onValue = 0.0f;
    float offValue = 0.0f;
    uint8_t armed = 0;
    uint8_t fired = 0;
    uint8_t offPending = 0;
  };

  TriggerList() = default;
  TriggerList(const TriggerList&) = delete;
  TriggerList& operator=(const TriggerList&) = delete;
  virtual ~TriggerList() = default;

  // Indices outside 0..3 are ignored.
  void TriggerOn(int32_t index, float value, int64_t time);
  void TriggerOff(int64_t now, int32_t index, float value, int64_t time);
  int32_t SamplesToNextEvent(int64_t now) const;
  void Fire(int64_t now, TriggerListVisitor& visitor);
  void Reset();
  const Entry& At(int32_t index, int32_t entry) const { return fTriggers[index][entry]; }

 private:
  std::array<std::array<Entry, kEntries>, kTriggers> fTriggers{};
};

}  // namespace VEXA_QXR_Lumora
