#include "gui/event/EventTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "win/Timers.h"

namespace EventTimer {
namespace {

// Timer identifier -> timer, sorted, GUI thread only. A WM_TIMER already queued for a timer
// that is gone finds nothing here and runs nothing.
std::vector<std::pair<uint64_t, Timer*>>& Table() {
  static std::vector<std::pair<uint64_t, Timer*>> table;
  return table;
}

auto Find(uint64_t id) {
  auto& t = Table();
  return std::lower_bound(t.begin(), t.end(), id,
                          [](const auto& entry, uint64_t key) { return entry.first < key; });
}

void TimerProc(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  auto it = Find(id);
  if (it == Table().end() || it->first != id) return;
  try {
    it->second->Fire();
  } catch (...) {
  }
}

}  // namespace

Timer::Timer(std::unique_ptr<Action>& action, double periodSeconds)
    : fAction(std::move(action)), fIdentifier(std::make_unique<uint64_t>(0)) {
  Start(periodSeconds);
}

Timer::~Timer() {
  if (*fIdentifier) {
    win::KillTimer(nullptr, *fIdentifier);
    auto it = Find(*fIdentifier);
    if (it != Table().end() && it->first == *fIdentifier) Table().erase(it);
    *fIdentifier = 0;
  }
}

void Timer::Start(double periodSeconds) {
  double ms = periodSeconds * 1000.0;
  win::UINT milliseconds;
  if (!(ms > 0))
    milliseconds = 0;
  else if (ms >= 4294967295.0)
    milliseconds = 4294967295u;
  else
    milliseconds = static_cast<win::UINT>(ms);
  // Restarting keeps the identifier (SetTimer resets an existing thread timer).
  uint64_t id = win::SetTimer(nullptr, *fIdentifier, milliseconds, &TimerProc);
  *fIdentifier = id;
  if (!id) return;
  auto it = Find(id);
  if (it == Table().end() || it->first != id) Table().insert(it, {id, this});
}

void Timer::Fire() {
  if (fAction) fAction->Execute();
}

}  // namespace EventTimer
