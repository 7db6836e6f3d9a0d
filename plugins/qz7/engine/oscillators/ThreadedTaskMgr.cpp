#include "qz7/engine/oscillators/ThreadedTaskMgr.h"

#include <mutex>

namespace VEXA_QXR_Lumora {

void ThreadedTaskMgr::TaskStack::Lock() {
  while (fLock.fetch_or(1, std::memory_order_acquire) & 1) {
    while (fLock.load(std::memory_order_relaxed) & 1) std::this_thread::yield();
  }
}

void ThreadedTaskMgr::TaskStack::Push(TaskLink* link) {
  for (;;) {
    Lock();
    const uint64_t counter = fCounter;
    TaskLink* head = fHead;
    Unlock();
    link->next = head;
    Lock();
    if (fCounter == counter && fHead == head) {
      fCounter = counter + 1;
      fHead = link;
      Unlock();
      return;
    }
    Unlock();
  }
}

ThreadedTaskMgr::TaskLink* ThreadedTaskMgr::TaskStack::Pop() {
  for (;;) {
    Lock();
    const uint64_t counter = fCounter;
    TaskLink* head = fHead;
    Unlock();
    if (!head) return nullptr;
    // Only the one consumer pops, so head stays in the stack until it does.
    TaskLink* next = head->next;
    Lock();
    if (fCounter == counter && fHead == head) {
      fCounter = counter + 1;
      fHead = next;
      Unlock();
      return head;
    }
    Unlock();
  }
}

ThreadedTaskMgr::ThreadedTaskMgr(int32_t threadCount) {
  for (int32_t i = 0; i < threadCount; ++i) AddThread();
}

ThreadedTaskMgr::~ThreadedTaskMgr() {
  fStop.exchange(1);
  // One release per worker, so each wakes and sees the stop.
  fSemaphore.release(static_cast<std::ptrdiff_t>(fThreads.size()));
  for (auto& t : fThreads) t.join();
  while (TaskLink* link = fStack.Pop()) link->task->Finished(false);
}

void ThreadedTaskMgr::AddThread() {
  fThreads.emplace_back([this] { WorkerLoop(); });
}

void ThreadedTaskMgr::Enqueue(Task* task) {
  fStack.Push(&task->fLink);
  fSemaphore.release();
}

void ThreadedTaskMgr::WorkerLoop() {
  for (;;) {
    fSemaphore.acquire();
    if (fStop.load()) return;
    TaskLink* link = fStack.Pop();
    if (!link) continue;
    Task* task = link->task;
    // A task that throws is finished like any other; the worker goes on with the rest.
    try {
      task->Run();
    } catch (...) {
    }
    task->Finished(true);
  }
}

namespace {

// Plain words with constant initialisation: they stay valid through static destruction, so a
// late caller finds the worker gone instead of a destroyed object.
constinit std::atomic<ThreadedTaskMgr*> gShared{nullptr};
constinit std::atomic<bool> gSharedGone{false};
std::mutex gSharedStart;

}  // namespace

class SharedReaper {
 public:
  ~SharedReaper() {
    ThreadedTaskMgr* m = nullptr;
    {
      std::lock_guard<std::mutex> hold(gSharedStart);
      gSharedGone.store(true);
      m = gShared.exchange(nullptr);
      // Stopping before any task can find the worker gone, so no pending task runs after.
      if (m) m->fStop.exchange(1);
    }
    // Joined without the lock: a running task that asks for the worker then gets null, where
    // it would wait for the lock while the join waits for it.
    delete m;
  }
};

namespace {
SharedReaper gSharedReaper;
}  // namespace

ThreadedTaskMgr* ThreadedTaskMgr::Shared() {
  if (ThreadedTaskMgr* m = gShared.load(std::memory_order_acquire)) return m;
  std::lock_guard<std::mutex> hold(gSharedStart);
  if (gSharedGone.load()) return nullptr;
  ThreadedTaskMgr* m = gShared.load(std::memory_order_acquire);
  if (!m) {
    m = new ThreadedTaskMgr(1);
    gShared.store(m, std::memory_order_release);
  }
  return m;
}

}  // namespace VEXA_QXR_Lumora
