#pragma once
// The host side of a block's events, reused block after block. Events that point at bytes
// (system exclusive data) point into bytes the list keeps until it is emptied. Until Reserve the
// list grows as needed; after it kept data has a fixed room (what does not fit is dropped and
// counted), and the events grow past their reserved room only for a block that needs more.
#include <memory>
#include <vector>

#include "vst3/Interfaces.h"
#include "vst3/Object.h"

namespace Steinberg::Vst {

class VST3EventList final : public vst3::Object<IEventList> {
 public:
  VST3EventList() = default;
  ~VST3EventList() override = default;

  int32 getEventCount() override { return static_cast<int32>(fEvents.size()); }
  tresult getEvent(int32 index, Event& e) override;
  // Appends a copy; kOutOfMemory when memory runs out.
  tresult addEvent(Event& e) override;

  // The bridge's way in: when memory runs out, raises std::bad_alloc, or answers false (and
  // counts the event) for a reserved list.
  bool Add(const Event& e);
  // A copy of the bytes that lives until the list is emptied; null when a reserved list has
  // no room for them.
  const uint8* KeepData(const void* bytes, int32 length);
  // Start of a block: no events, kept data released, capacity kept.
  void Clear();
  // Room for `events` events and `bytes` bytes of kept data, beforehand; bounds the kept data
  // to them. Only while no block uses the list.
  void Reserve(int32 events, int32 bytes);
  // Kept data refused for want of room, and events for want of memory, since the list was made.
  int64 Dropped() const { return fDropped; }

 private:
  std::vector<Event> fEvents;
  std::vector<std::shared_ptr<uint8[]>> fKept;
  bool fBounded = false;
  std::unique_ptr<uint8[]> fArena;  // the reserved list's kept data
  size_t fArenaSize = 0, fArenaUsed = 0;
  int64 fDropped = 0;
};

}  // namespace Steinberg::Vst
