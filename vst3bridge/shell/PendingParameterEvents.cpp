#include "shell/PendingParameterEvents.h"

#include <algorithm>

#include "shell/VSTWrapper.h"

void PendingParameterEvents::Insert(const AutomationEvent& event) {
  constexpr int32_t kGone = -1;
  if (!(event.time == event.time)) {
    // A time that is no number has no place among the others, and nothing to merge with.
    fEvents.push_back(event);
    return;
  }
  // Room first: once an earlier event has made way for this one, nothing may fail.
  if (fEvents.size() == fEvents.capacity()) fEvents.reserve(2 * fEvents.capacity() + 16);
  const auto [first, last] = std::equal_range(
      fEvents.begin(), fEvents.end(), event,
      [](const AutomationEvent& a, const AutomationEvent& b) { return a.time < b.time; });
  fRun.clear();
  for (auto it = first; it != last; ++it)
    if (it->id == event.id) fRun.push_back(static_cast<size_t>(it - fEvents.begin()));
  const bool needed = bridge::MergeIntoRun(
      fRun, event.type, [&](size_t at) { return fEvents[at].type; },
      [&](size_t at) { fEvents[at].type = kGone; });
  const auto kept =
      std::remove_if(first, last, [](const AutomationEvent& e) { return e.type == kGone; });
  const auto at = fEvents.erase(kept, last);
  if (needed) fEvents.insert(at, event);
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
