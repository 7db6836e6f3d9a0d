// Controllers over kernel-held parameters, driven by clicks in a headless window: the edit
// protocol, no echo of the controller's own edits, and the controls following the parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EditorParams.h"
#include "PaneWindowTest.h"
#include "TestKernel.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobDrawer.h"
#include "gui/text/TextStyle.h"
#include "qz7/editor/Controllers.h"
#include "qz7/parameters/Translators.h"
#include "win/Menus.h"

using namespace qz7;
using Kernel = qz7::test::TestKernel;
using Modifiers = ModifierKeys::Modifiers;

namespace {

using qz7::test::IntParam;

// Records, in order, every change any parameter it listens to reports.
struct Log final : ParameterListener {
  void ParameterChanged(ParameterBase* p, int32_t) override {
    events.push_back(std::to_string(p->GetID()) + "=" +
                     std::to_string(static_cast<int>(p->GetValueAsDouble())));
  }
  std::vector<std::string> events;
};

std::unique_ptr<ButtonDrawer> Drawer() {
  return std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false);
}

class Controllers : public PaneWindowTest {
 protected:
  Kernel kernel;
};

}  // namespace

TEST_F(Controllers, BinaryButtonsCollectTheirBits) {
  IntParam p(kernel, 3, 0, 7, 0, 5);
  ControllerOwner owner;
  auto* c = owner.Adopt(std::make_unique<BinaryBtnsController>(&p.live, root.get()));
  for (int bit = 0; bit < 3; ++bit)
    c->CreateButton(bit, Drawer(), QD::Rect(10, 10 + 20 * bit, 20, 20 + 20 * bit), nullptr);
  c->UpdateFromParameter();
  EXPECT_EQ(1, c->GetButton(0)->GetState());
  EXPECT_EQ(0, c->GetButton(1)->GetState());
  EXPECT_EQ(1, c->GetButton(2)->GetState());

  Log log;
  p.live.AddListener(&log);
  Drag(35, 15, {});  // button 1
  EXPECT_EQ(7, p.live.GetValue());
  EXPECT_EQ(std::vector<std::string>{"3=7"}, log.events);
  EXPECT_FALSE(c->IsEditing());

  // Outside a gesture a button's message is not an edit.
  c->GetButton(0)->SetStateAndNotify(0, Modifiers());
  EXPECT_EQ(7, p.live.GetValue());
  // A change from elsewhere reaches every button.
  p.live.SetValue(2, 0, nullptr);
  EXPECT_EQ(0, c->GetButton(0)->GetState());
  EXPECT_EQ(1, c->GetButton(1)->GetState());
  EXPECT_EQ(0, c->GetButton(2)->GetState());
  EXPECT_EQ(2, c->GetPaneValue());
}

TEST_F(Controllers, ButtonFollowsItsParameterButNotItsOwnEdits) {
  IntParam p(kernel, 4, 0, 1, 0, 1);
  auto* button = root->Adopt(std::make_unique<ButtonPane>(2, Drawer()), QD::Rect(10, 10, 20, 20));
  ControllerOwner owner;
  auto* c = owner.Adopt(std::make_unique<ButtonController>(&p.live, button));
  EXPECT_EQ(1, button->GetState());
  Log log;
  p.live.AddListener(&log);
  Drag(15, 15, {});
  EXPECT_EQ(0, p.live.GetValue());
  EXPECT_EQ(0, button->GetState());
  EXPECT_EQ(std::vector<std::string>{"4=0"}, log.events);
  p.live.SetValue(1, 0, nullptr);
  EXPECT_EQ(1, button->GetState());
  // During a gesture the host cannot move the control.
  c->BeginEdit();
  p.live.SetValue(0, 0, nullptr);
  EXPECT_EQ(1, button->GetState());
  c->EndEdit();
  p.live.SetValue(1, 0, nullptr);
  p.live.SetValue(0, 0, nullptr);
  EXPECT_EQ(0, button->GetState());
}

