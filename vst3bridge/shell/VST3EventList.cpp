#include "shell/VST3EventList.h"

#include <cstring>
#include <new>

namespace Steinberg::Vst {

tresult VST3EventList::getEvent(int32 index, Event& e) {
  if (index < 0 || index >= getEventCount()) return kResultFalse;
  e = fEvents[static_cast<size_t>(index)];
  return kResultOk;
}

tresult VST3EventList::addEvent(Event& e) {
  try {
    Add(e);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

void VST3EventList::Add(const Event& e) { fEvents.push_back(e); }

const uint8* VST3EventList::KeepData(const void* bytes, int32 length) {
  const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
  fKept.reserve(fKept.size() + 1);
  std::shared_ptr<uint8[]> block = std::make_shared<uint8[]>(size);
  if (size > 0 && bytes) std::memcpy(block.get(), bytes, size);
  fKept.push_back(block);
  return block.get();
}

void VST3EventList::Clear() {
  fEvents.clear();
  fKept.clear();
}

}  // namespace Steinberg::Vst
