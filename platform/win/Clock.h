#pragma once
// The process clock behind the performance counter, tick counts, message times and thread
// timers. Tests install a fake clock: it moves only when told to, or when a thread waits
// with a timeout (or for a timer) and nothing can wake it sooner; actions scheduled at a
// fake time run on the waiting thread when the clock reaches them.
#include <cstdint>
#include <functional>

#include "win/Types.h"

namespace win {

BOOL QueryPerformanceCounter(int64_t* count);
BOOL QueryPerformanceFrequency(int64_t* frequency);  // 10 MHz
DWORD GetTickCount();
uint64_t GetTickCount64();
void Sleep(DWORD milliseconds);  // on the fake clock: advances it

namespace fakeclock {

// Installs the fake clock at time 0 (drops scheduled actions), or goes back to real time.
void Install();
void Uninstall();
bool Installed();
// Milliseconds since Install.
double NowMs();
// Moves the clock forward by `ms`, running the scheduled actions that fall due on the way.
void Advance(double ms);
// Runs `action` when the fake time reaches `atMs` (on a waiting thread or in Advance).
void ScheduleAt(double atMs, std::function<void()> action);

}  // namespace fakeclock

}  // namespace win
