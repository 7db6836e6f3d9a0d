// The straight slider, the glide buttons, the icon menu and the edit field, driven by injected
// input in a headless window and bound to kernel-held parameters by their controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "EditorParams.h"
#include "PaneWindowTest.h"
#include "PanelShot.h"
#include "TestKernel.h"
#include "editvalue/EditPaneDrawer.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobDrawer.h"
#include "gui/keys/KeyEvent.h"
#include "gui/text/TextStyle.h"
#include "host/HostModel.h"
#include "qz7/editor/ArcSliderControllers.h"
#include "qz7/editor/LevelMeter.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/editor/ValueText.h"
#include "qz7/parameters/Translators.h"
#include "win/Input.h"
#include "win/Keyboard.h"

using namespace qz7;
using namespace win;
using Kernel = qz7::test::TestKernel;
using Modifiers = ModifierKeys::Modifiers;

namespace {

using qz7::test::FloatParam;
using qz7::test::IntParam;

// Every value the parameters it listens to take, in order.
struct Log final : ParameterListener {
  void ParameterChanged(ParameterBase* p, int32_t) override {
    values.push_back(p->GetValueAsDouble());
  }
  void EditEnded(ParameterBase*) override { ++ends; }
  std::vector<double> values;
  int ends = 0;
};

class ValueControls : public PaneWindowTest {
 protected:
  // A horizontal slider over 1..16 in whole steps, 5-wide invisible thumb: the thumb's
  // centre runs from x = 102 (value 1) to x = 197 (value 16) in a frame from 100 to 200.
  SliderPane* Slider(bool trackClickSets, bool horizontal = true) {
    auto scale = std::make_shared<LinearControlScale>(1, 16);
    auto pane = std::make_unique<SliderPane>(
        std::make_unique<InvisibleSliderThumb>(
            QD::Rect(0, 0, horizontal ? 7 : 5, horizontal ? 5 : 7)),
        std::make_unique<ThermometerTrack>(BlueStrip(2), 0, 1, 7), scale, true, trackClickSets);
    pane->SetSteps(1.0, 1.0);
    const QD::Rect frame = horizontal ? QD::Rect(100, 100, 107, 200) : QD::Rect(100, 100, 200, 107);
    return root->Adopt(std::move(pane), frame);
  }
  Kernel kernel;
};

}  // namespace

TEST_F(ValueControls, SliderClickAndDragSnapToWholeSteps) {
  FloatParam p(kernel, 17, 1, 16, 8, 4);
  SliderPane* slider = Slider(true);
  ControllerOwner owner;
  auto* c = owner.Adopt(std::make_unique<SliderController>(p.asDouble, slider));
  EXPECT_DOUBLE_EQ(4.0, slider->GetValue());
  EXPECT_TRUE(slider->HasDefault());
  EXPECT_DOUBLE_EQ(8.0, slider->GetDefault());
  Log log;
  p.live.AddListener(&log);

  // value = 1 + 15 (x - 102) / 95, rounded to a whole step; outside the travel the ends.
  struct Case {
    int x;
    double value;
  };
  for (const Case& k : {Case{102, 1}, Case{197, 16}, Case{150, 9}, Case{105, 1}, Case{106, 2},
                        Case{60, 1}, Case{260, 16}}) {
    Drag(k.x < 100 ? 100 : k.x > 199 ? 199 : k.x, 103, {{k.x, 103}});
    EXPECT_DOUBLE_EQ(k.value, slider->GetValue()) << k.x;
    EXPECT_FLOAT_EQ(static_cast<float>(k.value), p.live.GetValue()) << k.x;
  }
  EXPECT_FALSE(c->IsEditing());
  EXPECT_EQ(7, log.ends) << "one gesture a press";

  // A drag from the thumb keeps the grab: 19 pixels right is 3 steps.
  p.live.SetValue(4, 0, nullptr);
  const QD::Rect t = slider->GetThumbRect();
  log.values.clear();
  Drag(t.left + 1, 103, {{t.left + 10, 103}, {t.left + 20, 103}});
  EXPECT_DOUBLE_EQ(7.0, p.live.GetValue());
  EXPECT_EQ((std::vector<double>{5.0, 7.0}), log.values) << "each step once, no echo";

  // Command drags by the fine step per pixel, wherever the thumb is.
  log.values.clear();
  const QD::Rect t2 = slider->GetThumbRect();
  InjectKey(VK_CONTROL, true);
  Drag(t2.left + 2, 103, {{t2.left + 4, 103}, {t2.left + 5, 103}});
  InjectKey(VK_CONTROL, false);
  EXPECT_EQ((std::vector<double>{9.0, 10.0}), log.values);

  // The host moves the slider, except during a gesture.
  p.live.SetValue(12, 0, nullptr);
  EXPECT_DOUBLE_EQ(12.0, slider->GetValue());
  c->BeginEdit();
  p.live.SetValue(2, 0, nullptr);
  EXPECT_DOUBLE_EQ(12.0, slider->GetValue());
  c->EndEdit();
}

