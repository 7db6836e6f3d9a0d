#pragma once
// The bridge's lock and thread primitives: a light recursive lock over a critical section, a
// counting recursive mutex that touches its semaphore only when a second thread contends, a
// semaphore, and a thread starter. Misuse is reported to the host and changes nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

// A critical section: recursive, owned through a pointer.
class CriticalSectionHolder {
 public:
  static CriticalSectionHolder* Create();
  static void Destroy(CriticalSectionHolder* holder);
  void Enter() { fSection.lock(); }
  bool TryEnter() { return fSection.try_lock(); }
  void Leave() { fSection.unlock(); }

 private:
  std::recursive_mutex fSection;
};

class VexaMutexLite {
 public:
  VexaMutexLite();
  ~VexaMutexLite();
  VexaMutexLite(const VexaMutexLite&) = delete;
  VexaMutexLite& operator=(const VexaMutexLite&) = delete;
  void Lock();
  void Unlock();  // by a thread that does not hold it, or once too often: reported, ignored

  static VexaMutexLite& Global();  // the process-wide instance, made on first use

 private:
  CriticalSectionHolder* fSection;
  std::atomic<uint32_t> fOwningThread{0};
  int32_t fCount = 0;
};

class VexaSemaphore {
 public:
  VexaSemaphore() : fSemaphore(0) {}
  void Wait() { fSemaphore.acquire(); }
  void Release() { fSemaphore.release(); }

 private:
  std::counting_semaphore<100> fSemaphore;
};

class VexaCoreMutex {
 public:
  VexaCoreMutex();
  ~VexaCoreMutex();
  VexaCoreMutex(const VexaCoreMutex&) = delete;
  VexaCoreMutex& operator=(const VexaCoreMutex&) = delete;
  void Lock();
  // Takes the mutex only when that needs no waiting.
  bool TryLock();
  void Unlock();  // by a thread that does not hold it: reported, nothing changes
  bool IsHeldByCaller() const;

 private:
  std::atomic<int32_t> fCount{0};
  VexaSemaphore* fSemaphore;
  int32_t fRecurseCount = 0;
  std::atomic<uint32_t> fOwningThread{0};
};

class CoreMutexGuard {
 public:
  explicit CoreMutexGuard(VexaCoreMutex& mutex) : fMutex(mutex) { fMutex.Lock(); }
  ~CoreMutexGuard() { fMutex.Unlock(); }
  CoreMutexGuard(const CoreMutexGuard&) = delete;
  CoreMutexGuard& operator=(const CoreMutexGuard&) = delete;

 private:
  VexaCoreMutex& fMutex;
};

class VexaThreadID {
 public:
  using Routine = uint32_t (*)(void* argument);

  static VexaThreadID Current();  // the calling thread's identifier, no handle
  // 0 when the thread runs; 1 when it could not be made or this object already holds one. The
  // routine runs once the starter has recorded the thread; an exception leaving it ends the
  // thread with exit code 0.
  int Start(Routine routine, void* argument);
  // Lets the thread run on without a handle.
  void Close();
  // Waits for the thread to end and answers its exit code (0 without a thread).
  uint32_t Wait();

  uint32_t Id() const { return fThread; }
  bool IsCurrent() const;

  VexaThreadID() = default;
  VexaThreadID(VexaThreadID&&) noexcept = default;
  VexaThreadID& operator=(VexaThreadID&&) noexcept = default;
  ~VexaThreadID();

 private:
  struct Started;
  uint32_t fThread = 0;
  std::unique_ptr<std::thread> fHandle;
  std::shared_ptr<Started> fStarted;
};
