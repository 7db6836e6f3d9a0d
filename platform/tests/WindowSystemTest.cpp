#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "win/Clock.h"
#include "win/Input.h"
#include "win/Keyboard.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Timers.h"
#include "win/Window.h"

using namespace win;

namespace {

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD thread;
};
std::vector<Seen> gSeen;
std::mutex gSeenMutex;

LRESULT RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  {
    std::lock_guard lock(gSeenMutex);
    gSeen.push_back({w, m, wp, lp, GetCurrentThreadId()});
  }
  return DefWindowProcW(w, m, wp, lp);
}

int gInstanceToken;
HINSTANCE const kModule = &gInstanceToken;

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    fakeclock::Install();
    gSeen.clear();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 16;
    wc.hInstance = kModule;
    wc.lpszClassName = u"Test.Window";
    ASSERT_NE(0, RegisterClassExW(&wc));
  }
  void TearDown() override {
    fakeclock::Uninstall();
    ResetWindowSystem();
  }
  HWND Popup(int x, int y, int w, int h, bool visible = true) {
    return CreateWindowExW(0, u"Test.Window", u"t", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w,
                           h, nullptr, nullptr, kModule, nullptr);
  }
  HWND Child(HWND parent, int x, int y, int w, int h) {
    return CreateWindowExW(0, u"Test.Window", u"c", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           nullptr, kModule, nullptr);
  }
  static std::vector<Seen> Take(UINT message) {
    std::lock_guard lock(gSeenMutex);
    std::vector<Seen> out;
    for (const Seen& s : gSeen)
      if (s.message == message) out.push_back(s);
    return out;
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
};

TEST_F(WindowSystem, ClassesAreRegisteredPerModuleUnlessGlobal) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = kModule;
  wc.lpszClassName = u"Test.Window";
  EXPECT_EQ(0, RegisterClassExW(&wc)) << "same name twice in one module";
  int other;
  wc.hInstance = &other;
  EXPECT_NE(0, RegisterClassExW(&wc)) << "another module may use the name";
  EXPECT_EQ(nullptr, CreateWindowExW(0, u"Nope", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     kModule, nullptr));
  wc.lpszClassName = u"Test.Global";
  wc.style = CS_GLOBALCLASS;
  ASSERT_NE(0, RegisterClassExW(&wc));
  int third;
  EXPECT_NE(nullptr, CreateWindowExW(0, u"Test.Global", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr,
                                     nullptr, &third, nullptr));
}

TEST_F(WindowSystem, CreationSendsItsMessagesAndSlotsHoldValues) {
  HWND w = Popup(10, 20, 300, 200);
  ASSERT_NE(nullptr, w);
  std::vector<UINT> order;
  for (const Seen& s : gSeen) order.push_back(s.message);
  EXPECT_EQ((std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}), order);
  EXPECT_EQ(MAKELPARAM(300, 200), Take(WM_SIZE)[0].lParam);

  EXPECT_EQ(0, SetWindowLongPtrW(w, 8, 1234));
  EXPECT_EQ(1234, GetWindowLongPtrW(w, 8));
  EXPECT_EQ(0, GetWindowLongPtrW(w, 0));
  EXPECT_EQ(0, GetWindowLongPtrW(w, 9)) << "a slot past the extra bytes reads nothing";
  EXPECT_EQ(0, SetWindowLongPtrW(w, 16, 5));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&RecordingProc), GetWindowLongPtrW(w, GWLP_WNDPROC));
}