TEST_F(ValueControls, SliderStepsTowardAPressWhenTheTrackDoesNotSet) {
  struct Case {
    bool horizontal;
    int x, y;
    double value;  // from 8
  };
  for (const Case& k : {Case{true, 190, 103, 9}, Case{true, 110, 103, 7}, Case{false, 103, 110, 9},
                        Case{false, 103, 195, 7}}) {
    TearDown();
    SetUp();
    FloatParam p(kernel, 17, 1, 16, 99, 8);
    SliderPane* slider = Slider(false, k.horizontal);
    ControllerOwner owner;
    owner.Adopt(std::make_unique<SliderController>(p.asDouble, slider));
    EXPECT_FALSE(slider->HasDefault()) << "a default outside the range is none";
    Drag(k.x, k.y, {});
    EXPECT_FLOAT_EQ(static_cast<float>(k.value), p.live.GetValue()) << k.horizontal << k.x;
  }
}

TEST_F(ValueControls, GlideButtonsSetARunInOneGesture) {
  IntParam p(kernel, 16, 0, 65535, 0, 0b1001);
  ControllerOwner owner;
  auto* c = owner.Adopt(std::make_unique<BinaryGlideBtnsController>(&p.live, root.get()));
  std::vector<GlideButtonPane*> buttons;
  for (int i = 0; i < 5; ++i)
    buttons.push_back(c->CreateButton(std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false),
                                      QD::Rect(50, 10 + 10 * i, 60, 18 + 10 * i), nullptr));
  for (int i = 1; i < 5; ++i) EXPECT_EQ(buttons[i - 1], buttons[i]->GetPrevious());
  c->UpdateFromParameter();
  Log log;
  p.live.AddListener(&log);

  // Press button 1 (off: it turns on), glide over 2 and 3 (3 is on already), stop over 4's gap.
  Drag(25, 55, {{35, 55}, {45, 55}, {49, 55}});
  EXPECT_EQ(0b1111, p.live.GetValue());
  EXPECT_EQ((std::vector<double>{0b1011, 0b1111}), log.values);
  EXPECT_EQ(1, log.ends) << "one gesture";
  // Pressing a lit button clears the run it glides over; the other chain ends are untouched.
  Drag(45, 55, {{35, 55}, {25, 55}});
  EXPECT_EQ(0b0001, p.live.GetValue());
  // A button that leaves the chain joins its neighbours.
  buttons[2]->LinkAfter(nullptr);
  EXPECT_EQ(buttons[1], buttons[3]->GetPrevious());
  EXPECT_EQ(buttons[3], buttons[1]->GetNext());
}

TEST_F(ValueControls, IconMenuChoosesTheCellUnderThePress) {
  IntParam p(kernel, 30, 0, 13, 0, 3);
  auto* menu =
      root->Adopt(std::make_unique<IconMenuPane>(BlueStrip(14), BlueStrip(14), nullptr, 7, 2, 12),
                  QD::Rect(100, 100, 120, 170));
  EXPECT_EQ(6, menu->GetColumnCount()) << "12 items in 7 x 2";
  ControllerOwner owner;
  auto* c = owner.Adopt(std::make_unique<IconMenuController>(&p.live, menu));
  EXPECT_EQ(3, menu->GetValue());
  Log log;
  p.live.AddListener(&log);

  struct Case {
    int x, y;
    int value;  // -1: the press chooses nothing
  };
  for (const Case& k :
       {Case{125, 115, 8}, Case{101, 101, 0}, Case{159, 119, 11}, Case{165, 105, -1}}) {
    log.values.clear();
    Press(k.x, k.y);
    if (k.value < 0) {
      EXPECT_TRUE(log.values.empty()) << k.x;
      continue;
    }
    EXPECT_EQ(k.value, p.live.GetValue()) << k.x;
    EXPECT_EQ(k.value, menu->GetValue());
  }
  EXPECT_FALSE(c->IsEditing());
  p.live.SetValue(5, 0, nullptr);
  EXPECT_EQ(5, menu->GetValue());
  menu->SetItemCount(14);
  EXPECT_EQ(7, menu->GetColumnCount());
}

