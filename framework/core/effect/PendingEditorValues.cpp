#include "core/effect/PendingEditorValues.h"

#include <algorithm>

namespace VexaPluginFramework {

PendingEditorValues::PendingEditorValues(std::vector<int32_t> ids)
    : fIds(std::move(ids)), fSlots(std::make_unique<Slot[]>(fIds.size())) {}

const PendingEditorValues::Slot* PendingEditorValues::Find(int32_t id) const {
  auto it = std::lower_bound(fIds.begin(), fIds.end(), id,
                             [](int32_t a, int32_t b) { return uint32_t(a) < uint32_t(b); });
  if (it == fIds.end() || *it != id) return nullptr;
  return &fSlots[static_cast<size_t>(it - fIds.begin())];
}

void PendingEditorValues::PostValue(int32_t id, double value) {
  Slot* slot = Find(id);
  if (!slot) return;
  slot->value.store(value, std::memory_order_relaxed);
  slot->pending.fetch_or(kValue, std::memory_order_release);
}

void PendingEditorValues::PostChanged(int32_t id, int32_t b, int32_t c) {
  Slot* slot = Find(id);
  if (!slot) return;
  slot->b.store(b, std::memory_order_relaxed);
  slot->c.store(c, std::memory_order_relaxed);
  slot->pending.fetch_or(kChanged, std::memory_order_release);
}

}  // namespace VexaPluginFramework
