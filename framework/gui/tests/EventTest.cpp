#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "gui/event/EventTimer.h"
#include "gui/event/EventUtils.h"
#include "gui/event/MouseDraggingHandler.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

using namespace win;

TEST(ModifierKeys, WordTests) {
  using ModifierKeys::Modifiers;
  EXPECT_FALSE(Modifiers(0x300).IsCommandOnly());
  EXPECT_TRUE(Modifiers(0x100).IsCommandOnly());
  EXPECT_TRUE(Modifiers(0).IsNone());
  EXPECT_FALSE(Modifiers(0x400).IsNone());
  EXPECT_TRUE(Modifiers(0x1000).IsControlOnly());
  EXPECT_TRUE(Modifiers(0x200).IsShiftOnly());
  Modifiers m;
  m.SetShift(true);
  m.SetOption(true);
  m.SetControl(true);
  m.SetCommand(true);
  EXPECT_EQ(0x1B00u, m.Word());
  m.SetCommand(false);
  EXPECT_FALSE(m.Command());
  EXPECT_TRUE(m.Option());
  EXPECT_TRUE(Modifiers(0x400).CapsLock());
  EXPECT_TRUE(ModifierKeys::HasCommand(0x1100));
  m.Clear();
  EXPECT_TRUE(m.IsNone());
}

TEST(EventUtils, TimeConversionsAndDoubleClick) {
  for (int64_t t : {int64_t(0), int64_t(1), int64_t(123456789), int64_t(1) << 50}) {
    int64_t back = NanosecondsToTicks(TicksToNanoseconds(t));
    EXPECT_LE(std::llabs(back - t), std::max<int64_t>(1, t >> 40)) << t;
  }
  EXPECT_DOUBLE_EQ(100.0, TicksToNanoseconds(1)) << "10 MHz counter";
  SystemSettings s = GetSystemSettings();
  s.doubleClickTime = 420;
  SetSystemSettings(s);
  EXPECT_DOUBLE_EQ(420e6, GetDoubleClickInterval());
  SetSystemSettings(SystemSettings{});
  EventUtils::BeginMouseTracking();
  EXPECT_TRUE(EventUtils::IsMouseTracking());
  EventUtils::EndMouseTracking();
  EXPECT_FALSE(EventUtils::IsMouseTracking());
}

namespace {

// A handler that records what the loop tells it.
struct Recorder : EventUtils::MouseDraggingHandler {
  std::vector<double> ticks;
  std::vector<QD::Point> moves;
  std::vector<std::pair<int, int>> relative;
  std::vector<uint32_t> modifierChanges;
  int mouseUps = 0;
  int finished = 0;
  std::function<bool()> onMove;

  using MouseDraggingHandler::fCursorPoint;
  bool MoveRelative(int32_t dx, int32_t dy, ModifierKeys::Modifiers) override {
    relative.push_back({dx, dy});
    return true;
  }
  bool Move(QD::Point p, ModifierKeys::Modifiers) override {
    moves.push_back(p);
    return onMove ? onMove() : true;
  }
  void ModifiersChanged(ModifierKeys::Modifiers m) override { modifierChanges.push_back(m.Word()); }
  void Tick() override { ticks.push_back(fakeclock::NowMs()); }
  void MouseUp() override { ++mouseUps; }
  void Finished() override { ++finished; }
};

Recorder* gHandler = nullptr;
bool gHideCursor = false;
bool gThrew = false;

LRESULT DragProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN && gHandler) {
    HWND previous = SwapCaptureWindow(w);
    EventUtils::BeginMouseTracking();
    if (gHideCursor) {
      RECT r;
      GetWindowRect(w, &r);
      gHandler->HideCursorAt(
          QD::Point(int16_t(r.top + GET_Y_LPARAM(lp)), int16_t(r.left + GET_X_LPARAM(lp))));
    }
    try {
      gHandler->Track();
    } catch (const std::runtime_error&) {
      gThrew = true;
    }
    EventUtils::EndMouseTracking();
    RestoreCaptureWindow(previous);
    PostMessageW(nullptr, WM_USER + 99, 0, 0);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

class Tracking : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    fakeclock::Install();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DragProc;
    wc.lpszClassName = u"Drag";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, u"Drag", nullptr, WS_POPUP | WS_VISIBLE, 100, 100, 200, 200,
                             nullptr, nullptr, nullptr, nullptr);
    gHandler = &handler;
    gHideCursor = false;
    gThrew = false;
  }
  void TearDown() override {
    gHandler = nullptr;
    fakeclock::Uninstall();
    ResetWindowSystem();
  }
  // Presses the left button at (150, 150) at time 0 and runs the message loop until the
  // drag is over; answers the quit code when a quit ended the outer loop, else -1.
  int Drag() {
    InjectMouseMove(150, 150);
    InjectMouseButton(0, true);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      if (msg.message == WM_USER + 99) return -1;
      DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
  }
  HWND window = nullptr;
  Recorder handler;
};