// One typed value reaches the host as one gesture; the same value typed again reaches it not.
TEST_F(ValueControls, TypedValueIsOneHostGesture) {
  kernel.AddRamp(40, 0.25f);
  struct Descriptor final : ValueDescriptor {
    WideString ValueToText(float) const override { return u""; }
    void GetTextAndUnit(float, WideString& text, WideString& unit) const override {
      text = unit = u"";
    }
  };
  TypedAutomationParameterDef<float> def(40, u"Level", 0.0f, 1.0f, 0.5f,
                                         std::make_unique<Descriptor>(), 12, 1);
  TypedParameter<float> live(def, kernel);
  auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 11.0, CG::Color{0, 0, 0, 1});
  auto* field = root->Adopt(std::make_unique<EditValuePane>(
                                std::make_shared<FramelessEditPaneDrawer>(CG::Color{1, 1, 1, 1}),
                                style, 0, std::make_shared<DecimalValueFormater>(2, 0.05, 0)),
                            QD::Rect(100, 100, 120, 200));
  ControllerOwner owner;
  auto* c = owner.Adopt(std::make_unique<EditValuePaneController>(&live, field));
  EXPECT_EQ(u"0.25", field->GetText());
  auto enter = [&](const WideString& text) {
    vexahost::HostModel::Get().ClearRampEdits();
    field->RequestFocus();
    field->SetText(text);
    const Modifiers none;
    const TranslatedKey t = TranslateVirtualKey(VK_RETURN, none);
    KeyEvent event(t.characters, GetKeyCode(VK_RETURN), none, t.deadKey, VK_RETURN);
    event.action = GetKeyActionInterpreter()->GetAction(event);
    root->KeyDown(event);
    return vexahost::HostModel::Get().RampEdits();
  };
  using Edits = std::vector<std::string>;
  EXPECT_EQ((Edits{"begin 40", "value 40 0.75", "value 40 0.75", "end 40"}), enter(u"0.75"));
  EXPECT_FLOAT_EQ(0.75f, live.GetValue());
  EXPECT_FALSE(c->IsEditing());
  const Edits again = enter(u"0.75");
  EXPECT_TRUE(again.empty()) << "the value it has already: " << ::testing::PrintToString(again);

  // The host's value shows in the field and goes nowhere else.
  vexahost::HostModel::Get().ClearRampEdits();
  ZunEffectRampSet_SetOverride(kernel.GetRampSet(), 40, false);
  kernel.AddRamp(40, 0.4f);
  live.Refresh();
  EXPECT_EQ(u"0.40", field->GetText());
  EXPECT_TRUE(vexahost::HostModel::Get().RampEdits().empty());

  // An entry that finds the parameter elsewhere is an edit of its own, ended deferred.
  kernel.AddRamp(40, 0.9f);
  c->ValueEntered(field, Modifiers());
  EXPECT_EQ((Edits{"begin 40", "value 40 0.4"}), vexahost::HostModel::Get().RampEdits());
  live.EndDeferredEditIfDue(INT64_MAX);
  EXPECT_EQ("end 40", vexahost::HostModel::Get().RampEdits().back());
}

