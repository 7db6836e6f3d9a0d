#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/ButtonPane.h"
#include "gui/controls/CStyleFormater.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/KnobPane.h"
#include "gui/controls/RadioGroup.h"
#include "gui/event/EventUtils.h"
#include "gui/graphics/BitmapContext.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

using namespace win;
using Modifiers = ModifierKeys::Modifiers;

namespace {

// The root of a test tree at the screen's origin, scale 1.
class Root : public PluginCompoundPane {
 public:
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void InvalRect(const QD::Rect&) override {}
  void RedrawRect(const QD::Rect&) override {}
};

// Records what a value control tells its dependents.
struct Recorder : ScalarDependent {
  std::vector<std::string> log;
  std::vector<double> values;
  std::vector<uint32_t> modifiers;
  void BeginChange(ScalarProvider*, Modifiers m) override {
    log.push_back("begin");
    modifiers.push_back(m.Word());
  }
  void ValueChanged(ScalarProvider* c, Modifiers m) override {
    log.push_back("value");
    values.push_back(c->GetValue());
    modifiers.push_back(m.Word());
  }
  void EndChange(ScalarProvider*, Modifiers) override { log.push_back("end"); }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(log.begin(), log.end(), what));
  }
};

Root* gRoot = nullptr;
constexpr UINT kDone = WM_USER + 7;

LRESULT TreeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN && gRoot) {
    HWND previous = SwapCaptureWindow(w);
    Modifiers mods;
    mods.SetCommand((wp & MK_CONTROL) != 0);
    mods.SetShift((wp & MK_SHIFT) != 0);
    gRoot->MouseDown(
        QD::Point(static_cast<int16_t>(GET_Y_LPARAM(lp)), static_cast<int16_t>(GET_X_LPARAM(lp))),
        mods);
    RestoreCaptureWindow(previous);
    PostMessageW(nullptr, kDone, 0, 0);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

std::shared_ptr<CGIconSet> Strip(int count) {
  auto bitmap = CG::BitmapContext::Create(10, static_cast<uint32_t>(10 * count));
  bitmap->SetRGBFillColor(0, 0, 1, 1);
  bitmap->FillRect(CG::Rect(0, 0, 10, static_cast<float>(10 * count)));
  return std::make_shared<CGIconSet>(bitmap->CreateImage(), 1, count);
}

class DiscreteScale : public LinearControlScale {
 public:
  using LinearControlScale::LinearControlScale;
  bool IsDiscrete() const override { return true; }
};

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    fakeclock::Install();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = TreeProc;
    wc.lpszClassName = u"Controls";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, u"Controls", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 400, 400,
                             nullptr, nullptr, nullptr, nullptr);
    root = std::make_unique<Root>();
    root->SetFrame(QD::Rect(0, 0, 400, 400));
    gRoot = root.get();
  }
  void TearDown() override {
    gRoot = nullptr;
    root.reset();
    fakeclock::Uninstall();
    ResetWindowSystem();
  }
  template <class P>
  P* Add(std::unique_ptr<P> pane, const QD::Rect& frame) {
    P* raw = pane.get();
    raw->SetFrame(frame);
    std::unique_ptr<PluginSubpane> p(pane.release());
    root->AddChild(p);
    return raw;
  }
  // Presses at (x, y) at the current time, plays the scheduled input, and runs the loop
  // until the press has been handled.
  void Press(int x, int y) {
    InjectMouseMove(x, y);
    InjectMouseButton(0, true);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      if (msg.message == kDone) return;
      DispatchMessageW(&msg);
    }
  }
  // A press whose moves come `step` ms apart, released after the last.
  void Drag(int x, int y, const std::vector<std::pair<int, int>>& to) {
    int64_t t = fakeclock::NowMs();
    for (auto [mx, my] : to) fakeclock::ScheduleAt(t += 10, [mx, my] { InjectMouseMove(mx, my); });
    fakeclock::ScheduleAt(t + 10, [] { InjectMouseButton(0, false); });
    Press(x, y);
  }
  HWND window = nullptr;
  std::unique_ptr<Root> root;
};

