#include "gui/editor/RepeatTimer.h"

#include "win/Clock.h"

RepeatTimer MakeRepeatTimer(double intervalNanoseconds) {
  int64_t frequency = 0, now = 0;
  win::QueryPerformanceFrequency(&frequency);
  win::QueryPerformanceCounter(&now);
  RepeatTimer t;
  t.interval = static_cast<int64_t>(intervalNanoseconds * 1e-9 * double(frequency));
  t.deadline = now;
  return t;
}

bool RepeatTimer::Fire() {
  int64_t now = 0;
  win::QueryPerformanceCounter(&now);
  if (now - deadline < 0) return false;
  deadline = now + interval;
  return true;
}