TEST_F(ValueControls, ModSliderAltDragEditsOnlyTheAmount) {
  // Vertical, 0..1 over a 100-pixel travel: the thumb centre runs from y = 202 up to y = 102.
  auto make = [this] {
    return root->Adopt(std::make_unique<ModSliderPane>(
                           std::make_unique<InvisibleSliderThumb>(QD::Rect(0, 0, 4, 7)), nullptr,
                           std::make_shared<LinearControlScale>(0, 1), false, true),
                       QD::Rect(100, 100, 204, 107));
  };
  ModSliderPane* slider = make();
  FloatParam base(kernel, 1, 0, 1, 0.5f, 0.2f);
  FloatParam amount(kernel, 2, -1, 1, 5, 0.1f);  // a default outside its range: none
  ControllerOwner owner;
  owner.Adopt(std::make_unique<ModSliderController>(base.asDouble, slider, 0));
  owner.Adopt(std::make_unique<ModSliderController>(amount.asDouble, slider, 1));
  EXPECT_NEAR(0.2, slider->GetBaseValue(), 1e-6);
  EXPECT_NEAR(0.1, slider->GetModulationAmount(), 1e-6);
  EXPECT_DOUBLE_EQ(1.0, slider->GetRangeWidth()) << "the amount leaves the range alone";
  Log baseLog, amountLog;
  base.live.AddListener(&baseLog);
  amount.live.AddListener(&amountLog);

  // An Alt press at 0.6 (y = 142) makes base + amount 0.6: the amount 0.4.
  InjectKey(VK_MENU, true);
  Drag(103, 142, {});
  InjectKey(VK_MENU, false);
  EXPECT_TRUE(baseLog.values.empty());
  EXPECT_NEAR(0.4, amount.live.GetValue(), 1e-6);
  EXPECT_EQ(1, amountLog.ends);
  // A plain press moves only the base.
  Drag(103, 182, {});
  EXPECT_NEAR(0.2, base.live.GetValue(), 1e-6);
  EXPECT_EQ(1, amountLog.values.size());
  EXPECT_EQ(1, amountLog.ends) << "the amount's controller stays out of the base's gesture";

  // Unipolar the bar spans base .. base + amount; bipolar both sides, clamped to the range.
  struct Case {
    bool bipolar;
    float amount;
    double lo, hi;
  };
  for (const Case& k : {Case{false, 0.4f, 0.2, 0.6}, Case{true, 0.4f, 0.0, 0.6},
                        Case{false, -0.1f, 0.1, 0.2}, Case{true, -0.1f, 0.1, 0.3}}) {
    slider->SetModulationBipolar(k.bipolar);
    amount.live.SetValue(k.amount, 0, nullptr);
    const auto [lo, hi] = slider->ModulationSpan();
    EXPECT_NEAR(k.lo, lo, 1e-6) << k.bipolar << k.amount;
    EXPECT_NEAR(k.hi, hi, 1e-6) << k.bipolar << k.amount;
  }
  // Hidden modulation: an Alt press edits the base.
  slider->SetModulationVisible(false);
  InjectKey(VK_MENU, true);
  Drag(103, 142, {});
  InjectKey(VK_MENU, false);
  EXPECT_NEAR(0.6, base.live.GetValue(), 1e-6);
}

namespace {

using qz7::test::Panel;

using qz7::test::Box;
using qz7::test::Strip;

uint32_t Pixel(const Shot& shot, int x, int y) { return shot.At(x, y) & 0xFFFFFF; }

}  // namespace