TEST_F(Controls, KnobDragTurnsByPixelsFineWithCtrlAndStopsAtTheEnd) {
  auto* knob = Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(Strip(11), 11, 0.5f),
                                              std::make_shared<LinearControlScale>(0, 1)),
                   QD::Rect(100, 100, 140, 140));
  Recorder r;
  r.Listen(knob);
  Drag(120, 120, {{120, 110}, {120, 105}});  // 25 pixels up, in two moves
  EXPECT_NEAR(0.25, knob->GetValue(), 1e-12);
  EXPECT_EQ(1, r.Count("begin"));
  EXPECT_EQ(2, r.Count("value"));
  EXPECT_EQ(1, r.Count("end"));
  EXPECT_EQ("end", r.log.back());
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(120, p.y) << "the cursor comes back to the press point";
  EXPECT_EQ(0, GetCursorDisplayCount());

  InjectKey(VK_CONTROL, true);
  Drag(120, 120, {{120, 95}});
  InjectKey(VK_CONTROL, false);
  EXPECT_NEAR(0.275, knob->GetValue(), 1e-12);

  Drag(120, 120, {{300, 120}, {399, 0}});  // far beyond the end
  EXPECT_EQ(1.0, knob->GetValue());
  Drag(130, 130, {{140, 140}});  // right 10 and down 10: no change
  EXPECT_EQ(1.0, knob->GetValue());
}

TEST_F(Controls, DiscreteKnobStepsEveryFewPixelsAndDropsTheRemainderOnReversal) {
  auto* knob = Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(Strip(4), 4, 0.5f),
                                              std::make_shared<DiscreteScale>(0, 3)),
                   QD::Rect(100, 100, 140, 140));
  EXPECT_EQ(33, knob->GetPixelsPerStep());
  EXPECT_FALSE(knob->DragStep(0, -20));
  EXPECT_TRUE(knob->DragStep(0, -20));
  EXPECT_EQ(1, knob->GetValue());
  EXPECT_EQ(7, knob->GetDragRemainder());
  EXPECT_FALSE(knob->DragStep(0, 5));  // reversing: the 7 are gone
  EXPECT_EQ(-5, knob->GetDragRemainder());
  // The wheel moves one value per event whatever its size.
  Recorder r;
  r.Listen(knob);
  knob->WheelGestureBegin(Modifiers());
  knob->WheelStep(QD::Point(), 5, true, Modifiers());
  knob->WheelStep(QD::Point(), -3, true, Modifiers());
  knob->WheelStep(QD::Point(), -3, true, Modifiers());
  knob->WheelGestureEnd();
  EXPECT_EQ((std::vector<double>{2, 1, 0}), r.values);
  EXPECT_EQ("end", r.log.back());
}

// A discrete knob moves one value per 100 / range pixels (at least one); an empty range keeps
// 100 pixels, a tiny one the largest count.
TEST_F(Controls, DiscretePixelsPerStepFollowTheRange) {
  struct Row {
    double minimum, maximum;
    int pixels;
  };
  const Row rows[] = {{0, 3, 33},  {0, 0.5, 200}, {0, 0.3, 333}, {0, 100, 1},        {0, 250, 1},
                      {-1, 1, 50}, {0, 7, 14},    {2, 2, 100},   {0, 1e-12, INT_MAX}};
  for (const Row& r : rows) {
    KnobPane knob(std::make_shared<IconKnobDrawer>(Strip(4), 4, 0.5f),
                  std::make_shared<DiscreteScale>(r.minimum, r.maximum));
    EXPECT_EQ(r.pixels, knob.GetPixelsPerStep()) << r.minimum << ".." << r.maximum;
  }
}

