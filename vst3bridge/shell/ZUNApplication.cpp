#include "shell/ZUNApplication.h"

#include <poll.h>

#include <algorithm>

#include "vst3/HostClasses.h"
#include "vst3/Text.h"
#include "win/Timers.h"

namespace Steinberg::Vst {

ZUNApplication* ZUNApplication::Get() {
  static ZUNApplication* application = new ZUNApplication();
  return application;
}

tresult ZUNApplication::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (IdsEqual(iid, FUnknown::iid) || IdsEqual(iid, IHostApplication::iid)) {
    *obj = static_cast<IHostApplication*>(this);
    return kResultOk;
  }
  if (IdsEqual(iid, Linux::IRunLoop::iid)) {
    *obj = static_cast<Linux::IRunLoop*>(this);
    return kResultOk;
  }
  // Host objects answer an interface they lack with kResultFalse, not kNoInterface.
  *obj = nullptr;
  return kResultFalse;
}

tresult ZUNApplication::getName(String128 name) {
  if (!name) return kInvalidArgument;
  vst3::CopyToField(u"Unknown", name, 128);
  return kResultOk;
}

tresult ZUNApplication::createInstance(TUID cid, TUID iid, void** obj) {
  return CreateHostInstance(cid, iid, obj);
}

// ---------------------------------------------------------------------------------------------
// The run loop.

void ZUNApplication::OnTimer(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  ZUNApplication* self = Get();
  Linux::ITimerHandler* handler = nullptr;
  {
    std::unique_lock lock(self->fMutex);
    if (id == self->fPollTimer) {
      lock.unlock();
      self->PollDescriptors();
      return;
    }
    auto at = self->fTimers.find(id);
    if (at == self->fTimers.end()) return;
    handler = at->second;
    handler->addRef();  // the callback may unregister it
  }
  handler->onTimer();
  handler->release();
}

tresult ZUNApplication::registerTimer(Linux::ITimerHandler* handler,
                                      Linux::TimerInterval milliseconds) {
  if (!handler || milliseconds == 0) return kInvalidArgument;
  const auto interval =
      static_cast<win::UINT>(std::min<Linux::TimerInterval>(milliseconds, win::USER_TIMER_MAXIMUM));
  std::lock_guard lock(fMutex);
  const win::UINT_PTR id = win::SetTimer(nullptr, 0, interval, &OnTimer);
  if (id == 0) return kResultFalse;
  handler->addRef();
  fTimers[id] = handler;
  return kResultOk;
}

tresult ZUNApplication::unregisterTimer(Linux::ITimerHandler* handler) {
  if (!handler) return kInvalidArgument;
  size_t released = 0;
  {
    std::lock_guard lock(fMutex);
    released = std::erase_if(fTimers, [&](const auto& timer) {
      if (timer.second != handler) return false;
      win::KillTimer(nullptr, timer.first);
      return true;
    });
  }
  for (size_t i = 0; i < released; ++i) handler->release();
  return released ? kResultOk : kResultFalse;
}

tresult ZUNApplication::registerEventHandler(Linux::IEventHandler* handler,
                                             Linux::FileDescriptor fd) {
  if (!handler || fd < 0) return kInvalidArgument;
  std::lock_guard lock(fMutex);
  if (fWatches.empty()) {
    fPollTimer = win::SetTimer(nullptr, 0, kDescriptorPollMs, &OnTimer);
    if (fPollTimer == 0) return kResultFalse;
  }
  handler->addRef();
  fWatches.push_back({handler, fd});
  return kResultOk;
}

tresult ZUNApplication::unregisterEventHandler(Linux::IEventHandler* handler) {
  if (!handler) return kInvalidArgument;
  size_t released = 0;
  {
    std::lock_guard lock(fMutex);
    released = std::erase_if(fWatches, [&](const Watch& w) { return w.handler == handler; });
    if (fWatches.empty() && fPollTimer != 0) {
      win::KillTimer(nullptr, fPollTimer);
      fPollTimer = 0;
    }
  }
  for (size_t i = 0; i < released; ++i) handler->release();
  return released ? kResultOk : kResultFalse;
}

void ZUNApplication::PollDescriptors() {
  std::vector<Watch> watches;
  {
    std::lock_guard lock(fMutex);
    watches = fWatches;
    for (const Watch& w : watches) w.handler->addRef();  // a callback may unregister any
  }
  std::vector<pollfd> fds;
  for (const Watch& w : watches) fds.push_back({w.fd, POLLIN, 0});
  if (::poll(fds.data(), fds.size(), 0) > 0) {
    for (size_t i = 0; i < watches.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL))) continue;
      bool registered = false;
      {
        std::lock_guard lock(fMutex);
        registered = std::any_of(fWatches.begin(), fWatches.end(), [&](const Watch& w) {
          return w.handler == watches[i].handler && w.fd == watches[i].fd;
        });
      }
      if (registered) watches[i].handler->onFDIsSet(watches[i].fd);
    }
  }
  for (const Watch& w : watches) w.handler->release();
}

}  // namespace Steinberg::Vst
