#include "vexaalloc/HydraThread.h"

#include <sys/resource.h>
#include <time.h>

#include <cerrno>
#include <system_error>

HydraThread::HydraThread(Priority priority) : fPriority(priority) {}

HydraThread::~HydraThread() { RequestQuit(); }

int HydraThread::NiceOffset(int32_t priority) {
  switch (priority) {
    case kLowPriority: return 10;
    case kHighPriority: return -10;
    default: return 0;
  }
}

namespace {
// The HydraThread whose body runs on this thread (so that it can tell a wait on itself).
thread_local HydraThread* tRunning = nullptr;
}  // namespace

void HydraThread::Run() {
  if (fAttached.load(std::memory_order_acquire))
    throw std::system_error(std::make_error_code(std::errc::invalid_argument));
  // Attached before the thread can run, so that its body sees itself attached.
  fAttached.store(true, std::memory_order_release);
  const int rc = pthread_create(&fThread, nullptr, &HydraThread::Trampoline, this);
  if (rc != 0) {
    fAttached.store(false, std::memory_order_release);
    throw std::system_error(rc, std::generic_category(), "HydraThread::Run");
  }
}

void* HydraThread::Trampoline(void* p) {
  auto* self = static_cast<HydraThread*>(p);
  tRunning = self;
  const int offset = NiceOffset(self->fPriority);
  if (offset != 0) {
    // On Linux these calls act on the calling thread alone. A process that may not raise its
    // threads' priority keeps the inherited one.
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) {
      int target = base + offset;
      target = target < -20 ? -20 : (target > 19 ? 19 : target);
      (void)setpriority(PRIO_PROCESS, 0, target);
    }
  }
  self->ThreadMain();
  return nullptr;
}

void HydraThread::RequestQuit() { fQuit.exchange(1, std::memory_order_acq_rel); }

bool HydraThread::QuitRequested() const { return fQuit.load(std::memory_order_acquire) != 0; }

void HydraThread::WaitForThread() {
  if (!fAttached.load(std::memory_order_acquire)) return;
  if (tRunning == this)
    throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
  const int rc = pthread_join(fThread, nullptr);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "HydraThread::WaitForThread");
  fAttached.store(false, std::memory_order_release);
}

void HydraThread::ForgetThreadAfterFork() { fAttached.store(false, std::memory_order_relaxed); }
