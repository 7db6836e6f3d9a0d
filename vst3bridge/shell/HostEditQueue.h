#pragma once
// Host edits (touches, releases and values) waiting for the plug-in's controller. Host threads
// put them, the effect's idle chore takes them; while nothing takes them, each parameter's
// edits of one time collapse as `bridge::MergeIntoRun` says, so a host that repeats itself
// while the plug-in is not processing leaves one gesture and one value per parameter waiting,
// in the order the host last set them, instead of an ever longer list.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "shell/AutomationEvent.h"

namespace bridge {

class HostEditQueue {
 public:
  // `slots`: one per parameter of the class.
  explicit HostEditQueue(size_t slots) : fRuns(slots) { fListed.reserve(slots); }
  HostEditQueue(const HostEditQueue&) = delete;
  HostEditQueue& operator=(const HostEditQueue&) = delete;

  // Any thread; `slot` is the parameter's, below `slots`.
  void Put(const AutomationEvent& event, size_t slot);
  // The one consumer: the oldest event still waiting; false when none is.
  bool pop_front(AutomationEvent& out);
  // Events waiting, taken ones not yet popped included.
  size_t size() const;

 private:
  static constexpr int32_t kGone = -1;
  // A parameter's events of the latest time it was given, by position in fEvents.
  struct Run {
    double time = 0.0;
    std::vector<size_t> at;
    bool listed = false;
  };
  void CompactLocked();

  mutable std::mutex fLock;
  std::vector<AutomationEvent> fEvents;  // in arrival order; dropped ones are kGone
  size_t fLive = 0;
  std::vector<Run> fRuns;         // by slot
  std::vector<size_t> fListed;    // slots whose run is not empty
  std::vector<size_t> fNewPlace;  // scratch of CompactLocked
  // Consumer's: what the last take moved out, and how far it has been popped.
  std::vector<AutomationEvent> fTaken;
  size_t fTakenAt = 0;
};

}  // namespace bridge
