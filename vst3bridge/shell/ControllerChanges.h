#pragma once
// Parameter values from the audio thread on their way to the plug-in's controller: a queue of
// nodes made beforehand, and once those all wait, one slot per parameter that holds its latest
// value, a later value taking the place of an earlier one. However long the idle work falls
// behind, the audio thread never allocates and every parameter's last word arrives; what is
// passed over is a value that a later one of its parameter replaced while nothing was taken.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "shell/AutomationEvent.h"
#include "shell/ThreadsafeDeque.h"

namespace bridge {

class ControllerChanges {
 public:
  static constexpr int32_t kNodeSize = threadsafe_deque<AutomationEvent>::kNodeSize;

  explicit ControllerChanges(int32_t reservedNodes = 0) : fQueue(reservedNodes) {}
  ControllerChanges(const ControllerChanges&) = delete;
  ControllerChanges& operator=(const ControllerChanges&) = delete;

  // Before the producer runs: the parameters that get a slot. Raises std::bad_alloc.
  void SetIds(std::vector<uint32_t> ids);

  // Producer (the audio thread), never allocating: false when the queue is full and the id
  // has no slot, the value then lost.
  bool push_back(const AutomationEvent& event);

  // The one consumer: the queue's events in order, then the values the slots hold; false
  // once that pass is done (the next call starts another).
  bool pop_front(AutomationEvent& out);

  int32_t size() const {
    const int32_t held = fHeld.load(std::memory_order_acquire);
    return fQueue.size() + (held > 0 ? held : 0);
  }
  bool empty() const { return size() == 0; }

 private:
  // Written by the producer alone; `sequence` is odd while it writes, so a reader that saw it
  // change reads again.
  struct Slot {
    std::atomic<uint32_t> sequence{0};
    std::atomic<double> time{0.0};
    std::atomic<double> value{0.0};
    std::atomic<bool> waiting{false};
  };

  threadsafe_deque<AutomationEvent> fQueue;
  std::vector<uint32_t> fIds;  // sorted, by slot
  std::unique_ptr<Slot[]> fSlots;
  std::atomic<int32_t> fHeld{0};
  // Consumer's: the pass has reached the slots (it does not go back to the queue, whose newer
  // events would otherwise overtake a slot it has passed), and the next slot to look at.
  bool fScanning = false;
  size_t fScan = 0;
};

}  // namespace bridge
