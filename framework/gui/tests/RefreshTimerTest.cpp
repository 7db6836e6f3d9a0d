// The process-wide refresh timer: ticks posted to every registered bridge window from the
// timer thread, handled on the window's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

#include "gui/bridge/BridgeWindowList.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace {

using namespace win;
using VexaPluginFramework::BridgeWindowList;
using Clock = std::chrono::steady_clock;

std::map<HWND, std::vector<Clock::time_point>> gTicks;

LRESULT TickProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) gTicks[w].push_back(Clock::now());
  return DefWindowProcW(w, message, wParam, lParam);
}

HWND MakeWindow() {
  static ATOM atom = [] {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = TickProc;
    wc.lpszClassName = u"refresh-timer-test";
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return CreateWindowExW(0, u"refresh-timer-test", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

// Serves this thread's messages for `ms` of real time.
void Pump(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(left), QS_ALLINPUT, 0);
  }
}

// The most ticks a 33 ms timer can post in `ms`: each is scheduled at least 33 ms after the
// one before it was due, and the first one seen may have been due just before the window
// was listed. Arrival times on this thread say nothing finer (a busy thread takes piled-up
// ticks at once).
size_t MostTicksIn(double ms) { return size_t(ms / 33.0) + 2; }

TEST(RefreshTimer, TicksEveryListedWindowAndStopsForRemovedOnes) {
  HWND a = MakeWindow();
  HWND b = MakeWindow();
  const auto listed = Clock::now();
  VexaPluginFramework::RegisterBridgeWindow(a);
  VexaPluginFramework::RegisterBridgeWindow(b);
  EXPECT_EQ(BridgeWindowList::Get().Windows(), (std::vector<HWND>{a, b}));

  Pump(450);
  const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - listed).count();
  for (HWND w : {a, b}) {
    // About 13 ticks of 33 ms; a loaded machine may deliver fewer, never more.
    EXPECT_GE(gTicks[w].size(), 4u);
    EXPECT_LE(gTicks[w].size(), MostTicksIn(elapsed)) << elapsed << " ms";
  }

  // Destroying one of two editors leaves the other's ticks running.
  VexaPluginFramework::UnregisterBridgeWindow(a);
  VexaPluginFramework::UnregisterBridgeWindow(a);  // unknown now: nothing changes
  EXPECT_EQ(BridgeWindowList::Get().Windows(), (std::vector<HWND>{b}));
  Pump(50);  // ticks already posted to `a` arrive
  const size_t aBefore = gTicks[a].size(), bBefore = gTicks[b].size();
  Pump(250);
  EXPECT_EQ(gTicks[a].size(), aBefore);
  EXPECT_GT(gTicks[b].size(), bBefore);

  // With the last window gone no tick arrives, while the timer goes on with an empty list.
  VexaPluginFramework::UnregisterBridgeWindow(b);
  EXPECT_TRUE(BridgeWindowList::Get().Windows().empty());
  Pump(50);
  const size_t bAfter = gTicks[b].size();
  Pump(200);
  EXPECT_EQ(gTicks[b].size(), bAfter);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(RefreshTimer, RemovesTheFirstOfEqualEntriesKeepingOrder) {
  auto& list = BridgeWindowList::Get();
  HWND x = reinterpret_cast<HWND>(0x10), y = reinterpret_cast<HWND>(0x20),
       z = reinterpret_cast<HWND>(0x30);
  for (HWND w : {x, y, x, z}) list.Add(w);
  list.Remove(x);
  EXPECT_EQ(list.Windows(), (std::vector<HWND>{y, x, z}));
  for (HWND w : {y, x, z}) list.Remove(w);
  EXPECT_TRUE(list.Windows().empty());
}

}  // namespace
