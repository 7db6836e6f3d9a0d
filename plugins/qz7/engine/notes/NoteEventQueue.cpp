#include "qz7/engine/notes/NoteEventQueue.h"

#include <algorithm>

namespace VEXA_QXR_Lumora {

void NoteEventQueue::QueueNoteOn(const NoteID& id, float velocity, uint64_t time) {
  Event e;
  e.time = time;
  e.first = id;
  e.valueB = velocity;
  e.kind = kNoteOn;
  fEvents.push_back(e);
}

void NoteEventQueue::QueueGlideNoteOn(const NoteID& fromId, const NoteID& toId, float duration,
                                      float velocity, uint64_t time) {
  Event e;
  e.time = time;
  e.first = fromId;
  e.second = toId;
  e.valueA = duration;
  e.valueB = velocity;
  e.kind = kGlideNoteOn;
  fEvents.push_back(e);
}

void NoteEventQueue::QueueNoteOff(const NoteID& id, float releaseVelocity, uint64_t time) {
  Event e;
  e.time = time;
  e.first = id;
  e.valueB = releaseVelocity;
  e.kind = kNoteOff;
  fEvents.push_back(e);
}

int32_t NoteEventQueue::SamplesToNextEvent(uint64_t now) const {
  int64_t best = kNothingScheduled;
  for (const Event& e : fEvents) {
    if (e.time <= now) return 0;
    best = std::min<int64_t>(best, static_cast<int64_t>(std::min<uint64_t>(
                                       e.time - now, static_cast<uint64_t>(kNothingScheduled))));
  }
  return static_cast<int32_t>(best);
}

bool NoteEventQueue::PopDue(uint64_t now, Event& out) {
  for (auto it = fEvents.begin(); it != fEvents.end(); ++it)
    if (it->time <= now) {
      out = *it;
      fEvents.erase(it);
      return true;
    }
  return false;
}

void TriggerList::TriggerOn(int32_t index, float value, int64_t time) {
  if (index < 0 || index >= kTriggers) return;
  for (Entry& e : fTriggers[index])
    if (e.armed == 0) {
      e = Entry();
      e.armed = 1;
      e.onTime = time;
      e.onValue = value;
      return;
    }
}

void TriggerList::TriggerOff(int64_t now, int32_t index, float value, int64_t time) {
  if (index < 0 || index >= kTriggers) return;
  Entry* best = nullptr;
  for (Entry& e : fTriggers[index])
    if (e.armed != 0 && e.offPending == 0 &&
        (best == nullptr || e.onTime - now < best->onTime - now))
      best = &e;
  if (best == nullptr) return;
  best->offValue = value;
  best->offTime = time;
  best->offPending = 1;
}

int32_t TriggerList::SamplesToNextEvent(int64_t now) const {
  int64_t best = kNothingScheduled;
  for (const auto& trigger : fTriggers)
    for (const Entry& e : trigger) {
      int64_t due;
      if (e.armed != 0 && e.fired == 0)
        due = e.onTime;
      else if (e.offPending != 0)
        due = e.offTime;
      else
        continue;
      if (due - now < 0) return 0;
      best = std::min(best, due - now);
    }
  return static_cast<int32_t>(best);
}

void TriggerList::Fire(int64_t now, TriggerListVisitor& visitor) {
  for (int32_t i = 0; i < kTriggers; ++i)
    for (Entry& e : fTriggers[i]) {
      if (e.armed != 0 && e.fired == 0 && e.onTime <= now) {
        visitor.TriggerOn(i, e.onValue);
        e.fired = 1;
      }
      if (e.offPending != 0 && e.offTime <= now) {
        visitor.TriggerOff(i, e.offValue);
        e.armed = 0;
        e.fired = 0;
        e.offPending = 0;
      }
    }
}

void TriggerList::Reset() {
  for (auto& trigger : fTriggers)
    for (Entry& e : trigger) {
      if (e.armed == 0) continue;
      if (e.fired != 0) {
        e.offPending = 1;
        e.offTime = e.onTime;
        e.offValue = 0.0f;
      } else {
        e = Entry();
      }
    }
}

}  // namespace VEXA_QXR_Lumora