TEST_F(WindowSystem, GeometryOfChildrenAndPopups) {
  HWND top = Popup(100, 50, 400, 300);
  HWND child = Child(top, 10, 20, 50, 40);
  HWND grandchild = Child(child, 5, 5, 10, 10);
  RECT r;
  ASSERT_TRUE(GetWindowRect(grandchild, &r));
  EXPECT_EQ(115, r.left);
  EXPECT_EQ(75, r.top);
  EXPECT_EQ(125, r.right);
  EXPECT_EQ(85, r.bottom);
  GetClientRect(child, &r);
  EXPECT_EQ(50, r.right);
  EXPECT_EQ(40, r.bottom);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(110, p.x);
  EXPECT_EQ(70, p.y);
  EXPECT_EQ(top, GetParent(child));
  EXPECT_EQ(top, GetAncestorRoot(grandchild));
  // Children in z-order: the topmost first, then down; raising one changes the order.
  HWND sibling = Child(top, 0, 0, 5, 5);
  EXPECT_EQ(sibling, GetWindow(top, GW_CHILD));
  EXPECT_EQ(child, GetWindow(sibling, GW_HWNDNEXT));
  EXPECT_EQ(nullptr, GetWindow(child, GW_HWNDNEXT));
  EXPECT_EQ(nullptr, GetWindow(grandchild, GW_CHILD));
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(child, GetWindow(top, GW_CHILD));
  DestroyWindow(sibling);

  EXPECT_EQ(grandchild, WindowFromPoint(POINT{116, 76}));
  EXPECT_EQ(child, WindowFromPoint(POINT{140, 100}));
  EXPECT_EQ(top, WindowFromPoint(POINT{300, 300}));
  EXPECT_EQ(nullptr, WindowFromPoint(POINT{99, 60}));

  gSeen.clear();
  SetWindowPos(child, nullptr, 0, 0, 70, 45, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(1u, Take(WM_SIZE).size());
  EXPECT_EQ(MAKELPARAM(70, 45), Take(WM_SIZE)[0].lParam);
  EXPECT_TRUE(Take(WM_MOVE).empty());

  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(grandchild));
  EXPECT_EQ(top, WindowFromPoint(POINT{116, 76}));
}

TEST_F(WindowSystem, DestroyReachesTheWholeTreeOnce) {
  HWND top = Popup(0, 0, 100, 100);
  HWND child = Child(top, 0, 0, 10, 10);
  SetFocus(child);
  SetCapture(child);
  SetTimer(child, 7, 100, nullptr);
  PostMessageW(child, WM_USER, 0, 0);
  gSeen.clear();
  ASSERT_TRUE(DestroyWindow(top));
  auto destroys = Take(WM_DESTROY);
  ASSERT_EQ(2u, destroys.size());
  EXPECT_EQ(top, destroys[0].window);
  EXPECT_EQ(child, destroys[1].window);
  auto ncdestroys = Take(WM_NCDESTROY);
  ASSERT_EQ(2u, ncdestroys.size());
  EXPECT_EQ(child, ncdestroys[0].window);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(nullptr, GetFocus());
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_FALSE(PostMessageW(child, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(top));
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "nothing left for the dead window";
}

TEST_F(WindowSystem, PostFromAnotherThreadReachesTheProcedureOnTheOwningThread) {
  HWND w = Popup(0, 0, 10, 10);
  DWORD gui = GetCurrentThreadId();
  std::thread other([w] { EXPECT_TRUE(PostMessageW(w, WM_USER + 1, 42, 0)); });
  other.join();
  MSG msg;
  ASSERT_EQ(1, GetMessageW(&msg, nullptr, 0, 0));
  DispatchMessageW(&msg);
  auto seen = Take(WM_USER + 1);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(42u, seen[0].wParam);
  EXPECT_EQ(gui, seen[0].thread);
}

TEST_F(WindowSystem, SendFromAnotherThreadWaitsForTheAnswer) {
  fakeclock::Uninstall();  // the sender really waits
  HWND w = Popup(0, 0, 10, 10);
  std::atomic<LRESULT> answer{-1};
  std::thread other([&] { answer = SendMessageW(w, WM_NCCREATE, 0, 0); });
  MSG msg;
  // The sent message is served while this thread waits in its loop.
  while (answer.load() == -1)
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0),
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  other.join();
  EXPECT_EQ(1, answer.load());
  EXPECT_EQ(GetCurrentThreadId(), Take(WM_NCCREATE).back().thread);
}

