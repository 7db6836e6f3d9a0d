#pragma once
// The state behind the window, message, input and timer stand-ins. One mutex guards all of
// it and one condition variable wakes every waiter; window procedures and timer procedures
// always run with the mutex released.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "win/SystemSettings.h"
#include "win/Types.h"
#include "win/Window.h"

namespace win::detail {

constexpr int64_t kNever = INT64_MAX;

struct WindowClass {
  WideString name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HCURSOR cursor = nullptr;
  ATOM atom = 0;
};

struct ThreadTimer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  int64_t periodUs = 0;
  TIMERPROC proc = nullptr;
  int64_t dueUs = 0;
};

// A message sent from another thread, waiting for its answer.
struct SentItem {
  MSG msg;
  LRESULT result = 0;
  bool done = false;
};

struct Queue {
  DWORD threadId = 0;
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<MSG> input;
  std::deque<SentItem*> sent;
  bool quitPending = false;
  int quitCode = 0;
  std::vector<ThreadTimer> timers;
  // Key state as of the last input message this thread took: 0x80 down, 0x01 toggled.
  std::array<uint8_t, 256> keys{};
  // Blocked in a message wait that nothing ready ends (GetMessage, MsgWaitForMultipleObjects).
  bool waitingForMessages = false;
};

// Kernel objects reached through a HANDLE.
struct KernelObject {
  virtual ~KernelObject() = default;
};
struct Event : KernelObject {
  bool manualReset = false;
  bool signaled = false;
};

struct ScheduledAction {
  int64_t atUs;
  uint64_t seq;
  std::function<void()> action;
};

struct System {
  std::mutex mutex;
  std::condition_variable wake;

  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::vector<HWND> windows;   // every live window, in creation order
  std::vector<HWND> topLevel;  // z-order, topmost last
  uint64_t nextSerial = 1;

  std::vector<std::shared_ptr<Queue>> queues;
  DWORD nextThreadId = 1;
  UINT_PTR nextTimerId = 1;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  POINT cursor;
  int cursorCount = 0;
  std::array<uint8_t, 256> asyncKeys{};

  SystemSettings settings;
  std::vector<MonitorConfig> monitors;
  std::vector<UINT> beeps;  // MessageBeep kinds, oldest first

  std::vector<KernelObject*> objects;

  // Fake clock; the real clock counts from process start.
  std::vector<ScheduledAction> scheduled;
  uint64_t nextSeq = 0;
};

System& Sys();
using Lock = std::unique_lock<std::mutex>;

// The calling thread's queue, made on first use.
std::shared_ptr<Queue> CurrentQueue(const Lock&);

// Microseconds on the process clock.
int64_t NowUs();
bool FakeClock();
// Runs scheduled actions due at or before `targetUs` (releasing the lock for each) and
// moves the fake clock to `targetUs`. Fake clock only.
void AdvanceFakeLocked(Lock& lock, int64_t targetUs);
// Earliest scheduled action, or kNever.
int64_t NextScheduledLocked();

// Waits, lock held, until `ready()` is true or the process clock reaches `deadlineUs`.
// Thread timers of `timersOf` due earlier also end the wait (ready() should look at them).
// On the fake clock, time jumps forward instead of passing.
bool WaitLocked(Lock& lock, int64_t deadlineUs, const Queue* timersOf,
                const std::function<bool()>& ready);

// Window internals.
struct WindowData;
bool IsLiveLocked(HWND w);
POINT ScreenOriginLocked(HWND w);
bool VisibleLocked(HWND w);
HWND WindowFromPointLocked(POINT p);
std::shared_ptr<Queue> QueueOfLocked(HWND w);
WNDPROC ProcOfLocked(HWND w);
bool HasPaintLocked(const Queue& q, HWND* which);
void PostLocked(Queue& q, const MSG& msg);
void PostInputLocked(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
// Answers messages sent to this thread from others (lock released while they run).
void ServeSentLocked(Lock& lock, Queue& q);
LRESULT CallProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
void RemoveTimersOfLocked(HWND w);
// Forgets every window, timer, queue content, setting and scheduled action (tests).
void ResetLocked(Lock& lock);

}  // namespace win::detail

struct HWND__ {
  uint64_t serial = 0;
  std::shared_ptr<win::detail::WindowClass> cls;
  std::shared_ptr<win::detail::Queue> queue;
  win::WNDPROC proc = nullptr;
  win::DWORD style = 0;
  win::DWORD exStyle = 0;
  HWND__* parent = nullptr;       // children only
  HWND__* owner = nullptr;        // popups created with a parent
  std::vector<HWND__*> children;  // topmost last
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint8_t> extra;
  win::LONG_PTR userData = 0;
  win::LONG_PTR id = 0;
  win::HINSTANCE instance = nullptr;
  WideString title;
  bool hasUpdate = false;
  win::RECT update;
  win::UINT dpi = 0;
  bool destroying = false;
};
