#pragma once
// The host side of a block's events, reused block after block. Events that point at bytes
// (system exclusive data) point into blocks the list keeps until it is emptied.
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
  // Appends a copy; kOutOfMemory when there is no room.
  tresult addEvent(Event& e) override;

  // The bridge's way in: raises std::bad_alloc when memory runs out.
  void Add(const Event& e);
  // A copy of the bytes that lives until the list is emptied.
  const uint8* KeepData(const void* bytes, int32 length);
  // Start of a block: no events, kept data released, capacity kept.
  void Clear();

 private:
  std::vector<Event> fEvents;
  std::vector<std::shared_ptr<uint8[]>> fKept;
};

}  // namespace Steinberg::Vst
