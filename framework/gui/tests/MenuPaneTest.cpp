#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PaneWindowTest.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/menupanes/PopupRunnerWin.h"
#include "gui/pane/PluginCompoundPane.h"
#include "win/Window.h"

using namespace win;
using Modifiers = ModifierKeys::Modifiers;

namespace {

struct Listener : MenuPaneListener, ScalarDependent {
  std::vector<std::string> log;
  std::vector<std::vector<int>> selections;
  void SelectionChanged(MenuPane*, const std::vector<int>& s, Modifiers) override {
    log.push_back("selection");
    selections.push_back(s);
  }
  void BeginChange(MenuPane*, Modifiers) override { log.push_back("menu-begin"); }
  void EndChange(MenuPane*, Modifiers) override { log.push_back("menu-end"); }
  void BeginChange(ScalarProvider*, Modifiers) override { log.push_back("begin"); }
  void ValueChanged(ScalarProvider* c, Modifiers) override {
    log.push_back("value " + std::to_string(int(c->GetValue())));
  }
  void EndChange(ScalarProvider*, Modifiers) override { log.push_back("end"); }
};

class MenuPanes : public PaneWindowTest {
 protected:
  void SetUp() override {
    PaneWindowTest::SetUp();
    flat = std::make_shared<Menu>();
    flat->AppendItems({u"Sine", u"Square", u"Saw", u"Noise"});
    nested = std::make_shared<Menu>();
    nested->AppendItem(u"first");
    nested->AppendItem(u"second");
    auto sub = std::make_shared<Menu>();
    sub->AppendItems({u"x", u"y", u"z"});
    nested->GetItem(1)->SetSubmenu(sub);
  }
  MenuPane* Add(std::shared_ptr<Menu> menu) {
    auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 12.0, CG::Color{0, 0, 0, 1});
    std::unique_ptr<MenuDrawer> drawer = std::make_unique<TextMenuDrawer>(
        style, 2, QD::Rect(0, 0, 20, 80), std::make_shared<StandardMenuItemLabeller>(1), false);
    return root->Adopt(std::make_unique<MenuPane>(menu, drawer), QD::Rect(10, 10, 30, 90));
  }
  std::shared_ptr<Menu> flat, nested;
};

TEST_F(MenuPanes, ChoosingInASubmenuAnswersItsPath) {
  MenuPane* pane = Add(nested);
  Listener l;
  l.Listen(pane);
  QueuePopupMenuScript({{1}, 2});
  EXPECT_TRUE(pane->MouseDown(QD::Point(20, 40), Modifiers()));
  EXPECT_EQ((std::vector<int>{1, 2}), pane->GetSelection());
  EXPECT_EQ(u"z", pane->GetSelectedItemName());
  EXPECT_EQ(
      (std::vector<std::string>{"menu-begin", "begin", "selection", "value 1", "end", "menu-end"}),
      l.log);
  EXPECT_EQ(12, root->lastMenuPoint.v);  // 8 above the click
  EXPECT_EQ(11, root->lastMenuPoint.h);
  EXPECT_EQ((std::vector<int>{0}), root->lastMenuChecked);
}

TEST_F(MenuPanes, RepeatsAndDismissalsSendNoValue) {
  MenuPane* pane = Add(flat);
  Listener l;
  l.Listen(pane);
  QueuePopupMenuScript({{}, 0});   // the item already selected
  QueuePopupMenuScript({{}, -1});  // dismissed
  pane->MouseDown(QD::Point(20, 40), Modifiers());
  pane->MouseDown(QD::Point(20, 40), Modifiers());
  EXPECT_EQ((std::vector<std::string>{"menu-begin", "begin", "end", "menu-end", "menu-begin",
                                      "begin", "end", "menu-end"}),
            l.log);
  auto traces = TakePopupMenuTraces();
  ASSERT_EQ(2u, traces.size());
  EXPECT_EQ(MF_CHECKED, traces[0].menus[0][0].flags & MF_CHECKED);

  l.log.clear();
  pane->SetEnabled(false);
  QueuePopupMenuScript({{}, 2});
  EXPECT_TRUE(pane->MouseDown(QD::Point(20, 40), Modifiers()));
  EXPECT_TRUE(l.log.empty());
  EXPECT_TRUE(TakePopupMenuTraces().empty());
}

