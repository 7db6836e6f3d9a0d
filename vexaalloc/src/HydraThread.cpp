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

void HydraThread::Run() {
  if (fAttached) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
  const int rc = pthread_create(&fThread, nullptr, &HydraThread::Trampoline, this);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "HydraThread::Run");
  fAttached = true;
}

void* HydraThread::Trampoline(void* p) {
  auto* self = static_cast<HydraThread*>(p);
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

void HydraThread::WaitForThread() {
  if (!fAttached) return;
  if (pthread_equal(pthread_self(), fThread))
    throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
  const int rc = pthread_join(fThread, nullptr);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "HydraThread::WaitForThread");
  fAttached = false;
}

void HydraThread::ForgetThreadAfterFork() { fAttached = false; }
