#include "gui/bridge/BridgeWindowList.h"

#include <algorithm>

#include "win/MessageQueue.h"
#include "win/Timers.h"

namespace VexaPluginFramework {

BridgeWindowList& BridgeWindowList::Get() {
  static BridgeWindowList list;
  return list;
}

BridgeWindowList::BridgeWindowList() {
  // The timer may fire as soon as it exists; the list is complete by then.
  win::CreateTimerQueueTimer(&fTimer, nullptr, &PostTickToBridgeWindows, this, kRefreshMilliseconds,
                             kRefreshMilliseconds, 0);
}

BridgeWindowList::~BridgeWindowList() {
  // Waits for a running callback, so nothing touches the list once it is gone.
  if (fTimer) win::DeleteTimerQueueTimer(nullptr, fTimer, win::INVALID_HANDLE_VALUE);
}

void BridgeWindowList::Add(win::HWND window) {
  std::lock_guard lock(fMutex);
  fWindows.push_back(window);
}

void BridgeWindowList::Remove(win::HWND window) {
  std::lock_guard lock(fMutex);
  auto it = std::find(fWindows.begin(), fWindows.end(), window);
  if (it != fWindows.end()) fWindows.erase(it);
}

std::vector<win::HWND> BridgeWindowList::Windows() const {
  std::lock_guard lock(fMutex);
  return fWindows;
}

void BridgeWindowList::PostTick() {
  std::lock_guard lock(fMutex);
  for (win::HWND w : fWindows) win::PostMessageW(w, win::WM_USER, 0, 0);
}

void RegisterBridgeWindow(win::HWND window) { BridgeWindowList::Get().Add(window); }
void UnregisterBridgeWindow(win::HWND window) { BridgeWindowList::Get().Remove(window); }

void PostTickToBridgeWindows(void* list, bool) { static_cast<BridgeWindowList*>(list)->PostTick(); }

}  // namespace VexaPluginFramework
