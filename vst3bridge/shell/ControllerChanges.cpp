#include "shell/ControllerChanges.h"

#include <algorithm>

namespace bridge {

void ControllerChanges::SetIds(std::vector<uint32_t> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  fSlots = std::make_unique<Slot[]>(ids.size());
  fIds = std::move(ids);
  fHeld.store(0, std::memory_order_release);
  fScanning = false;
  fScan = 0;
}

bool ControllerChanges::push_back(const AutomationEvent& event) {
  if (fQueue.try_push_back(event)) return true;
  if (event.type != AutomationEvent::kValue) return false;
  const auto at = std::lower_bound(fIds.begin(), fIds.end(), event.id);
  if (at == fIds.end() || *at != event.id) return false;
  Slot& slot = fSlots[static_cast<size_t>(at - fIds.begin())];
  const uint32_t sequence = slot.sequence.load(std::memory_order_relaxed);
  slot.sequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  slot.time.store(event.time, std::memory_order_relaxed);
  slot.value.store(event.value, std::memory_order_relaxed);
  slot.sequence.store(sequence + 2, std::memory_order_release);
  if (!slot.waiting.exchange(true, std::memory_order_acq_rel))
    fHeld.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

bool ControllerChanges::pop_front(AutomationEvent& out) {
  if (!fScanning) {
    if (fQueue.pop_front(out)) return true;
    fScanning = true;
    fScan = 0;
  }
  for (; fScan < fIds.size(); ++fScan) {
    Slot& slot = fSlots[fScan];
    if (!slot.waiting.exchange(false, std::memory_order_acq_rel)) continue;
    fHeld.fetch_sub(1, std::memory_order_acq_rel);
    double time = 0.0, value = 0.0;
    for (;;) {
      const uint32_t before = slot.sequence.load(std::memory_order_acquire);
      if (before & 1) continue;  // the producer is between its two stores
      time = slot.time.load(std::memory_order_relaxed);
      value = slot.value.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (slot.sequence.load(std::memory_order_relaxed) == before) break;
    }
    out = {time, fIds[fScan], value, AutomationEvent::kValue, AutomationEvent::kDelivered};
    ++fScan;
    return true;
  }
  fScanning = false;
  fScan = 0;
  return false;
}

}  // namespace bridge
