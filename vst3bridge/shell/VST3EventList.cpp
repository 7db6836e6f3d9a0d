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
    return Add(e) ? kResultOk : kOutOfMemory;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

bool VST3EventList::Add(const Event& e) {
  if (!fBounded) {
    fEvents.push_back(e);
    return true;
  }
  // Past the reserved room the list grows, once, and keeps that capacity: an event refused
  // here may be a note-off, and the plug-in's note would hang.
  try {
    fEvents.push_back(e);
  } catch (const std::bad_alloc&) {
    ++fDropped;
    return false;
  }
  return true;
}

const uint8* VST3EventList::KeepData(const void* bytes, int32 length) {
  const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
  if (fBounded) {
    if (size > fArenaSize - fArenaUsed) {
      ++fDropped;
      return nullptr;
    }
    uint8* kept = fArena.get() + fArenaUsed;
    if (size > 0 && bytes) std::memcpy(kept, bytes, size);
    fArenaUsed += size;
    return kept;
  }
  fKept.reserve(fKept.size() + 1);
  std::shared_ptr<uint8[]> block = std::make_shared<uint8[]>(size);
  if (size > 0 && bytes) std::memcpy(block.get(), bytes, size);
  fKept.push_back(block);
  return block.get();
}

void VST3EventList::Clear() {
  fEvents.clear();
  fKept.clear();
  fArenaUsed = 0;
}

void VST3EventList::Reserve(int32 events, int32 bytes) {
  Clear();
  fEvents.reserve(static_cast<size_t>(events > 0 ? events : 0));
  fArenaSize = static_cast<size_t>(bytes > 0 ? bytes : 0);
  fArena = std::make_unique<uint8[]>(fArenaSize > 0 ? fArenaSize : 1);
  fBounded = true;
}

}  // namespace Steinberg::Vst