TEST_F(Tracking, NoIntervalMeansNoTicks) {
  fakeclock::ScheduleAt(5000, [] { InjectMouseButton(0, false); });
  EXPECT_EQ(-1, Drag());
  EXPECT_TRUE(handler.ticks.empty());
  EXPECT_EQ(1, handler.mouseUps);
  EXPECT_EQ(1, handler.finished);
  EXPECT_EQ(nullptr, GetCapture()) << "released at the end";
}

TEST_F(Tracking, IntervalTicksWhileRestingAndRestartsWithAMove) {
  handler.SetTimerInterval(50);
  fakeclock::ScheduleAt(120, [] { InjectMouseMove(160, 155); });
  fakeclock::ScheduleAt(260, [] { InjectMouseButton(0, false); });
  EXPECT_EQ(-1, Drag());
  EXPECT_EQ((std::vector<double>{50, 100, 170, 220}), handler.ticks);
  ASSERT_EQ(1u, handler.moves.size());
  EXPECT_EQ(160, handler.moves[0].h) << "screen coordinates";
  EXPECT_EQ(155, handler.moves[0].v);
  EXPECT_EQ(1, handler.mouseUps);
}

TEST_F(Tracking, HiddenCursorMovesArriveRelativeAndTheCursorReturns) {
  gHideCursor = true;
  fakeclock::ScheduleAt(10, [] { InjectMouseMove(153, 148); });
  fakeclock::ScheduleAt(20, [] { InjectMouseMove(149, 150); });
  fakeclock::ScheduleAt(30, [] { InjectMouseButton(0, false); });
  EXPECT_EQ(-1, Drag());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{3, -2}, {-1, 0}}), handler.relative);
  EXPECT_TRUE(handler.moves.empty());
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(150, p.x);
  EXPECT_EQ(150, p.y);
  EXPECT_EQ(-1, GetCursorDisplayCount());
}

TEST(TrackingCursor, DestroyingAHandlerShowsTheCursorAgain) {
  ResetWindowSystem();
  {
    Recorder r;
    r.HideCursorAt(QD::Point(40, 30));
    r.HideCursorAt(QD::Point(41, 31));  // hides once, remembers the latest point
    EXPECT_EQ(-1, GetCursorDisplayCount());
    SetCursorPos(500, 500);
  }
  EXPECT_EQ(0, GetCursorDisplayCount());
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(31, p.x);
  EXPECT_EQ(41, p.y);
}

TEST_F(Tracking, KeyChangesAreReportedOnlyWhenAskedFor) {
  for (bool report : {true, false}) {
    Recorder r;
    gHandler = &r;
    r.SetReportKeyChanges(report);
    SetFocus(window);
    double t = fakeclock::NowMs();
    fakeclock::ScheduleAt(t + 10, [] { InjectKey(VK_SHIFT, true); });
    fakeclock::ScheduleAt(t + 20, [] { InjectMouseButton(0, false); });
    Drag();
    InjectKey(VK_SHIFT, false);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (report) {
      ASSERT_EQ(1u, r.modifierChanges.size());
      EXPECT_EQ(0x200u, r.modifierChanges[0]);
    } else {
      EXPECT_TRUE(r.modifierChanges.empty());
    }
  }
  gHandler = &handler;
}