TEST_F(MenuPanes, ValuesAndPathsFromOutside) {
  MenuPane* pane = Add(nested);
  struct Row {
    std::vector<int> path;
    std::vector<int> kept;
  } rows[] = {
      {{1, 2}, {1, 2}}, {{1, 3}, {}},  // past the submenu's end
      {{0, 0}, {}},                    // item 0 has no submenu
      {{1, -1}, {}},    {{2}, {}},    {{-1}, {}}, {{}, {}}, {{1}, {1}},
  };
  for (auto& row : rows) {
    pane->SetSelection(row.path);
    EXPECT_EQ(row.kept, pane->GetSelection());
  }
  pane->SelectSubIndex(1, 0);
  EXPECT_EQ((std::vector<int>{1, 0}), pane->GetSelection());
  pane->SelectIndex(0);
  EXPECT_EQ(std::vector<int>{0}, pane->GetSelection());
  pane->SelectIndex(-1);
  EXPECT_TRUE(pane->GetSelection().empty());
  // Exchanging a submenu answers the one it replaced.
  auto other = std::make_shared<Menu>();
  const std::shared_ptr<Menu> was = nested->GetItem(1)->SetSubmenu(other);
  EXPECT_EQ(3, was->Count());
  EXPECT_EQ(other, nested->GetItem(1)->GetSubmenu());
  MenuPane* values = Add(flat);
  values->SetValue(2.9);
  EXPECT_EQ(2, values->GetValue());
  values->SetValue(4);
  EXPECT_EQ(-1, values->GetValue());
  EXPECT_EQ(u"", values->GetSelectedItemName());
  EXPECT_EQ(nullptr, values->GetSelectedItem());
}

// One listener that throws: the others, and the value dependents, still hear the choice;
// the failure goes on afterwards.
TEST_F(MenuPanes, AThrowingListenerDoesNotSilenceTheOthers) {
  struct Throwing : MenuPaneListener {
    void SelectionChanged(MenuPane*, const std::vector<int>&, Modifiers) override {
      throw std::runtime_error("listener");
    }
  };
  MenuPane* pane = Add(flat);
  Throwing bad;
  Listener good;
  bad.Listen(pane);
  good.Listen(pane);
  EXPECT_THROW(pane->SetValue(2), std::runtime_error);
  EXPECT_EQ((std::vector<std::string>{"selection", "value 2"}), good.log);
  EXPECT_EQ(2, pane->GetValue());
}

TEST_F(MenuPanes, WheelStepsWithinTheTopMenu) {
  MenuPane* pane = Add(flat);
  EXPECT_FALSE(Add(nested)->WantsWheel(QD::Point(), true, Modifiers()));
  EXPECT_TRUE(pane->WantsWheel(QD::Point(), true, Modifiers()));
  EXPECT_FALSE(pane->WantsWheel(QD::Point(), false, Modifiers()));
  Listener l;
  l.Listen(pane);
  pane->WheelGestureBegin(Modifiers());
  pane->WheelStep(QD::Point(), -1, true, Modifiers());  // on item 0: stays, says nothing
  pane->WheelStep(QD::Point(), 0, true, Modifiers());
  pane->WheelStep(QD::Point(), 3, true, Modifiers());
  pane->WheelGestureEnd();
  EXPECT_EQ(
      (std::vector<std::string>{"menu-begin", "begin", "selection", "value 1", "end", "menu-end"}),
      l.log);
  pane->SetValue(-1);
  pane->WheelStep(QD::Point(), 1, true, Modifiers());
  EXPECT_EQ(0, pane->GetValue());
}

TEST_F(MenuPanes, DrawsTheCurrentLabel) {
  MenuPane* pane = Add(flat);
  pane->SetValue(1);
  auto bitmap = CG::BitmapContext::Create(80, 20);
  pane->Draw(*bitmap, pane->GetFrame());
  CG::Pixels pixels = bitmap->LockPixels();
  int inked = 0;
  for (int i = 0; i < 80 * 20; ++i) inked += (pixels.Data()[i] >> 24) > 0;
  EXPECT_GT(inked, 20);
}

}  // namespace
