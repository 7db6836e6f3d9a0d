#include "shell/HostEditQueue.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace bridge {

namespace {

// Times compare by their bits as well, so a time that is no number still merges with itself.
bool SameTime(double a, double b) { return a == b || std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void HostEditQueue::Put(const AutomationEvent& event, size_t slot) {
  std::lock_guard lock(fLock);
  Run& run = fRuns.at(slot);
  if (!run.at.empty() && !SameTime(run.time, event.time)) run.at.clear();
  run.time = event.time;
  // Room first: once an earlier edit has made way for this one, nothing may fail.
  if (fEvents.size() == fEvents.capacity()) fEvents.reserve(2 * fEvents.capacity() + 16);
  if (run.at.size() == run.at.capacity()) run.at.reserve(2 * run.at.capacity() + 4);
  const bool needed = MergeIntoRun(
      run.at, event.type, [&](size_t at) { return fEvents[at].type; },
      [&](size_t at) {
        fEvents[at].type = kGone;
        --fLive;
      });
  if (needed) {
    fEvents.push_back(event);
    ++fLive;
    run.at.push_back(fEvents.size() - 1);
  }
  if (!run.listed && !run.at.empty()) {
    run.listed = true;
    fListed.push_back(slot);
  }
  if (fEvents.size() >= 64 && fEvents.size() > 2 * fLive) CompactLocked();
}

void HostEditQueue::CompactLocked() {
  try {
    fNewPlace.assign(fEvents.size(), 0);
  } catch (const std::bad_alloc&) {
    return;  // the holes stay until a later edit finds the memory
  }
  size_t kept = 0;
  for (size_t i = 0; i < fEvents.size(); ++i) {
    if (fEvents[i].type == kGone) continue;
    fNewPlace[i] = kept;
    fEvents[kept++] = fEvents[i];
  }
  fEvents.resize(kept);
  for (size_t slot : fListed)
    for (size_t& at : fRuns[slot].at) at = fNewPlace[at];
}

bool HostEditQueue::pop_front(AutomationEvent& out) {
  if (fTakenAt == fTaken.size()) {
    fTaken.clear();
    fTakenAt = 0;
    {
      std::lock_guard lock(fLock);
      if (fLive == 0) return false;
      fTaken.swap(fEvents);
      fLive = 0;
      for (size_t slot : fListed) {
        fRuns[slot].at.clear();
        fRuns[slot].listed = false;
      }
      fListed.clear();
    }
    fTaken.erase(std::remove_if(fTaken.begin(), fTaken.end(),
                                [](const AutomationEvent& e) { return e.type == kGone; }),
                 fTaken.end());
  }
  out = fTaken[fTakenAt++];
  return true;
}

size_t HostEditQueue::size() const {
  std::lock_guard lock(fLock);
  return fLive + (fTaken.size() - fTakenAt);
}

}  // namespace bridge
