#include "win/detail/System.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "win/Clock.h"

namespace win::detail {
namespace {

std::atomic<bool> gFake{false};
std::atomic<int64_t> gFakeNowUs{0};
const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();

struct QueueHolder {
  std::shared_ptr<Queue> queue;
  ~QueueHolder() {
    if (!queue) return;
    System& s = Sys();
    Lock lock(s.mutex);
    queue->alive = false;
    for (SentItem* item : queue->sent) item->done = true;  // nobody will answer them
    queue->sent.clear();
    std::erase(s.queues, queue);
    s.wake.notify_all();
  }
};
thread_local QueueHolder tQueue;

}  // namespace

System& Sys() {
  // Never destroyed: threads and static destructors may still reach it at exit.
  static System* system = [] {
    auto* s = new System;
    s->monitors.clear();
    return s;
  }();
  return *system;
}

std::shared_ptr<Queue> CurrentQueue(const Lock&) {
  if (!tQueue.queue) {
    System& s = Sys();
    tQueue.queue = std::make_shared<Queue>();
    tQueue.queue->threadId = s.nextThreadId++;
    s.queues.push_back(tQueue.queue);
  }
  return tQueue.queue;
}

int64_t NowUs() {
  if (gFake.load(std::memory_order_acquire)) return gFakeNowUs.load(std::memory_order_acquire);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               gStart)
      .count();
}

bool FakeClock() { return gFake.load(std::memory_order_acquire); }

int64_t NextScheduledLocked() {
  int64_t next = kNever;
  for (const ScheduledAction& a : Sys().scheduled) next = std::min(next, a.atUs);
  return next;
}

void AdvanceFakeLocked(Lock& lock, int64_t targetUs) {
  System& s = Sys();
  for (;;) {
    auto it = std::min_element(s.scheduled.begin(), s.scheduled.end(),
                               [](const ScheduledAction& a, const ScheduledAction& b) {
                                 return a.atUs != b.atUs ? a.atUs < b.atUs : a.seq < b.seq;
                               });
    if (it == s.scheduled.end() || it->atUs > targetUs) break;
    std::function<void()> action = std::move(it->action);
    if (it->atUs > gFakeNowUs.load()) gFakeNowUs.store(it->atUs);
    s.scheduled.erase(it);
    lock.unlock();
    action();
    lock.lock();
  }
  if (targetUs > gFakeNowUs.load()) gFakeNowUs.store(targetUs);
  s.wake.notify_all();
}

bool WaitLocked(Lock& lock, int64_t deadlineUs, const Queue* timersOf,
                const std::function<bool()>& ready) {
  System& s = Sys();
  for (;;) {
    if (ready()) return true;
    int64_t now = NowUs();
    if (deadlineUs != kNever && now >= deadlineUs) return false;
    int64_t target = deadlineUs;
    if (timersOf)
      for (const ThreadTimer& t : timersOf->timers) target = std::min(target, t.dueUs);
    if (FakeClock()) {
      int64_t next = NextScheduledLocked();
      if (next != kNever && next <= target) {
        AdvanceFakeLocked(lock, next);
      } else if (target == kNever) {
        s.wake.wait(lock);
      } else {
        AdvanceFakeLocked(lock, std::max(target, now));
      }
    } else if (target == kNever) {
      s.wake.wait(lock);
    } else {
      s.wake.wait_until(lock, gStart + std::chrono::microseconds(target));
    }
  }
}

}  // namespace win::detail

namespace win {

using namespace detail;

BOOL QueryPerformanceCounter(int64_t* count) {
  if (!count) return 0;
  *count = NowUs() * 10;
  return 1;
}

BOOL QueryPerformanceFrequency(int64_t* frequency) {
  if (!frequency) return 0;
  *frequency = 10000000;
  return 1;
}

DWORD GetTickCount() { return static_cast<DWORD>(NowUs() / 1000); }
uint64_t GetTickCount64() { return static_cast<uint64_t>(NowUs() / 1000); }

void Sleep(DWORD milliseconds) {
  if (FakeClock()) {
    fakeclock::Advance(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace fakeclock {

void Install() {
  Lock lock(Sys().mutex);
  Sys().scheduled.clear();
  gFakeNowUs.store(0);
  gFake.store(true);
  // Timers set on the real clock restart on the fake one.
  for (auto& q : Sys().queues)
    for (ThreadTimer& t : q->timers) t.dueUs = t.periodUs;
  Sys().wake.notify_all();
}

void Uninstall() {
  Lock lock(Sys().mutex);
  Sys().scheduled.clear();
  gFake.store(false);
  int64_t now = NowUs();
  for (auto& q : Sys().queues)
    for (ThreadTimer& t : q->timers) t.dueUs = now + t.periodUs;
  Sys().wake.notify_all();
}

bool Installed() { return FakeClock(); }

double NowMs() { return FakeClock() ? static_cast<double>(gFakeNowUs.load()) / 1000.0 : 0.0; }

void Advance(double ms) {
  Lock lock(Sys().mutex);
  if (!FakeClock()) return;
  AdvanceFakeLocked(lock, gFakeNowUs.load() + static_cast<int64_t>(ms * 1000.0));
}

void ScheduleAt(double atMs, std::function<void()> action) {
  Lock lock(Sys().mutex);
  System& s = Sys();
  s.scheduled.push_back({static_cast<int64_t>(atMs * 1000.0), s.nextSeq++, std::move(action)});
  s.wake.notify_all();
}

}  // namespace fakeclock
}  // namespace win
