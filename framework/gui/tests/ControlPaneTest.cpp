#include <gtest/gtest.h>

#include <locale.h>
#include <sys/wait.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PaneWindowTest.h"
#include "TempDir.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/CStyleFormater.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/KnobPane.h"
#include "gui/controls/RadioGroup.h"
#include "gui/event/EventUtils.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/menupanes/MenuPane.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

using namespace win;
using Modifiers = ModifierKeys::Modifiers;

namespace {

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

class DiscreteScale : public LinearControlScale {
 public:
  using LinearControlScale::LinearControlScale;
  bool IsDiscrete() const override { return true; }
};

class Controls : public PaneWindowTest {
 protected:
  template <class P>
  P* Add(std::unique_ptr<P> pane, const QD::Rect& frame) {
    return root->Adopt(std::move(pane), frame);
  }
};

TEST_F(Controls, KnobDragTurnsByPixelsFineWithCtrlAndStopsAtTheEnd) {
  auto* knob =
      Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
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
  auto* knob =
      Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(4), 4, 0.5f),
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
    KnobPane knob(std::make_shared<IconKnobDrawer>(BlueStrip(4), 4, 0.5f),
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
    KnobPane knob(std::make_shared<IconKnobDrawer>(BlueStrip(4), 4, 0.5f),
                  std::make_shared<DiscreteScale>(0, 3));
    knob.SetValue(0);
    knob.ApplySteps(r.steps, false, Modifiers());
    EXPECT_EQ(r.value, knob.GetValue()) << r.steps;
  }
}

TEST_F(Controls, DoubleClickWithoutMovingResetsOnlyWhenEnabled) {
  auto* knob =
      Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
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

// A disabled value control is inert to the wheel as to clicks, whether it or a container above
// it is switched off: the wheel is not taken, the control keeps showing its value and tells no
// one. Switched on, it takes the wheel; switched off within its own gesture, it takes no more
// steps, and that gesture still ends, once.
TEST_F(Controls, DisabledControlsLetTheWheelPass) {
  struct Row {
    const char* what;
    bool knob, offAbove;
    double start, stepped;  // the value before and after one notch up
  };
  const Row rows[] = {{"knob", true, false, 0.5, 0.51},
                      {"knob in a switched-off box", true, true, 0.5, 0.51},
                      {"menu", false, false, 1, 2},
                      {"menu in a switched-off box", false, true, 1, 2}};
  auto menu = std::make_shared<Menu>();
  menu->AppendItems({u"a", u"b", u"c", u"d"});
  const QD::Point at(120, 150);  // inside the control, in the root's coordinates
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto* box = Add(std::make_unique<PluginCompoundPane>(), QD::Rect(100, 100, 160, 200));
    std::unique_ptr<PluginSubpane> made;
    if (row.knob) {
      made = std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
                                        std::make_shared<LinearControlScale>(0, 1));
    } else {
      auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 12.0, CG::Color{0, 0, 0, 1});
      std::unique_ptr<MenuDrawer> drawer = std::make_unique<TextMenuDrawer>(
          style, 2, QD::Rect(0, 0, 20, 80), std::make_shared<StandardMenuItemLabeller>(1), false);
      made = std::make_unique<MenuPane>(menu, drawer);
    }
    made->SetFrame(QD::Rect(10, 10, 30, 90));
    auto* value = dynamic_cast<ScalarProvider*>(made.get());
    PluginSubpane* control = box->AddChild(made);
    value->SetValue(row.start);
    PluginSubpane* off = row.offAbove ? static_cast<PluginSubpane*>(box) : control;
    off->SetEnabled(false);
    Recorder r;
    r.Listen(value);

    EXPECT_FALSE(root->Wheel(at, 1, true, Modifiers()));
    EXPECT_EQ(row.start, value->GetValue());
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(nullptr, PluginSubpane::WheelGesturePane());

    off->SetEnabled(true);
    EXPECT_TRUE(root->Wheel(at, 1, true, Modifiers()));
    EXPECT_DOUBLE_EQ(row.stepped, value->GetValue());
    off->SetEnabled(false);
    EXPECT_FALSE(root->Wheel(at, 1, true, Modifiers()));
    EXPECT_DOUBLE_EQ(row.stepped, value->GetValue());
    fakeclock::Advance(1001);
    root->Idle();
    root->Idle();
    EXPECT_EQ((std::vector<std::string>{"begin", "value", "end"}), r.log);
    root->RemoveChild(box);
  }
}

