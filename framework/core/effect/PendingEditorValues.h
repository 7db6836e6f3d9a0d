#pragma once
// Values the kernel and the host library report for the editor, handed from whatever thread
// reports them (the audio thread among them) to the GUI thread's poll. One slot per
// parameter id, fixed at construction: posting never allocates, locks or calls the editor.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace VexaPluginFramework {

class PendingEditorValues {
 public:
  // `ids` sorted as unsigned values, as the variant's parameter table is.
  explicit PendingEditorValues(std::vector<int32_t> ids);

  // Any thread. An id without a slot is dropped.
  void PostValue(int32_t id, double value);
  // A change notice keyed by its first word; the latest words of an id are delivered.
  void PostChanged(int32_t id, int32_t b, int32_t c);

  // GUI thread: hands every posted value (the latest per id) and every changed notice to
  // the callbacks, in id order.
  template <class ValueFn, class ChangedFn>
  void Drain(ValueFn&& onValue, ChangedFn&& onChanged) {
    for (size_t i = 0; i < fIds.size(); ++i) {
      const uint8_t what = fSlots[i].pending.exchange(0, std::memory_order_acquire);
      if (what & kValue) onValue(fIds[i], fSlots[i].value.load(std::memory_order_relaxed));
      if (what & kChanged)
        onChanged(fIds[i], fSlots[i].b.load(std::memory_order_relaxed),
                  fSlots[i].c.load(std::memory_order_relaxed));
    }
  }

 private:
  static constexpr uint8_t kValue = 1;
  static constexpr uint8_t kChanged = 2;
  struct Slot {
    std::atomic<double> value{0.0};
    std::atomic<int32_t> b{0};
    std::atomic<int32_t> c{0};
    std::atomic<uint8_t> pending{0};
  };
  const Slot* Find(int32_t id) const;
  Slot* Find(int32_t id) {
    return const_cast<Slot*>(static_cast<const PendingEditorValues*>(this)->Find(id));
  }

  std::vector<int32_t> fIds;
  std::unique_ptr<Slot[]> fSlots;
};

}  // namespace VexaPluginFramework
