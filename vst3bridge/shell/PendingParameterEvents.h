#pragma once
// The bridge effect's parameter events waiting for the plug-in's edit controller: the
// processor's output changes and the automation manager's queues are moved in on the main
// thread, kept sorted by time, and handed to the controller once the audio thread has played
// past them. Events of one time keep the order they were moved in, so a host gesture reaches
// the controller as begin, value, end.
#include <cstddef>
#include <vector>

#include "shell/ThreadsafeDeque.h"
#include "shell/ZunVSTAutomationMgr.h"

class VSTWrapper;

class PendingParameterEvents {
 public:
  // Takes every event waiting in `queue` (its one consumer).
  void Move(bridge::threadsafe_deque<AutomationEvent>& queue);
  void Insert(const AutomationEvent& event);
  // Hands the events at or before `blockTime` to the controller, in order: values through
  // setParamNormalized (as 32-bit floats), host gestures through the host-editing extension
  // when the plug-in has it. Answers how many left the list.
  size_t Flush(double blockTime, VSTWrapper& wrapper);
  void Clear() { fEvents.clear(); }
  size_t Size() const { return fEvents.size(); }

 private:
  std::vector<AutomationEvent> fEvents;  // sorted by time
};