TEST_F(ValueControls, WidgetsDrawAsAPanel) {
  Panel panel;
  panel.SetFrame(QD::Rect(0, 0, 120, 240));
  auto add = [&panel](auto pane, const QD::Rect& frame) {
    auto* raw = pane.get();
    raw->SetFrame(frame);
    std::unique_ptr<PluginSubpane> owned(std::move(pane));
    panel.AddChild(owned);
    return raw;
  };
  // Sixteen pattern steps: dark keys, amber when on.
  auto steps = Strip(10, 14, 4, [](int n, CG::Context& c) {
    Box(c, 0, 0, 10, 14, 0.05f, 0.05f, 0.06f);
    if (n % 2 == 0)
      Box(c, 1, 1, 8, 12, 0.25f, 0.27f, 0.3f);
    else
      Box(c, 1, 1, 8, 12, 0.98f, 0.66f, 0.2f);
  });
  std::vector<GlideButtonPane*> row;
  for (int i = 0; i < 16; ++i) {
    row.push_back(add(
        std::make_unique<GlideButtonPane>(std::make_unique<IconButtonDrawer>(steps, 0, 2, false)),
        QD::Rect(10, 20 + 12 * i, 24, 30 + 12 * i)));
    if (i > 0) row.back()->LinkAfter(row[i - 1]);
    row.back()->SetState((0b1011001110001101 >> i) & 1);
  }
  // The pattern length: a groove of sixteen cells, lit up to the length.
  auto groove = Strip(192, 6, 2, [](int n, CG::Context& c) {
    for (int i = 0; i < 16; ++i)
      if (n == 0)
        Box(c, 12.0f * i + 1, 0, 10, 6, 0.18f, 0.19f, 0.22f);
      else
        Box(c, 12.0f * i + 1, 0, 10, 6, 0.35f, 0.8f, 0.95f);
  });
  auto* length = add(
      std::make_unique<SliderPane>(std::make_unique<InvisibleSliderThumb>(QD::Rect(0, 0, 6, 12)),
                                   std::make_unique<ThermometerTrack>(groove, 0, 1, 6),
                                   std::make_shared<LinearControlScale>(1, 16), true, true),
      QD::Rect(30, 20, 36, 212));
  length->SetSteps(1, 1);
  length->SetValue(11);
  // A vertical modulated fader with a cap.
  auto rail = Strip(4, 60, 2, [](int n, CG::Context& c) {
    Box(c, 0, 0, 4, 60, n == 0 ? 0.2f : 0.95f, n == 0 ? 0.21f : 0.62f, n == 0 ? 0.24f : 0.18f);
  });
  auto cap = Strip(14, 8, 1, [](int, CG::Context& c) {
    Box(c, 0, 0, 14, 8, 0.1f, 0.1f, 0.12f);
    Box(c, 1, 1, 12, 6, 0.85f, 0.86f, 0.88f);
    Box(c, 1, 3.5f, 12, 1, 0.1f, 0.1f, 0.12f);
  });
  auto* fader =
      add(std::make_unique<ModSliderPane>(std::make_unique<StandardModSliderThumb>(cap),
                                          std::make_unique<ThermometerTrack>(rail, 0, 1, 4),
                                          std::make_shared<LinearControlScale>(0, 1), false, true),
          QD::Rect(45, 20, 113, 38));
  fader->SetValue(0.5);
  fader->SetModulationAmount(0.3, Modifiers());
  // A 4 x 2 mode menu of seven items: grey cells, the chosen one amber, a bar glyph each.
  auto cells = [](float r, float g, float b) {
    return Strip(20, 16, 7, [r, g, b](int, CG::Context& c) {
      Box(c, 0, 0, 20, 16, 0.05f, 0.05f, 0.06f);
      Box(c, 1, 1, 18, 14, r, g, b);
    });
  };
  auto glyphs = Strip(20, 16, 7, [](int n, CG::Context& c) {
    for (int i = 0; i <= n; ++i) Box(c, 3.0f + 2.0f * i, 4, 1, 8, 0.95f, 0.95f, 0.97f);
  });
  auto* menu = add(std::make_unique<IconMenuPane>(cells(0.25f, 0.27f, 0.3f),
                                                  cells(0.98f, 0.66f, 0.2f), glyphs, 4, 2, 7),
                   QD::Rect(50, 60, 82, 140));
  menu->SetValue(2);
  // A modulated knob: a dark cap with a white pointer in 31 frames, and its ring.
  auto caps = Strip(40, 40, 31, [](int n, CG::Context& c) {
    c.BeginPath();
    c.AddCircle(20, 20, 15, 0);
    c.SetRGBFillColor(0.16f, 0.17f, 0.19f, 1.0f);
    c.SetRGBStrokeColor(0.03f, 0.03f, 0.04f, 1.0f);
    c.SetLineWidth(2);
    c.FillAndStrokePath();
    const double a = (135.0 + 9.0 * n) * std::numbers::pi / 180.0;
    c.BeginPath();
    c.MoveToPoint(static_cast<float>(20 + 5 * std::cos(a)),
                  static_cast<float>(20 - 5 * std::sin(a)));
    c.AddLineToPoint(static_cast<float>(20 + 13 * std::cos(a)),
                     static_cast<float>(20 - 13 * std::sin(a)));
    c.SetRGBStrokeColor(0.95f, 0.95f, 0.97f, 1.0f);
    c.SetLineWidth(2.5f);
    c.StrokePath();
  });
  auto* knob = add(std::make_unique<ModKnobPane>(std::make_shared<IconKnobDrawer>(caps, 31, 0.5f),
                                                 std::make_shared<LinearControlScale>(0, 1)),
                   QD::Rect(50, 170, 90, 210));
  knob->SetValue(0.5);
  knob->SetModulationBipolar(true);
  knob->SetModulationAmount(0.25, Modifiers());
  // A modulator level: (81 + 1) / 2 one-pixel segments every two pixels, green when lit.
  auto* meter = add(
      std::make_unique<LevelMeterPane>(
          std::make_unique<RectangularLevelMeter>(41, 2, 1, 1),
          std::make_unique<SegmentLevelMeterDisplay>(std::make_unique<IconLevelMeterDrawer>(
              Strip(1, 6, 1, [](int, CG::Context& c) { Box(c, 0, 0, 1, 6, 0.3f, 0.95f, 0.4f); }),
              Strip(1, 6, 1,
                    [](int, CG::Context& c) { Box(c, 0, 0, 1, 6, 0.2f, 0.22f, 0.24f); })))),
      QD::Rect(96, 60, 102, 141));
  meter->SetLevel(0, 0.5);

  const Shot shot = qz7::test::DrawPanel(panel, "qz7_value_controls.png");

  // Pixels: colours as painted (red << 16 | green << 8 | blue, rounded by the bitmap).
  auto near = [&shot](int x, int y, float r, float g, float b) {
    const uint32_t p = Pixel(shot, x, y);
    return std::abs(static_cast<int>((p >> 16) & 0xFF) - static_cast<int>(r * 255)) <= 3 &&
           std::abs(static_cast<int>((p >> 8) & 0xFF) - static_cast<int>(g * 255)) <= 3 &&
           std::abs(static_cast<int>(p & 0xFF) - static_cast<int>(b * 255)) <= 3;
  };
  for (int i = 0; i < 16; ++i) {
    const bool on = (0b1011001110001101 >> i) & 1;
    EXPECT_TRUE(near(25 + 12 * i, 17, on ? 0.98f : 0.25f, on ? 0.66f : 0.27f, on ? 0.2f : 0.3f))
        << i;
  }
  // Length 11 lights cells 0..10 of the groove and leaves 11..15 dark.
  for (int i = 0; i < 16; ++i) {
    const bool lit = i < 11;
    EXPECT_TRUE(near(26 + 12 * i, 33, lit ? 0.35f : 0.18f, lit ? 0.8f : 0.19f, lit ? 0.95f : 0.22f))
        << i;
  }
  // The fader's rail is lit below its cap and dark above; the modulation bar runs from the
  // base (0.5) to 0.8 along the fader's right edge.
  const QD::Rect capRect = fader->GetThumbRect();
  EXPECT_TRUE(near(29, capRect.bottom + 5, 0.95f, 0.62f, 0.18f));
  EXPECT_TRUE(near(29, capRect.top - 5, 0.2f, 0.21f, 0.24f));
  EXPECT_TRUE(near(30, capRect.top + 2, 0.85f, 0.86f, 0.88f)) << "the cap";
  const int y8 = 113 - 4 - static_cast<int>(std::lround(0.8 * 60)), y5 = 113 - 4 - 30;
  EXPECT_TRUE(near(36, (y8 + y5) / 2, 0.35f, 0.8f, 0.95f));
  EXPECT_FALSE(near(36, y8 - 4, 0.35f, 0.8f, 0.95f));
  // Item 2 chosen (amber), items 1 and 6 not; the glyph bars are white.
  EXPECT_TRUE(near(101, 52, 0.98f, 0.66f, 0.2f));
  EXPECT_TRUE(near(81, 52, 0.25f, 0.27f, 0.3f));
  EXPECT_TRUE(near(101, 68, 0.25f, 0.27f, 0.3f));
  EXPECT_TRUE(near(63, 58, 0.95f, 0.95f, 0.97f));
  EXPECT_TRUE(near(150, 60, 0.09f, 0.1f, 0.12f)) << "no eighth item";
  // Level 0.5 of 41 segments lights 21 (x = 60 .. 100 in steps of 2); the gaps stay dark.
  for (int i = 0; i < 41; ++i)
    EXPECT_TRUE(i < 21 ? near(60 + 2 * i, 99, 0.3f, 0.95f, 0.4f)
                       : near(60 + 2 * i, 99, 0.2f, 0.22f, 0.24f))
        << i;
  EXPECT_TRUE(near(101, 99, 0.09f, 0.1f, 0.12f));
  // The knob's ring spans 0.25 .. 0.75 of its travel: at the top, not at its lower left.
  EXPECT_TRUE(near(190, 51, 0.35f, 0.8f, 0.95f));
  EXPECT_FALSE(near(176, 84, 0.35f, 0.8f, 0.95f));
  EXPECT_TRUE(near(190, 60, 0.95f, 0.95f, 0.97f)) << "the pointer straight up at 0.5";
}

