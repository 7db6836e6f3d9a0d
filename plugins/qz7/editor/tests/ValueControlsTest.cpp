// The straight slider, the glide buttons, the icon menu and the edit field, driven by injected
// input in a headless window and bound to kernel-held parameters by their controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PaneWindowTest.h"
#include "TestKernel.h"
#include "editvalue/EditPaneDrawer.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ControlScale.h"
#include "gui/keys/KeyEvent.h"
#include "gui/text/TextStyle.h"
#include "host/HostModel.h"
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

struct IntParam {
  IntParam(Kernel& kernel, int32_t id, int32_t lo, int32_t hi, int32_t value)
      : def(id, u"I", lo, hi, lo, std::make_unique<qz7::test::KernelStore<int32_t>>(id)),
        live(def, kernel) {
    kernel.values[id] = static_cast<float>(value);
  }
  PrivateTypedParameterDef<int32_t> def;
  TypedParameter<int32_t> live;
};

// A kernel-held float seen as double, as the sliders bind it.
struct FloatParam {
  FloatParam(Kernel& kernel, int32_t id, float lo, float hi, float dflt, float value)
      : def(id, u"F", lo, hi, dflt, std::make_unique<qz7::test::FloatStore>(id)),
        live(def, kernel),
        asDouble(new CastParameterTranslator<double, float>(&live)) {
    kernel.values[id] = value;
    asDouble->Retain();
  }
  ~FloatParam() { asDouble->Release(); }
  PrivateTypedParameterDef<float> def;
  TypedParameter<float> live;
  CastParameterTranslator<double, float>* asDouble;
};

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
  IntParam p(kernel, 16, 0, 65535, 0b1001);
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
  IntParam p(kernel, 30, 0, 13, 3);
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