// Steps reach the scale as a 16-bit count: only their low 16 bits count.
TEST_F(Controls, KnobStepsAreCutToSixteenBits) {
  struct Row {
    int steps;
    double value;  // from 0 on a 0..3 discrete scale
  };
  for (const Row& r : {Row{1, 1}, Row{65537, 1}, Row{65536, 0}, Row{65538, 2}, Row{-65535, 1}}) {
    KnobPane knob(std::make_shared<IconKnobDrawer>(Strip(4), 4, 0.5f),
                  std::make_shared<DiscreteScale>(0, 3));
    knob.SetValue(0);
    knob.ApplySteps(r.steps, false, Modifiers());
    EXPECT_EQ(r.value, knob.GetValue()) << r.steps;
  }
}

TEST_F(Controls, DoubleClickWithoutMovingResetsOnlyWhenEnabled) {
  auto* knob = Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(Strip(11), 11, 0.5f),
                                              std::make_shared<LinearControlScale>(-10, 10)),
                   QD::Rect(100, 100, 140, 140));
  knob->SetDefault(2);
  knob->SetValue(7);
  Recorder r;
  r.Listen(knob);
  Drag(120, 120, {});
  Drag(120, 120, {});
  EXPECT_EQ(7, knob->GetValue()) << "reset on double click is off";
  EXPECT_EQ(0, r.Count("value"));

  knob->EnableDefault(true);
  Drag(120, 120, {});
  r.log.clear();
  Drag(120, 120, {});
  EXPECT_EQ(2, knob->GetValue());
  EXPECT_EQ((std::vector<std::string>{"begin", "end", "begin", "value", "end"}), r.log);

  // Too slow for a double click.
  knob->SetValue(7);
  fakeclock::Advance(600);
  Drag(120, 120, {});
  fakeclock::Advance(600);
  Drag(120, 120, {});
  EXPECT_EQ(7, knob->GetValue());
}

TEST_F(Controls, KnobSetValueEchoesOnlyChangesOrModifiers) {
  auto* knob = Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(Strip(11), 11, 0.5f),
                                              std::make_shared<LinearControlScale>(0, 1)),
                   QD::Rect(100, 100, 140, 140));
  Recorder r;
  r.Listen(knob);
  knob->SetValue(0.5);
  knob->SetValue(0.5);
  Modifiers shift;
  shift.SetShift(true);
  knob->SetValue(0.5, shift);
  knob->SetValue(std::nan(""));
  EXPECT_EQ((std::vector<double>{0.5, 0.5, 1.0}), r.values);
  knob->SetRange(0, 0.25);
  EXPECT_EQ(0.25, knob->GetValue());
  EXPECT_EQ(0.25, r.values.back());
}

TEST_F(Controls, ToggleFollowsTheMouseOnAndOffTheButton) {
  auto* toggle = Add(
      std::make_unique<ButtonPane>(2, std::make_unique<IconButtonDrawer>(Strip(4), 0, 2, false)),
      QD::Rect(10, 10, 30, 30));
  Recorder r;
  r.Listen(toggle);
  Drag(20, 20, {{50, 50}, {21, 21}});  // off, back, release over it
  EXPECT_EQ(1, toggle->GetState());
  EXPECT_EQ((std::vector<double>{1, 0, 1}), r.values);
  EXPECT_EQ(1, r.Count("begin"));
  EXPECT_EQ(1, r.Count("end"));
  EXPECT_FALSE(toggle->IsPressed());

  r.values.clear();
  Drag(20, 20, {{50, 50}});  // released off the button: the value before the press
  EXPECT_EQ(1, toggle->GetState());
  EXPECT_EQ((std::vector<double>{0, 1}), r.values);
}

TEST_F(Controls, PushButtonsDisabledButtonsAndValuesFromOutside) {
  auto* push = Add(
      std::make_unique<ButtonPane>(1, std::make_unique<IconButtonDrawer>(Strip(2), 0, 1, false)),
      QD::Rect(10, 10, 30, 30));
  Recorder r;
  r.Listen(push);
  Drag(20, 20, {});
  Drag(20, 20, {});
  EXPECT_EQ((std::vector<double>{0, 0}), r.values);

  auto* toggle = Add(
      std::make_unique<ButtonPane>(2, std::make_unique<IconButtonDrawer>(Strip(4), 0, 2, false)),
      QD::Rect(50, 50, 70, 70));
  Recorder t;
  t.Listen(toggle);
  toggle->SetEnabled(false);
  EXPECT_TRUE(toggle->MouseDown(QD::Point(60, 60), Modifiers()));
  EXPECT_TRUE(t.log.empty());
  toggle->SetValue(1.9);
  toggle->SetValue(1.0);
  EXPECT_EQ((std::vector<double>{1}), t.values);
}

