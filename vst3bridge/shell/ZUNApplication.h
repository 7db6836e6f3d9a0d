#pragma once
// The bridge's host application: the host context of every VST 3 class the bridge sets up.
// One object for the whole process, never freed (reference counting does nothing to it). On
// Linux it is also the run loop plug-ins look for in their host context: timers and
// descriptor handlers are served by the message loop of the thread that registers them, the
// host's GUI thread, where plug-ins are set up and their editors live.
#include <map>
#include <mutex>
#include <vector>

#include "vst3/Interfaces.h"
#include "win/Types.h"

namespace Steinberg::Vst {

class ZUNApplication final : public IHostApplication, public Linux::IRunLoop {
 public:
  static ZUNApplication* Get();  // made on first use

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  // "Unknown": this host reports no code that names it.
  tresult getName(String128 name) override;
  // A message or an attribute list when both ids are that interface's.
  tresult createInstance(TUID cid, TUID iid, void** obj) override;

  // A handler is held (one reference) while registered; unregistering drops every
  // registration of it. Descriptors are polled for input, errors and hang-ups every
  // kDescriptorPollMs while any is registered.
  tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
  tresult unregisterEventHandler(Linux::IEventHandler* handler) override;
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override;
  tresult unregisterTimer(Linux::ITimerHandler* handler) override;

  static constexpr uint32 kDescriptorPollMs = 10;

 private:
  ZUNApplication() = default;
  ~ZUNApplication() = default;
  static void OnTimer(win::HWND window, win::UINT message, win::UINT_PTR id, win::DWORD time);
  void PollDescriptors();

  struct Watch {
    Linux::IEventHandler* handler;
    Linux::FileDescriptor fd;
  };
  std::recursive_mutex fMutex;
  std::map<uintptr_t, Linux::ITimerHandler*> fTimers;  // by thread-timer id
  std::vector<Watch> fWatches;
  uintptr_t fPollTimer = 0;  // running while fWatches is not empty
};

}  // namespace Steinberg::Vst
