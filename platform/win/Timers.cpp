#include "win/Timers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win/MessageQueue.h"
#include "win/detail/System.h"

namespace win {

using namespace detail;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
  Lock lock(Sys().mutex);
  std::shared_ptr<Queue> q;
  if (window) {
    q = QueueOfLocked(window);
    if (!q) return 0;
  } else {
    q = CurrentQueue(lock);
  }
  UINT ms = std::clamp(milliseconds, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  int64_t periodUs = static_cast<int64_t>(ms) * 1000;
  auto it = std::find_if(q->timers.begin(), q->timers.end(), [&](const ThreadTimer& t) {
    return t.window == window && t.id == id && (window || id != 0);
  });
  if (it == q->timers.end()) {
    if (!window) id = Sys().nextTimerId++;
    q->timers.push_back(ThreadTimer{window, id, periodUs, proc, 0});
    it = q->timers.end() - 1;
  }
  it->periodUs = periodUs;
  it->proc = proc;
  it->dueUs = NowUs() + periodUs;
  Sys().wake.notify_all();
  return window && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  Lock lock(Sys().mutex);
  std::shared_ptr<Queue> q = window ? QueueOfLocked(window) : CurrentQueue(lock);
  if (!q) return 0;
  auto n = std::erase_if(q->timers,
                         [&](const ThreadTimer& t) { return t.window == window && t.id == id; });
  return n ? 1 : 0;
}

namespace {

struct TimerQueueTimer : KernelObject {
  WAITORTIMERCALLBACK callback = nullptr;
  void* parameter = nullptr;
  DWORD dueTime = 0;
  DWORD period = 0;
  std::mutex m;
  std::condition_variable cv;
  bool stop = false;
  bool orphaned = false;  // deleted from its own callback: the thread frees it
  std::thread thread;

  void Run() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now() + std::chrono::milliseconds(dueTime);
    std::unique_lock lk(m);
    for (;;) {
      if (cv.wait_until(lk, next, [this] { return stop; })) return;
      lk.unlock();
      callback(parameter, true);
      lk.lock();
      if (period == 0) {
        cv.wait(lk, [this] { return stop; });
        return;
      }
      next += std::chrono::milliseconds(period);
      auto now = clock::now();
      if (next < now) next = now;  // a late callback does not bring a burst of catch-ups
    }
  }
};

}  // namespace

BOOL CreateTimerQueueTimer(HANDLE* timer, HANDLE queue, WAITORTIMERCALLBACK callback,
                           void* parameter, DWORD dueTime, DWORD period, ULONG /*flags*/) {
  if (!timer || queue || !callback) return 0;
  auto* t = new TimerQueueTimer;
  t->callback = callback;
  t->parameter = parameter;
  t->dueTime = dueTime;
  t->period = period;
  {
    Lock lock(Sys().mutex);
    Sys().objects.push_back(t);
  }
  *timer = t;  // before the first callback can look for it
  // Run starts by taking the mutex, so the thread member is set before the callback can
  // reach DeleteTimerQueueTimer.
  std::lock_guard lk(t->m);
  t->thread = std::thread([t] {
    t->Run();
    bool orphaned;
    {
      std::lock_guard lk(t->m);
      orphaned = t->orphaned;
    }
    if (orphaned) delete t;
  });
  return 1;
}

BOOL DeleteTimerQueueTimer(HANDLE queue, HANDLE timer, HANDLE completionEvent) {
  if (queue) return 0;
  TimerQueueTimer* t;
  {
    Lock lock(Sys().mutex);
    auto& objs = Sys().objects;
    auto it = std::find(objs.begin(), objs.end(), static_cast<KernelObject*>(timer));
    if (it == objs.end()) return 0;
    t = dynamic_cast<TimerQueueTimer*>(*it);
    if (!t) return 0;
    objs.erase(it);
  }
  if (t->thread.get_id() == std::this_thread::get_id()) {
    // Called from its own callback: the thread ends, and frees the timer, when the
    // callback returns.
    t->thread.detach();
    std::lock_guard lk(t->m);
    t->stop = true;
    t->orphaned = true;
    return 1;
  }
  {
    std::lock_guard lk(t->m);
    t->stop = true;
  }
  t->cv.notify_all();
  t->thread.join();
  delete t;
  if (completionEvent && completionEvent != INVALID_HANDLE_VALUE) SetEvent(completionEvent);
  return 1;
}

}  // namespace win