TEST_F(WindowSystem, QuitCanBeTakenAndPostedAgain) {
  PostMessageW(nullptr, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  ASSERT_EQ(1, GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(WM_USER, msg.message) << "posted messages come before the quit request";
  EXPECT_EQ(0, GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(3u, msg.wParam);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  PostQuitMessage(msg.wParam);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(WM_QUIT, msg.message);
}

TEST_F(WindowSystem, InvalidationBringsOnePaintUntilValidated) {
  HWND w = Popup(0, 0, 100, 80);
  HWND hidden = Popup(0, 0, 100, 80, false);
  RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
  InvalidateRect(w, &a, 0);
  InvalidateRect(w, &b, 0);
  InvalidateRect(hidden, nullptr, 0);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(w, &u, 0));
  EXPECT_EQ(10, u.left);
  EXPECT_EQ(5, u.top);
  EXPECT_EQ(60, u.right);
  EXPECT_EQ(20, u.bottom);
  gSeen.clear();
  Pump();
  ASSERT_EQ(1u, Take(WM_PAINT).size()) << "DefWindowProcW validated it; the hidden one waits";
  EXPECT_FALSE(GetUpdateRect(w, &u, 0));
  ShowWindow(hidden, SW_SHOWNA);
  Pump();
  EXPECT_EQ(2u, Take(WM_PAINT).size());
  InvalidateRect(w, nullptr, 0);
  UpdateWindow(w);
  EXPECT_EQ(3u, Take(WM_PAINT).size());
}

TEST_F(WindowSystem, MouseInputGoesToTheWindowUnderTheCursorOrTheCapture) {
  HWND top = Popup(100, 100, 200, 200);
  HWND child = Child(top, 50, 50, 20, 20);
  gSeen.clear();
  InjectMouseMove(155, 157);
  InjectMouseButton(0, true);
  InjectKey(VK_SHIFT, true);
  InjectMouseMove(400, 400);  // outside everything: lost without capture
  EXPECT_EQ(0, GetKeyState(VK_LBUTTON) & 0x8000) << "not until the message is taken";
  EXPECT_NE(0, GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  Pump();
  EXPECT_NE(0, GetKeyState(VK_LBUTTON) & 0x8000);
  auto moves = Take(WM_MOUSEMOVE);
  ASSERT_EQ(1u, moves.size());
  EXPECT_EQ(child, moves[0].window);
  EXPECT_EQ(5, GET_X_LPARAM(moves[0].lParam));
  EXPECT_EQ(7, GET_Y_LPARAM(moves[0].lParam));
  auto downs = Take(WM_LBUTTONDOWN);
  ASSERT_EQ(1u, downs.size());
  EXPECT_EQ(MK_LBUTTON, downs[0].wParam);

  SetCapture(child);
  InjectMouseMove(40, 30);
  InjectMouseButton(0, false);
  Pump();
  moves = Take(WM_MOUSEMOVE);
  ASSERT_EQ(2u, moves.size());
  EXPECT_EQ(child, moves[1].window);
  EXPECT_EQ(-110, GET_X_LPARAM(moves[1].lParam)) << "client coordinates can be negative";
  EXPECT_EQ(-120, GET_Y_LPARAM(moves[1].lParam));
  EXPECT_EQ(MK_LBUTTON | MK_SHIFT, moves[1].wParam);
  EXPECT_EQ(0, GetKeyState(VK_LBUTTON) & 0x8000);
  ReleaseCapture();
  EXPECT_EQ(1u, Take(WM_CAPTURECHANGED).size());
}

TEST_F(WindowSystem, WheelAndKeysGoToTheFocusWindow) {
  HWND top = Popup(100, 100, 200, 200);
  HWND child = Child(top, 50, 50, 20, 20);
  SetFocus(child);
  EXPECT_EQ(top, GetActiveWindow());
  EXPECT_EQ(child, GetFocus());
  gSeen.clear();
  InjectMouseMove(110, 120);
  InjectMouseWheel(-240);
  InjectKey('A', true);
  InjectKey(VK_MENU, true);
  InjectKey('X', true);
  Pump();
  auto wheels = Take(WM_MOUSEWHEEL);
  ASSERT_EQ(2u, wheels.size()) << "the child's default passes it to the parent";
  EXPECT_EQ(child, wheels[0].window);
  EXPECT_EQ(top, wheels[1].window);
  EXPECT_EQ(-240, GET_WHEEL_DELTA_WPARAM(wheels[0].wParam));
  EXPECT_EQ(110, GET_X_LPARAM(wheels[0].lParam)) << "screen coordinates";
  auto keys = Take(WM_KEYDOWN);
  ASSERT_EQ(1u, keys.size());
  EXPECT_EQ(WPARAM('A'), keys[0].wParam);
  auto chars = Take(WM_CHAR);
  ASSERT_EQ(1u, chars.size());
  EXPECT_EQ(WPARAM('a'), chars[0].wParam);
  EXPECT_EQ(2u, Take(WM_SYSKEYDOWN).size()) << "Alt and Alt+X";
  EXPECT_NE(0, GetKeyState(VK_MENU) & 0x8000);
}

TEST_F(WindowSystem, TranslationFollowsTheLayoutWithDeadKeys) {
  HWND w = Popup(0, 0, 10, 10);
  SetFocus(w);
  SetKeyboardLayout(KeyboardLayout::USInternational);
  gSeen.clear();
  for (int vk : {VK_OEM_7, int('E'), VK_OEM_7, int('K')}) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
  Pump();
  SetKeyboardLayout(KeyboardLayout::US);
  EXPECT_EQ(2u, Take(WM_DEADCHAR).size());
  std::u16string typed;
  for (const Seen& s : Take(WM_CHAR)) typed += static_cast<char16_t>(s.wParam);
  EXPECT_EQ(u"\u00E9'k", typed);
}

TEST_F(WindowSystem, FocusAndActivationMessages) {
  HWND a = Popup(0, 0, 10, 10, false);
  HWND b = Popup(0, 0, 10, 10, false);
  gSeen.clear();
  ShowWindow(a, SW_SHOW);
  EXPECT_EQ(a, GetActiveWindow());
  EXPECT_EQ(a, GetFocus()) << "activation gives the focus by default";
  gSeen.clear();
  EXPECT_EQ(a, SetFocus(b));
  auto acts = Take(WM_ACTIVATE);
  ASSERT_EQ(2u, acts.size());
  EXPECT_EQ(a, acts[0].window);
  EXPECT_EQ(WA_INACTIVE, acts[0].wParam);
  EXPECT_EQ(b, acts[1].window);
  EXPECT_EQ(WA_ACTIVE, acts[1].wParam);
  EXPECT_EQ(a, Take(WM_KILLFOCUS).at(0).window);
  EXPECT_EQ(b, Take(WM_SETFOCUS).at(0).window);
}

TEST_F(WindowSystem, ThreadTimersRunOnTheFakeClock) {
  struct Fired {
    UINT_PTR id;
    double at;
  };
  static std::vector<Fired> fired;
  fired.clear();
  TIMERPROC proc = [](HWND, UINT, UINT_PTR id, DWORD) {
    fired.push_back({id, fakeclock::NowMs()});
  };
  UINT_PTR t33 = SetTimer(nullptr, 0, 33, proc);
  UINT_PTR t0 = SetTimer(nullptr, 0, 0, proc);
  ASSERT_NE(0u, t33);
  ASSERT_NE(t33, t0);
  fakeclock::ScheduleAt(70, [] { PostQuitMessage(0); });
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  std::vector<double> at33, at0;
  for (const Fired& f : fired) (f.id == t33 ? at33 : at0).push_back(f.at);
  EXPECT_EQ((std::vector<double>{33, 66}), at33);
  ASSERT_EQ(6u, at0.size()) << "a 0 ms timer runs at the 10 ms minimum";
  EXPECT_EQ(10, at0[0]);
  EXPECT_TRUE(KillTimer(nullptr, t33));
  EXPECT_FALSE(KillTimer(nullptr, t33));
}

TEST_F(WindowSystem, WaitsTimeOutOnTheFakeClockAndWakeForInputOrEvents) {
  EXPECT_EQ(WAIT_TIMEOUT,
            MsgWaitForMultipleObjectsEx(0, nullptr, 250, QS_ALLINPUT, MWMO_INPUTAVAILABLE));
  EXPECT_EQ(250, fakeclock::NowMs());
  fakeclock::ScheduleAt(300, [] { PostMessageW(nullptr, WM_USER, 0, 0); });
  EXPECT_EQ(WAIT_OBJECT_0,
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE));
  EXPECT_EQ(300, fakeclock::NowMs());
  HANDLE e = CreateEventW(nullptr, 0, 0, nullptr);
  fakeclock::ScheduleAt(320, [e] { SetEvent(e); });
  EXPECT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjectsEx(1, &e, 1000, QS_TIMER, 0));
  EXPECT_EQ(320, fakeclock::NowMs());
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(e, 5)) << "auto-reset";
  int64_t t0, t1, f;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  Sleep(40);
  QueryPerformanceCounter(&t1);
  EXPECT_EQ(f * 40 / 1000, t1 - t0);
  EXPECT_TRUE(CloseHandle(e));
  EXPECT_FALSE(CloseHandle(e));
}