TEST_F(Controls, KnobSetValueEchoesOnlyChangesOrModifiers) {
  auto* knob =
      Add(std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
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
  auto* toggle = Add(std::make_unique<ButtonPane>(
                         2, std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false)),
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
  auto* push = Add(std::make_unique<ButtonPane>(
                       1, std::make_unique<IconButtonDrawer>(BlueStrip(2), 0, 1, false)),
                   QD::Rect(10, 10, 30, 30));
  Recorder r;
  r.Listen(push);
  Drag(20, 20, {});
  Drag(20, 20, {});
  EXPECT_EQ((std::vector<double>{0, 0}), r.values);

  auto* toggle = Add(std::make_unique<ButtonPane>(
                         2, std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false)),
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
  IconPane icon(BlueStrip(5), 9);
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
    std::unique_ptr<ButtonDrawer> d = std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false);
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
    std::unique_ptr<ButtonDrawer> d = std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false);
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

// A value that arrives while a button is held (automation, another view of the parameter)
// moves the selection alone: one button lit, and only the new value reported.
TEST_F(Controls, RadioGroupValueSetDuringAPressLightsOnlyTheNewButton) {
  struct Row {
    bool toggle;
    int pressX;
    std::vector<double> values;
  } rows[] = {
      {false, 20, {2}},     // the lit button held
      {false, 50, {1, 2}},  // another button clicked, then the value arrives
      {true, 20, {0, 2}},
  };
  for (const Row& row : rows) {
    RadioGroup group(root.get(), row.toggle);
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<ButtonDrawer> d =
          std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false);
      group.AddButton(d, QD::Rect(10, 10 + 30 * i, 30, 30 + 30 * i), nullptr);
    }
    Recorder r;
    r.Listen(&group);
    fakeclock::ScheduleAt(fakeclock::NowMs() + 5, [&] { group.SetValue(2); });
    Drag(row.pressX, 20, {{row.pressX, 21}});
    std::string lit;
    for (size_t i = 0; i < group.GetButtonCount(); ++i)
      lit += std::to_string(group.GetButton(i)->GetState());
    EXPECT_EQ("001", lit) << row.toggle << " " << row.pressX;
    EXPECT_EQ(2, group.GetValue());
    EXPECT_EQ(row.values, r.values) << row.toggle << " " << row.pressX;
    r.StopListening(&group);
    for (size_t i = 0; i < group.GetButtonCount(); ++i) root->RemoveChild(group.GetButton(i));
  }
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

// Readouts print the same under a host that set a decimal-comma locale. The locale is built
// from the system's sources; without them there is nothing to show.
TEST(CStyleFormater, IgnoresTheLocaleOfTheHost) {
  vexatest::TempDir dir("cstyle_locale");
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
  const int made = std::system(make.c_str());
  if (made != 0 && !(WIFEXITED(made) && WEXITSTATUS(made) == 1))  // 1: warnings only
    GTEST_SKIP() << "localedef cannot build de_DE";
  const char* oldPath = std::getenv("LOCPATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("LOCPATH", dir.Path().c_str(), 1);
  locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  if (oldPath)
    setenv("LOCPATH", saved.c_str(), 1);
  else
    unsetenv("LOCPATH");
  if (!comma) GTEST_SKIP() << "the de_DE locale does not load";
  const locale_t previous = uselocale(comma);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  const WideString pct = CStyleFormater("%.1f %%").Format(42.25);
  const WideString db = CStyleFormater("%+.2f dB").Format(-3.5);
  uselocale(previous);
  freelocale(comma);
  ASSERT_STREQ("0,5", probe) << "the comma locale is not in effect";
  EXPECT_EQ(u"42.2 %", pct);
  EXPECT_EQ(u"-3.50 dB", db);
}

}  // namespace
