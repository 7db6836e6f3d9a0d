#pragma once
// Small jobs run off the caller's thread, newest first. Queuing never blocks: a spin lock
// held for two words, then a semaphore release, so the audio thread may queue too.
#include <atomic>
#include <cstdint>
#include <semaphore>
#include <thread>
#include <vector>

namespace VEXA_QXR_Lumora {

class SharedReaper;

class ThreadedTaskMgr {
 public:
  class Task;

  // The stack's link; each task carries one.
  struct TaskLink {
    TaskLink* next = nullptr;
    Task* task = nullptr;
  };

  class Task {
   public:
    Task() { fLink.task = this; }
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual void Run() = 0;
    // The worker is done with the task: `ran` is false when it was dropped unrun at shutdown.
    // Heap tasks are deleted; a task that lives in its owner overrides this and must not be
    // touched by the worker afterwards.
    virtual void Finished(bool /*ran*/) { delete this; }

   private:
    friend class ThreadedTaskMgr;
    TaskLink fLink;
  };

  // Pending links, newest first. The counter rises on every change, so an update that read the
  // stack before another thread changed it retries even when the same head came back.
  class TaskStack {
   public:
    void Push(TaskLink* link);
    TaskLink* Pop();

   private:
    void Lock();
    void Unlock() { fLock.store(0, std::memory_order_release); }

    std::atomic<uint32_t> fLock{0};
    uint64_t fCounter = 0;
    TaskLink* fHead = nullptr;
  };

  explicit ThreadedTaskMgr(int32_t threadCount);
  // Stops the workers after the task that runs, joins them, and finishes every pending task
  // unrun.
  virtual ~ThreadedTaskMgr();
  ThreadedTaskMgr(const ThreadedTaskMgr&) = delete;
  ThreadedTaskMgr& operator=(const ThreadedTaskMgr&) = delete;

  // Takes the task over; any thread.
  void Enqueue(Task* task);
  // Set once shutdown has begun; a long task may look at it to finish early.
  bool Stopping() const { return fStop.load() != 0; }

  // The process-wide worker (one thread), started on first use and joined in the library's
  // static destruction; null once it has shut down.
  static ThreadedTaskMgr* Shared();

 private:
  friend class SharedReaper;
  void AddThread();
  void WorkerLoop();

  TaskStack fStack;
  std::atomic<uint32_t> fStop{0};
  std::vector<std::thread> fThreads;
  // One release per queued task; the count is not capped, so no release is ever refused.
  std::counting_semaphore<> fSemaphore{0};
};

}  // namespace VEXA_QXR_Lumora