TEST_F(ValueControls, ModKnobAltTurnEditsTheAmountAndShowsTheBaseAfter) {
  auto* knob = root->Adopt(
      std::make_unique<ModKnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
                                    std::make_shared<LinearControlScale>(0, 1)),
      QD::Rect(100, 100, 140, 140));
  FloatParam base(kernel, 1, 0, 1, 0.5f, 0.3f);
  FloatParam amount(kernel, 2, -1, 1, 0.25f, 0.1f);
  ControllerOwner owner;
  owner.Adopt(std::make_unique<ModKnobController>(base.asDouble, knob, 0));
  owner.Adopt(std::make_unique<ModKnobController>(amount.asDouble, knob, 1));
  EXPECT_DOUBLE_EQ(0.25, knob->GetDefaultModulationAmount());
  Log baseLog, amountLog;
  base.live.AddListener(&baseLog);
  amount.live.AddListener(&amountLog);

  // Up is more: a hundredth of the travel per pixel.
  InjectKey(VK_MENU, true);
  Drag(120, 120, {{120, 110}});
  InjectKey(VK_MENU, false);
  EXPECT_NEAR(0.2, amount.live.GetValue(), 1e-6);
  EXPECT_TRUE(baseLog.values.empty());
  EXPECT_EQ(1, amountLog.ends);
  EXPECT_NEAR(0.3, knob->GetValue(), 1e-6) << "the knob shows the base again";
  const auto [from, to] = knob->ModulationSpan();
  EXPECT_NEAR(0.3, from, 1e-6);
  EXPECT_NEAR(0.5, to, 1e-6);

  Drag(120, 120, {{120, 115}});
  EXPECT_NEAR(0.35, base.live.GetValue(), 1e-6);
  EXPECT_NEAR(0.2, amount.live.GetValue(), 1e-6);
  EXPECT_EQ(1, amountLog.ends);
  // From elsewhere both follow their parameters.
  amount.live.SetValue(-0.5f, 0, nullptr);
  base.live.SetValue(0.9f, 0, nullptr);
  EXPECT_NEAR(-0.5, knob->GetModulationAmount(), 1e-6);
  EXPECT_NEAR(0.9, knob->GetBaseValue(), 1e-6);
}

