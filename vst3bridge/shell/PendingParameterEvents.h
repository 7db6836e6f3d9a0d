#pragma once
// The bridge effect's parameter events waiting for the plug-in's edit controller: the
// processor's output changes and the automation manager's queues are moved in on the main
// thread, kept sorted by time, and handed to the controller once the audio thread has played
// past them. Events of one time keep the order they were moved in, so a host gesture reaches
// the controller as begin, value, end; those of one parameter and one time collapse as
// `bridge::MergeIntoRun` says, so edits that a standing transport keeps from coming due do not
// pile up.
#include <cstddef>
#include <vector>

#include "shell/AutomationEvent.h"

class VSTWrapper;

class PendingParameterEvents {
 public:
  // Takes every event waiting in `queue` (its one consumer).
  template <class Queue>
  void Move(Queue& queue) {
    AutomationEvent event;
    while (queue.pop_front(event)) Insert(event);
  }
  void Insert(const AutomationEvent& event);
  // Hands the events at or before `blockTime` to the controller, in order: values through
  // setParamNormalized (as 32-bit floats), host gestures through the host-editing extension
  // when the plug-in has it. Answers how many left the list.
  size_t Flush(double blockTime, VSTWrapper& wrapper);
  void Clear() { fEvents.clear(); }
  size_t Size() const { return fEvents.size(); }

 private:
  std::vector<AutomationEvent> fEvents;  // sorted by time
  std::vector<size_t> fRun;              // scratch of Insert
};
