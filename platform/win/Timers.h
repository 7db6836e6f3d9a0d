#pragma once
// Timers. Thread and window timers arrive as WM_TIMER from the owning thread's message
// loop (generated when the queue has nothing else, never piling up); they run on the
// process clock, fake in tests. Timer-queue timers run their callback on a thread of their
// own, on the real clock; deleting one waits for a callback that is running.
#include "win/Types.h"

namespace win {

constexpr UINT USER_TIMER_MINIMUM = 10;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Without a window the identifier is chosen by the system (returned; `id` names an existing
// thread timer of the caller to reset). With a window `id` is the identifier. 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

using WAITORTIMERCALLBACK = void (*)(void* parameter, bool timerOrWaitFired);
constexpr ULONG WT_EXECUTEDEFAULT = 0;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(-1);

// `queue` must be null (the default queue). A period of 0 fires once.
BOOL CreateTimerQueueTimer(HANDLE* timer, HANDLE queue, WAITORTIMERCALLBACK callback,
                           void* parameter, DWORD dueTime, DWORD period, ULONG flags);
// Stops the timer and waits for a callback that is running, unless called from that
// callback (then the timer ends when the callback returns). `completionEvent` other than
// null or INVALID_HANDLE_VALUE is signalled when done.
BOOL DeleteTimerQueueTimer(HANDLE queue, HANDLE timer, HANDLE completionEvent);

}  // namespace win