TEST(WindowSystemSettings, CaretBlinkTimeAndWarningSounds) {
  ResetWindowSystem();
  EXPECT_EQ(530u, GetCaretBlinkTime()) << "the system's default";
  SystemSettings s = GetSystemSettings();
  s.caretBlinkTime = 0;
  SetSystemSettings(s);
  EXPECT_EQ(0u, GetCaretBlinkTime());
  // Warning sounds are recorded in order and taken once; a reset forgets them.
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(MB_OK);
  EXPECT_EQ((std::vector<UINT>{MB_ICONEXCLAMATION, MB_OK}), TakeMessageBeeps());
  EXPECT_TRUE(TakeMessageBeeps().empty());
  MessageBeep(MB_ICONHAND);
  ResetWindowSystem();
  EXPECT_TRUE(TakeMessageBeeps().empty());
  EXPECT_EQ(530u, GetCaretBlinkTime());
}

TEST_F(WindowSystem, SettingsMonitorsAndDpi) {
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(3u, lines);
  SystemSettings s = GetSystemSettings();
  s.wheelScrollChars = 0;
  s.doubleClickTime = 320;
  s.wheelQueryFails = false;
  SetSystemSettings(s);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &lines, 0));
  EXPECT_EQ(0u, lines);
  EXPECT_EQ(320u, GetDoubleClickTime());

  HWND top = Popup(2000, 10, 100, 100);
  HWND child = Child(top, 0, 0, 5, 5);
  EXPECT_EQ(96u, GetDpiForWindow(child));
  SetDpiForWindow(top, 144);
  EXPECT_EQ(144u, GetDpiForWindow(child));

  MONITORINFO mi;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST), &mi));
  EXPECT_EQ(1040, mi.rcWork.bottom);
  EXPECT_EQ(nullptr, MonitorFromWindow(top, MONITOR_DEFAULTTONULL));
  SetMonitors({{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}},
               {RECT{1920, 0, 3200, 1024}, RECT{1920, 30, 3200, 1024}}});
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(top, MONITOR_DEFAULTTONULL), &mi));
  EXPECT_EQ(30, mi.rcWork.top);
  EXPECT_EQ(0u, mi.dwFlags);
}

