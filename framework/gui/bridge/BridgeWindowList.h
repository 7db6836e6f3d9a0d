#pragma once
// The windows of every live editor bridge in this plug-in file, and the one process-wide
// timer-queue timer that gives each of them a refresh tick (WM_USER) every 33 ms. The
// timer thread touches nothing but this list, under its mutex, and only posts; the ticks
// are handled on the thread that owns the windows.
#include <mutex>
#include <vector>

#include "win/Types.h"

namespace VexaPluginFramework {

class BridgeWindowList {
 public:
  static constexpr win::DWORD kRefreshMilliseconds = 33;

  // The list of this plug-in file; its first use starts the timer, which runs until the
  // library's static destruction (then it is deleted after a running callback ends).
  static BridgeWindowList& Get();

  void Add(win::HWND window);
  // Erases the first equal entry, keeping the order of the others; an unknown handle
  // changes nothing.
  void Remove(win::HWND window);
  std::vector<win::HWND> Windows() const;

  // The timer's callback: posts WM_USER to every listed window in list order.
  void PostTick();

  BridgeWindowList(const BridgeWindowList&) = delete;
  BridgeWindowList& operator=(const BridgeWindowList&) = delete;

 private:
  BridgeWindowList();
  ~BridgeWindowList();

  mutable std::mutex fMutex;
  std::vector<win::HWND> fWindows;
  win::HANDLE fTimer = nullptr;
};

void RegisterBridgeWindow(win::HWND window);
void UnregisterBridgeWindow(win::HWND window);
void PostTickToBridgeWindows(void* list, bool timerFired);

}  // namespace VexaPluginFramework
