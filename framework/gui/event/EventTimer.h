#pragma once
// A periodic action on the GUI thread, driven by the thread's message loop (including the
// modal loops of drags and menus, which dispatch messages).
#include <cstdint>
#include <memory>

namespace EventTimer {

class Action {
 public:
  virtual ~Action() = default;
  virtual void Execute() = 0;
};

class Timer {
 public:
  // Takes the action and starts at once.
  Timer(std::unique_ptr<Action>& action, double periodSeconds);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  virtual ~Timer();

  // Milliseconds = period x 1000, 0 for a period that is not above 0 (or not a number), at
  // most 4294967295; the system raises tiny periods to its minimum.
  void Start(double periodSeconds);
  virtual void Fire();

  uint64_t Identifier() const { return *fIdentifier; }

 private:
  std::unique_ptr<Action> fAction;
  std::unique_ptr<uint64_t> fIdentifier;
  uint64_t fReserved = 0;
};

}  // namespace EventTimer