TEST(LevelMeter, SegmentsLieOnTheirPitchAndLightToTheNearestCount) {
  // The modulation pane's meter: (width + 1) / 2 segments, pitch 2, one pixel long.
  const RectangularLevelMeter meter(11, 2, 1, 2);
  const QD::Rect frame(10, 100, 16, 121);
  EXPECT_EQ(QD::Rect(10, 100, 13, 101), meter.SegmentRect(frame, 0, 0));
  EXPECT_EQ(QD::Rect(13, 120, 16, 121), meter.SegmentRect(frame, 1, 10)) << "the last fits exactly";
  // Upright, the first segment is at the bottom.
  EXPECT_EQ(QD::Rect(118, 0, 119, 3), meter.SegmentRect(QD::Rect(100, 0, 119, 6), 0, 0));
  struct Case {
    double level;
    int lit;
  };
  for (const Case& k : {Case{0.0, 0}, Case{0.04, 0}, Case{0.05, 1}, Case{0.5, 6}, Case{1.0, 11},
                        Case{1.7, 11}, Case{-0.2, 0}, Case{std::nan(""), 0}})
    EXPECT_EQ(k.lit, SegmentLevelMeterDisplay::LitSegments(k.level, 11)) << k.level;
  EXPECT_THROW(RectangularLevelMeter(4, 0, 1, 1), std::invalid_argument);
}