TEST(TimerQueue, DeletingWaitsForARunningCallback) {
  struct State {
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    std::atomic<int> calls{0};
  } state;
  HANDLE timer = nullptr;
  ASSERT_TRUE(CreateTimerQueueTimer(
      &timer, nullptr,
      [](void* p, bool) {
        auto* s = static_cast<State*>(p);
        if (s->calls++ > 0) return;
        s->entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s->finished = true;
      },
      &state, 1, 1, WT_EXECUTEDEFAULT));
  while (!state.entered) std::this_thread::yield();
  ASSERT_TRUE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
  EXPECT_TRUE(state.finished);
  int calls = state.calls;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(calls, state.calls.load()) << "no callback after deletion";
  EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, timer, nullptr));
}

TEST(TimerQueue, ACallbackMayDeleteItsOwnTimer) {
  struct State {
    HANDLE timer = nullptr;
    std::atomic<int> calls{0};
  };
  // Static: nothing tells this thread when the timer's own thread has gone.
  static State stateStorage;
  State* state = &stateStorage;
  ASSERT_TRUE(CreateTimerQueueTimer(
      &state->timer, nullptr,
      [](void* p, bool) {
        auto* s = static_cast<State*>(p);
        if (s->calls++ == 0) DeleteTimerQueueTimer(nullptr, s->timer, nullptr);
      },
      state, 0, 1, 0));
  while (state->calls == 0) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(1, state->calls.load());
}

}  // namespace
