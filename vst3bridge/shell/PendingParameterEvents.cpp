#include "shell/PendingParameterEvents.h"

#include <algorithm>

#include "shell/VSTWrapper.h"

void PendingParameterEvents::Move(bridge::threadsafe_deque<AutomationEvent>& queue) {
  AutomationEvent event;
  while (queue.pop_front(event)) Insert(event);
}

void PendingParameterEvents::Insert(const AutomationEvent& event) {
  auto at = std::upper_bound(
      fEvents.begin(), fEvents.end(), event.time,
      [](double time, const AutomationEvent& pending) { return time < pending.time; });
  fEvents.insert(at, event);
}

size_t PendingParameterEvents::Flush(double blockTime, VSTWrapper& wrapper) {
  size_t walked = 0;
  Steinberg::Vst::IEditController* controller = wrapper.Controller();
  Steinberg::Vst::IEditControllerHostEditing* editing = wrapper.HostEditing();
  for (; walked < fEvents.size() && fEvents[walked].time <= blockTime; ++walked) {
    const AutomationEvent& e = fEvents[walked];
    switch (e.type) {
      case AutomationEvent::kValue:
        if (controller) controller->setParamNormalized(e.id, static_cast<float>(e.value));
        break;
      case AutomationEvent::kBeginGesture:
        if (editing) editing->beginEditFromHost(e.id);
        break;
      case AutomationEvent::kEndGesture:
        if (editing) editing->endEditFromHost(e.id);
        break;
      default: break;
    }
  }
  fEvents.erase(fEvents.begin(), fEvents.begin() + static_cast<std::ptrdiff_t>(walked));
  return walked;
}