TEST_F(Controllers, RadioGroupsSelectClampAndToggle) {
  struct Case {
    bool toggle;
    int pressIndex;  // the button clicked, with the parameter at 2
    int afterPress;  // the parameter afterwards
    int lowClamp;    // SetPaneValue(-5)
  };
  for (const Case& k :
       {Case{false, 0, 0, 0}, Case{false, 2, 2, 0}, Case{true, 2, -1, -1}, Case{true, 3, 3, -1}}) {
    TearDown();
    SetUp();
    IntParam p(kernel, 5, -1, 9, 0, 2);
    ControllerOwner local;
    auto* c = local.Adopt(std::make_unique<RadioGroupController>(&p.live, root.get(), k.toggle));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(i, c->CreateButton(Drawer(), QD::Rect(50, 10 + 20 * i, 60, 20 + 20 * i), nullptr));
    EXPECT_EQ(k.toggle ? -1 : 0, c->GetPaneValue()) << "the first radio button starts on";
    c->UpdateFromParameter();
    EXPECT_EQ(2, c->GetPaneValue());
    Drag(15 + 20 * k.pressIndex, 55, {});
    EXPECT_EQ(k.afterPress, p.live.GetValue()) << k.toggle << " " << k.pressIndex;
    EXPECT_EQ(k.afterPress, c->GetPaneValue());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(i == k.afterPress ? 1 : 0, c->GetButton(i)->GetState()) << i;

    c->SetPaneValue(99);
    EXPECT_EQ(3, c->GetPaneValue());
    c->SetPaneValue(-5);
    EXPECT_EQ(k.lowClamp, c->GetPaneValue());
    p.live.SetValue(9, 0, nullptr);  // no such button: nothing changes
    EXPECT_EQ(k.lowClamp, c->GetPaneValue());
    p.live.SetValue(1, 0, nullptr);
    EXPECT_EQ(1, c->GetPaneValue());
    EXPECT_EQ(1, c->GetButton(1)->GetState());
  }
}

TEST_F(Controllers, HierarchicalMenuSetsTheSubParameterFirst) {
  IntParam main(kernel, 10, 0, 5, 0, 0);
  IntParam sub(kernel, 11, 0, 5, 0, 0);
  auto menu = std::make_shared<Menu>();
  menu->AppendItems({u"a", u"b", u"c", u"d"});
  auto submenu = std::make_shared<Menu>();
  submenu->AppendItems({u"x", u"y", u"z"});
  menu->GetItem(3)->SetSubmenu(submenu);
  auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 12.0, CG::Color{0, 0, 0, 1});
  std::unique_ptr<MenuDrawer> drawer = std::make_unique<TextMenuDrawer>(
      style, 2, QD::Rect(0, 0, 20, 80), std::make_shared<StandardMenuItemLabeller>(1), false);
  auto* pane = root->Adopt(std::make_unique<MenuPane>(menu, drawer), QD::Rect(10, 10, 30, 90));
  ControllerOwner owner;
  auto* c = owner.Adopt(std::make_unique<HierMenuController>(&main.live, pane));
  c->SetSubmenu(3, &sub.live);
  Log log;
  main.live.AddListener(&log);
  sub.live.AddListener(&log);

  win::QueuePopupMenuScript({{3}, 1});  // item 3, then entry 1 of its submenu
  Press(40, 20);
  EXPECT_EQ((std::vector<int>{3, 1}), pane->GetSelection());
  EXPECT_FALSE(c->IsEditing());
  EXPECT_EQ((std::vector<std::string>{"11=1", "10=3"}), log.events);

  log.events.clear();
  pane->SetSelection({1});
  c->BeginChange(pane, Modifiers());
  c->SelectionChanged(pane, {1}, Modifiers());
  c->EndChange(pane, Modifiers());
  EXPECT_EQ((std::vector<std::string>{"10=1"}), log.events);

  // From elsewhere: item 3 shows its sub-parameter's value.
  sub.live.SetValue(2, 0, nullptr);
  main.live.SetValue(3, 0, nullptr);
  EXPECT_EQ((std::vector<int>{3, 2}), pane->GetSelection());
  main.live.SetValue(0, 0, nullptr);
  EXPECT_EQ((std::vector<int>{0}), pane->GetSelection());
}

TEST_F(Controllers, KnobTakesRangeDefaultAndFollows) {
  struct Case {
    float lo, hi, dflt;
    bool hasDefault;
  };
  for (const Case& k : {Case{0, 10, 10, true}, Case{0, 10, 0, true}, Case{0, 10, 11, false},
                        Case{-5, 5, -5.5f, false}}) {
    kernel.values[20] = 2.0f;
    PrivateTypedParameterDef<float> def(20, u"K", k.lo, k.hi, k.dflt,
                                        std::make_unique<qz7::test::FloatStore>(20));
    TypedParameter<float> live(def, kernel);
    ControllerOwner local;
    auto* cast = new CastParameterTranslator<double, float>(&live);
    cast->Retain();
    auto* knob = root->Adopt(
        std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
                                   std::make_shared<LinearControlScale>(0, 1)),
        QD::Rect(100, 100, 140, 140));
    local.Adopt(std::make_unique<KnobController>(cast, knob));
    cast->Release();  // the controller holds its own reference
    EXPECT_EQ(k.hi, knob->GetScale()->GetMax());
    EXPECT_EQ(k.lo, knob->GetScale()->GetMin());
    EXPECT_DOUBLE_EQ(2.0, knob->GetValue());
    EXPECT_EQ(k.hasDefault, knob->GetDefault() == k.dflt) << k.dflt;
    live.SetValue(3.5f, 0, nullptr);
    EXPECT_DOUBLE_EQ(3.5, knob->GetValue());
  }
}
