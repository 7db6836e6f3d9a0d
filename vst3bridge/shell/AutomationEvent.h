#pragma once
// The element of the automation manager's queues and of the processor's output-change queue,
// and the rule by which waiting events of one parameter and one time collapse.
#include <cstddef>
#include <cstdint>
#include <vector>

struct AutomationEvent {
  enum Type : int32_t { kValue = 0, kBeginGesture = 1, kEndGesture = 2 };
  enum Source : int32_t { kFromController = 0, kDelivered = 1, kFromHost = 2 };
  double time = 0.0;
  uint32_t id = 0;
  double value = 0.0;
  int32_t type = kValue;
  int32_t source = kFromController;
};

namespace bridge {

// A parameter's events of one sample time reach the controller in one go, so among those that
// wait, a value makes the earlier value pointless, and an end followed by a begin (nothing
// between) cancel out; the outcome for the controller is the same and what waits stays small
// however often the host repeats itself. `run` holds the parameter's waiting events of that
// time, oldest first, as handles that `typeOf` reads; `drop` is called for each that goes and
// it leaves `run`. Answers whether a new event of type `incoming`, to follow them, is needed.
template <class Handle, class TypeOf, class Drop>
bool MergeIntoRun(std::vector<Handle>& run, int32_t incoming, TypeOf typeOf, Drop drop) {
  if (incoming == AutomationEvent::kBeginGesture) {
    if (run.empty() || typeOf(run.back()) != AutomationEvent::kEndGesture) return true;
    drop(run.back());
    run.pop_back();
    return false;
  }
  if (incoming != AutomationEvent::kValue) return true;
  for (size_t i = 0; i < run.size();) {
    if (typeOf(run[i]) != AutomationEvent::kValue) {
      ++i;
      continue;
    }
    drop(run[i]);
    run.erase(run.begin() + static_cast<std::ptrdiff_t>(i));
    // What stood either side of the value now meet.
    while (i > 0 && i < run.size() && typeOf(run[i - 1]) == AutomationEvent::kEndGesture &&
           typeOf(run[i]) == AutomationEvent::kBeginGesture) {
      drop(run[i - 1]);
      drop(run[i]);
      run.erase(run.begin() + static_cast<std::ptrdiff_t>(i - 1),
                run.begin() + static_cast<std::ptrdiff_t>(i + 1));
      --i;
    }
  }
  return true;
}

}  // namespace bridge
