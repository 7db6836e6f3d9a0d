// The editor's events played from their own thread into a GUI thread that is slow to answer:
// what the editor does with one event (putting the cursor back where a drag began) is done
// before the next event is routed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "EditorScript.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

using namespace vexahost;

namespace {

struct Press {
  win::UINT message;
  int x, y;
};
std::vector<Press> gPresses;
bool gFirstUp = true;

// A control that, on its first release, takes its time (as a loaded machine makes it) and
// then puts the cursor back at the press point, as a knob ending a drag does. It is slow
// until the next press arrives, or a second at most.
win::LRESULT SlowKnobProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  if (m == win::WM_LBUTTONDOWN || m == win::WM_LBUTTONUP)
    gPresses.push_back({m, win::GET_X_LPARAM(lp), win::GET_Y_LPARAM(lp)});
  if (m == win::WM_LBUTTONUP && gFirstUp) {
    gFirstUp = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!(win::GetAsyncKeyState(win::VK_LBUTTON) & 0x8000) &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    win::RECT r;
    win::GetWindowRect(w, &r);
    win::SetCursorPos(r.left + gPresses.front().x, r.top + gPresses.front().y);
  }
  return win::DefWindowProcW(w, m, wp, lp);
}

TEST(EditorEvents, EachEventWaitsForTheEditorToAnswerTheOneBefore) {
  win::ResetWindowSystem();
  gPresses.clear();
  gFirstUp = true;
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = SlowKnobProc;
  wc.lpszClassName = u"Test.SlowKnob";
  ASSERT_NE(0, win::RegisterClassExW(&wc));
  win::HWND w = win::CreateWindowExW(0, u"Test.SlowKnob", u"", win::WS_POPUP | win::WS_VISIBLE, 100,
                                     100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, w);

  const std::vector<EditorEvent> events = ParseEditorScript("click 20 30\nclick 250 150\n");
  const EventTarget target{100, 100, win::GetCurrentThreadId(), nullptr, 0};
  std::atomic<bool> done{false};
  std::thread player(PlayEditorEvents, std::cref(events), std::cref(target), std::ref(done));
  while (!done) {
    win::MSG msg;
    while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageW(&msg);
    win::MsgWaitForMultipleObjectsEx(0, nullptr, 10, win::QS_ALLINPUT, 0);
  }
  player.join();
  win::MSG msg;
  while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageW(&msg);

  const std::vector<Press> expected = {{win::WM_LBUTTONDOWN, 20, 30},
                                       {win::WM_LBUTTONUP, 20, 30},
                                       {win::WM_LBUTTONDOWN, 250, 150},
                                       {win::WM_LBUTTONUP, 250, 150}};
  ASSERT_EQ(expected.size(), gPresses.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].message, gPresses[i].message) << i;
    EXPECT_EQ(expected[i].x, gPresses[i].x) << i;
    EXPECT_EQ(expected[i].y, gPresses[i].y) << i;
  }
  win::ResetWindowSystem();
}

// The wait itself: a thread that is not waiting for messages, or has input it has not taken,
// is not idle; one blocked in its message loop with nothing left is.
TEST(EditorEvents, InputIdleMeansTakenAndWaiting) {
  win::ResetWindowSystem();
  EXPECT_EQ(win::WAIT_FAILED, win::WaitForThreadInputIdle(0xFFFF0000u, 0));
  std::atomic<win::DWORD> guiThread{0};
  std::atomic<bool> quit{false}, busy{true};
  std::thread gui([&] {
    win::MSG msg;
    win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_NOREMOVE);  // makes the queue
    guiThread = win::GetCurrentThreadId();
    while (busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    while (!quit && win::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    }
  });
  while (!guiThread) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(win::WAIT_TIMEOUT, win::WaitForThreadInputIdle(guiThread, 20)) << "not in a wait";
  win::PostThreadMessageW(guiThread, win::WM_USER, 0, 0);
  busy = false;
  EXPECT_EQ(0u, win::WaitForThreadInputIdle(guiThread, win::INFINITE)) << "took it, waits";
  quit = true;
  win::PostThreadMessageW(guiThread, win::WM_USER, 0, 0);
  gui.join();
  win::ResetWindowSystem();
}

}  // namespace
