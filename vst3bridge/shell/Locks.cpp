#include "shell/Locks.h"

#include <future>

#include "shell/HostReports.h"
#include "win/MessageQueue.h"

namespace {

// Asked once per thread: the platform's answer takes its message-queue mutex, which the audio
// thread must not wait for.
uint32_t Self() {
  thread_local const uint32_t id = win::GetCurrentThreadId();
  return id;
}

}  // namespace

CriticalSectionHolder* CriticalSectionHolder::Create() { return new CriticalSectionHolder(); }

void CriticalSectionHolder::Destroy(CriticalSectionHolder* holder) { delete holder; }

// ---------------------------------------------------------------------------------------------

VexaMutexLite::VexaMutexLite() : fSection(CriticalSectionHolder::Create()) {}
VexaMutexLite::~VexaMutexLite() { CriticalSectionHolder::Destroy(fSection); }

VexaMutexLite& VexaMutexLite::Global() {
  static VexaMutexLite mutex;
  return mutex;
}

void VexaMutexLite::Lock() {
  if (fOwningThread.load(std::memory_order_acquire) != Self()) {
    fSection->Enter();
    fOwningThread.store(Self(), std::memory_order_release);
  }
  ++fCount;
}

void VexaMutexLite::Unlock() {
  const uint32_t owningThread = fOwningThread.load(std::memory_order_acquire);
  const bool owner = owningThread == Self();
  // A free lock has count 0; the count of a lock another thread holds is that thread's to read.
  if (owningThread == 0 || (owner && fCount < 1)) bridge::ReportAssert("fCount > 0");
  if (!owner) bridge::ReportAssert("fOwningThread.IsCurrent()");
  // Leaving a section the caller does not hold would break it for its owner.
  if (!owner || fCount < 1) return;
  if (--fCount == 0) {
    fOwningThread.store(0, std::memory_order_release);
    fSection->Leave();
  }
}

// ---------------------------------------------------------------------------------------------

VexaCoreMutex::VexaCoreMutex() : fSemaphore(new VexaSemaphore()) {}
VexaCoreMutex::~VexaCoreMutex() { delete fSemaphore; }

bool VexaCoreMutex::IsHeldByCaller() const {
  return fOwningThread.load(std::memory_order_acquire) == Self();
}

void VexaCoreMutex::Lock() {
  if (IsHeldByCaller()) {
    ++fRecurseCount;
    return;
  }
  // Uncontended: one atomic add and no system call.
  if (fCount.fetch_add(1, std::memory_order_acq_rel) >= 1) fSemaphore->Wait();
  if (fRecurseCount != 0) bridge::ReportAssert("fRecurseCount == 0");
  fOwningThread.store(Self(), std::memory_order_release);
  fRecurseCount = 0;
}

bool VexaCoreMutex::TryLock() {
  if (IsHeldByCaller()) {
    ++fRecurseCount;
    return true;
  }
  int32_t expected = 0;
  if (!fCount.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) return false;
  fOwningThread.store(Self(), std::memory_order_release);
  fRecurseCount = 0;
  return true;
}

void VexaCoreMutex::Unlock() {
  if (!IsHeldByCaller()) {
    bridge::ReportAssert("fOwningThread == self");
    return;
  }
  if (fRecurseCount > 0) {
    --fRecurseCount;
    return;
  }
  fOwningThread.store(0, std::memory_order_release);
  if (fCount.load(std::memory_order_acquire) <= 0) bridge::ReportAssert("fCount > 0");
  const int32_t oldCount = fCount.fetch_sub(1, std::memory_order_acq_rel);
  if (oldCount <= 0) bridge::ReportAssert("oldCount > 0");
  if (oldCount > 1) fSemaphore->Release();  // someone waits
}

// ---------------------------------------------------------------------------------------------

// The block the new thread starts from; its section orders the thread after the starter's
// bookkeeping.
struct VexaThreadID::Started {
  VexaThreadID::Routine routine;
  void* argument;
  std::unique_ptr<CriticalSectionHolder, void (*)(CriticalSectionHolder*)> section{
      CriticalSectionHolder::Create(), &CriticalSectionHolder::Destroy};
  std::promise<uint32_t> id;
  uint32_t exitCode = 0;
};

VexaThreadID VexaThreadID::Current() {
  VexaThreadID current;
  current.fThread = Self();
  return current;
}

bool VexaThreadID::IsCurrent() const { return fThread != 0 && fThread == Self(); }

int VexaThreadID::Start(Routine routine, void* argument) {
  if (fHandle || !routine) {
    bridge::ReportAssert("fThread == 0 && start_routine");
    return 1;
  }
  auto started = std::make_shared<Started>();
  started->routine = routine;
  started->argument = argument;
  std::future<uint32_t> id = started->id.get_future();
  started->section->Enter();
  try {
    fHandle = std::make_unique<std::thread>([started] {
      started->id.set_value(Self());
      started->section->Enter();  // waits until the starter has recorded the thread
      try {
        started->exitCode = started->routine(started->argument);
      } catch (...) {
        started->exitCode = 0;
      }
      started->section->Leave();
    });
  } catch (...) {
    bridge::ReportAssert("fThread");
    started->section->Leave();
    return 1;
  }
  fThread = id.get();
  fStarted = started;
  started->section->Leave();
  return 0;
}

void VexaThreadID::Close() {
  if (fHandle && fHandle->joinable()) fHandle->detach();
  fHandle.reset();
  fStarted.reset();
  fThread = 0;
}

uint32_t VexaThreadID::Wait() {
  if (!fHandle) return 0;
  if (fHandle->joinable()) fHandle->join();
  return fStarted ? fStarted->exitCode : 0;
}

VexaThreadID::~VexaThreadID() { Close(); }