TEST_F(Controls, IconPaneKeepsItsIndexWithinTheFrames) {
  IconPane icon(Strip(5), 9);
  EXPECT_EQ(4, icon.GetFrameIndex());
  icon.SetFrameIndex(-3);
  EXPECT_EQ(0, icon.GetFrameIndex());
  icon.SetFrameIndex(5);
  EXPECT_EQ(4, icon.GetFrameIndex()) << "count - 1, not the count";
  EXPECT_FALSE(icon.AcceptsMouse(false));
  struct Hover : OnEnterAction {
    void Perform() override {}
  };
  icon.AddAction(std::make_shared<Hover>());
  EXPECT_TRUE(icon.AcceptsMouse(false));
  EXPECT_FALSE(icon.AcceptsMouse(true));
}

TEST_F(Controls, RadioGroupsSelectOneOrNone) {
  RadioGroup radio(root.get(), false);
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<ButtonDrawer> d = std::make_unique<IconButtonDrawer>(Strip(4), 0, 2, false);
    EXPECT_EQ(i, radio.AddButton(d, QD::Rect(10, 10 + 30 * i, 30, 30 + 30 * i), nullptr));
  }
  EXPECT_EQ(0, radio.GetValue());
  Recorder r;
  r.Listen(&radio);
  Drag(20, 20, {});  // the selected one: nothing changes
  EXPECT_EQ((std::vector<std::string>{"begin", "end"}), r.log);
  r.log.clear();
  Drag(80, 20, {});
  EXPECT_EQ(2, radio.GetValue());
  EXPECT_EQ((std::vector<std::string>{"begin", "value", "end"}), r.log);
  EXPECT_EQ(0, radio.GetButton(0)->GetState());
  r.log.clear();
  Drag(50, 20, {{300, 300}});  // dragged off: back to the saved selection
  EXPECT_EQ(2, radio.GetValue());
  EXPECT_EQ(1, radio.GetButton(2)->GetState());
  EXPECT_EQ(0, radio.GetButton(1)->GetState());

  r.log.clear();
  radio.SetValue(-1);
  EXPECT_EQ(0, radio.GetValue());
  radio.SetValue(99);
  EXPECT_EQ(2, radio.GetValue());
  EXPECT_TRUE(r.log.empty()) << "values set from outside a gesture are not echoed";

  RadioGroup toggles(root.get(), true);
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<ButtonDrawer> d = std::make_unique<IconButtonDrawer>(Strip(4), 0, 2, false);
    toggles.AddButton(d, QD::Rect(200, 10 + 30 * i, 220, 30 + 30 * i), nullptr);
  }
  EXPECT_EQ(-1, toggles.GetValue());
  Drag(20, 210, {});
  EXPECT_EQ(0, toggles.GetValue());
  Drag(20, 210, {});
  EXPECT_EQ(-1, toggles.GetValue());
  toggles.SetValue(1);
  toggles.SetValue(-5);
  EXPECT_EQ(-1, toggles.GetValue());
}

TEST(CStyleFormater, FormatsAndKeepsWholeCharacters) {
  EXPECT_EQ(u"-3.5 dB", CStyleFormater("%.1f dB").Format(-3.5));
  EXPECT_EQ(u"12\u00b0", CStyleFormater("%.0f\xc2\xb0").Format(12));
  // 98 bytes of padding, then a two-byte character that does not fit.
  std::string wide(98, 'x');
  WideString out = CStyleFormater(wide + "%.0f\xc2\xb0").Format(1);
  EXPECT_EQ(99u, out.size());
  EXPECT_EQ(u'1', out.back());
}

}  // namespace
