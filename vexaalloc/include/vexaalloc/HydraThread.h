#pragma once
// A thread base with a priority and a quit protocol.
#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "vexaalloc/Config.h"

class VEXA_ALLOC_API HydraThread {
 public:
  enum Priority : int32_t { kLowPriority = 0, kNormalPriority = 1, kHighPriority = 2 };

  explicit HydraThread(Priority priority = kNormalPriority);
  virtual ~HydraThread();
  HydraThread(const HydraThread&) = delete;
  HydraThread& operator=(const HydraThread&) = delete;

  // Starts a thread that runs ThreadMain once. Only while no thread is attached.
  // Throws std::system_error when the thread cannot be created.
  void Run();
  void RequestQuit();
  // Joins the attached thread, if any, and detaches from it.
  void WaitForThread();
  bool Attached() const { return fAttached.load(std::memory_order_acquire); }
  Priority GetPriority() const { return fPriority; }
  // Nice value offset that a priority asks for (relative to the process's own).
  VEXA_ALLOC_HIDDEN static int NiceOffset(int32_t priority);
  // Forgets a thread that does not exist in a forked child.
  VEXA_ALLOC_HIDDEN void ForgetThreadAfterFork();

 protected:
  virtual void ThreadMain() = 0;
  bool QuitRequested() const;

 private:
  VEXA_ALLOC_HIDDEN static void* Trampoline(void* self);

  pthread_t fThread{};
  std::atomic<bool> fAttached{false};
  Priority fPriority;
  std::atomic<uint8_t> fQuit{0};
};