TEST_F(Tracking, AQuitRequestEndsTheDragAndReachesTheOuterLoop) {
  fakeclock::ScheduleAt(10, [] { PostQuitMessage(7); });
  Drag();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(WM_QUIT, msg.message) << "the quit was put back";
  EXPECT_EQ(7u, msg.wParam);
  EXPECT_EQ(1, handler.finished);
  EXPECT_EQ(0, handler.mouseUps);
  EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(Tracking, RightButtonReleaseOrAStopAnswerEndsWithoutMouseUp) {
  fakeclock::ScheduleAt(10, [] { InjectMouseMove(170, 170); });
  handler.onMove = [] { return false; };
  EXPECT_EQ(-1, Drag());
  EXPECT_EQ(1u, handler.moves.size());
  EXPECT_EQ(0, handler.mouseUps);
  EXPECT_EQ(1, handler.finished);
  InjectMouseButton(0, false);
}

TEST_F(Tracking, ACallbackExceptionStillReleasesTheCapture) {
  handler.onMove = []() -> bool { throw std::runtime_error("boom"); };
  fakeclock::ScheduleAt(10, [] { InjectMouseMove(170, 170); });
  EXPECT_EQ(-1, Drag());
  EXPECT_TRUE(gThrew);
  EXPECT_EQ(0, handler.finished);
  EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(Tracking, TimersAndPaintKeepRunningDuringADrag) {
  InvalidateRect(window, nullptr, 0);
  int fired = 0;
  struct Count : EventTimer::Action {
    int* n;
    explicit Count(int* c) : n(c) {}
    void Execute() override { ++*n; }
  };
  std::unique_ptr<EventTimer::Action> action = std::make_unique<Count>(&fired);
  EventTimer::Timer timer(action, 0.025);
  fakeclock::ScheduleAt(100, [] { InjectMouseButton(0, false); });
  Drag();
  EXPECT_EQ(3, fired) << "25, 50 and 75 ms; the release comes at 100";
  EXPECT_FALSE(GetUpdateRect(window, nullptr, 0)) << "painted during the drag";
}

class EventTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    fakeclock::Install();
  }
  void TearDown() override {
    fakeclock::Uninstall();
    ResetWindowSystem();
  }
  static void RunUntil(double ms) {
    fakeclock::ScheduleAt(ms, [] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  }
  struct Log : EventTimer::Action {
    std::vector<double>* at;
    bool throws;
    Log(std::vector<double>* a, bool t) : at(a), throws(t) {}
    void Execute() override {
      at->push_back(fakeclock::NowMs());
      if (throws) throw std::runtime_error("action");
    }
  };
};

TEST_F(EventTimers, PeriodsBecomeWholeMilliseconds) {
  struct Case {
    double period;
    std::vector<double> expected;
  } cases[] = {
      {1.0 / 30, {33, 66, 99}},
      {0.0, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},  // the system's minimum
      {-1.0, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {std::nan(""), {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
  };
  for (const Case& c : cases) {
    fakeclock::Install();
    std::vector<double> at;
    std::unique_ptr<EventTimer::Action> action = std::make_unique<Log>(&at, false);
    EventTimer::Timer timer(action, c.period);
    EXPECT_EQ(nullptr, action) << "the timer owns it";
    RunUntil(105);
    EXPECT_EQ(c.expected, at) << c.period;
  }
}

TEST_F(EventTimers, AQueuedMessageOfADestroyedTimerRunsNothing) {
  std::vector<double> at;
  std::unique_ptr<EventTimer::Action> action = std::make_unique<Log>(&at, false);
  auto timer = std::make_unique<EventTimer::Timer>(action, 0.02);
  fakeclock::Advance(25);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(WM_TIMER, msg.message);
  timer.reset();
  DispatchMessageW(&msg);
  EXPECT_TRUE(at.empty());
}

// Starting a running timer again replaces its period; no second timer is left behind.
TEST_F(EventTimers, StartingARunningTimerReplacesIt) {
  std::vector<double> at;
  std::unique_ptr<EventTimer::Action> action = std::make_unique<Log>(&at, false);
  EventTimer::Timer timer(action, 0.02);
  fakeclock::Advance(5);
  timer.Start(0.03);
  RunUntil(100);
  EXPECT_EQ((std::vector<double>{35, 65, 95}), at);
}

TEST_F(EventTimers, AnActionExceptionStaysInTheTimerProcedure) {
  std::vector<double> at;
  std::unique_ptr<EventTimer::Action> action = std::make_unique<Log>(&at, true);
  EventTimer::Timer timer(action, 0.05);
  EXPECT_NO_THROW(RunUntil(120));
  EXPECT_EQ((std::vector<double>{50, 100}), at);
}

}  // namespace
