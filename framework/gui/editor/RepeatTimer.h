#pragma once
// A deadline on the performance counter: Fire answers true once per interval, the first
// time at once (a new timer's deadline is its creation time).
#include <cstdint>

struct RepeatTimer {
  int64_t interval = 0;  // performance-counter ticks
  int64_t deadline = 0;  // performance-counter ticks

  bool Fire();
};

RepeatTimer MakeRepeatTimer(double intervalNanoseconds);
