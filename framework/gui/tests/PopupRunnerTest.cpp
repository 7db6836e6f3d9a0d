#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "PaneWindowTest.h"
#include "gui/bridge/ScreenGeometry.h"
#include "gui/menumodel/Menu.h"
#include "gui/menupanes/PopupRunnerWin.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

using namespace win;

namespace {

// Fills its submenus when first opened; counts fills and tracking notices.
class CountingFiller : public NoOpMenuFiller {
 public:
  void Fill(Menu& menu, const std::vector<int>& path) override {
    ++fills;
    lastPath = path;
    if (refill || menu.IsEmpty()) {
      menu.Clear();
      for (int i = 0; i < 4; ++i) menu.AppendItem(u"gen " + std::u16string(1, char16_t(u'0' + i)));
    }
  }
  bool RefillEachTime() override { return refill; }
  void TrackingBegins() override { ++begins; }
  void TrackingEnded() override { ++ends; }
  int fills = 0, begins = 0, ends = 0;
  bool refill = false;
  std::vector<int> lastPath;
};

class PopupRunner : public PaneWindowTest {
 protected:
  void SetUp() override {
    PaneWindowTest::SetUp();
    // top: "zero" -> [a, b, c, d], "one" -> lazily filled, separator, "three" (disabled)
    top = std::make_shared<Menu>();
    filler = std::make_shared<CountingFiller>();
    top->SetFiller(filler);
    auto zero = std::make_shared<Menu>();
    zero->AppendItems({u"a", u"b", u"c", u"d"});
    top->AppendItem(u"zero");
    top->GetItem(0)->SetSubmenu(zero);
    top->AppendItem(u"one");
    top->GetItem(1)->SetSubmenu(std::make_shared<Menu>());
    top->AppendSeparator();
    top->AppendItem(u"three");
    top->SetItemEnabled(3, false);
  }
  void TearDown() override {
    EXPECT_EQ(0, LiveMenuCount());
    PaneWindowTest::TearDown();
  }
  std::vector<int> Run(const PopupMenuScript& script, const std::vector<int>& checked = {}) {
    QueuePopupMenuScript(script);
    PopupRunnerWin runner(*top);
    ActiveRunner active(runner);
    return runner.Run(window, POINT{40, 50}, checked);
  }
  std::shared_ptr<Menu> top;
  std::shared_ptr<CountingFiller> filler;
};

TEST_F(PopupRunner, ChoicesComeBackAsIndexPaths) {
  EXPECT_EQ((std::vector<int>{1, 2}), Run({{1}, 2}));
  EXPECT_EQ((std::vector<int>{1}), filler->lastPath);
  EXPECT_EQ((std::vector<int>{0, 3}), Run({{0}, 3}));
  EXPECT_TRUE(Run({{}, -1}).empty());
  EXPECT_TRUE(Run({{}, 3}).empty());  // disabled
  EXPECT_TRUE(Run({{}, 2}).empty());  // separator
  EXPECT_EQ(5, filler->begins);
  EXPECT_EQ(5, filler->ends);
  auto traces = TakePopupMenuTraces();
  ASSERT_EQ(5u, traces.size());
  EXPECT_EQ(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NOANIMATION, traces[0].flags);
  EXPECT_EQ(MF_SEPARATOR, traces[0].menus[0][2].flags & MF_SEPARATOR);
  EXPECT_EQ(MF_GRAYED | MF_DISABLED, traces[0].menus[0][3].flags & (MF_GRAYED | MF_DISABLED));
}

TEST_F(PopupRunner, CheckedPathMarksOneItemOnly) {
  Run({{0}, -1}, {0, 3});
  auto traces = TakePopupMenuTraces();
  ASSERT_EQ(2u, traces[0].menus.size());
  for (size_t i = 0; i < traces[0].menus[0].size(); ++i)
    EXPECT_EQ(0u, traces[0].menus[0][i].flags & MF_CHECKED) << i;
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(i == 3 ? MF_CHECKED : 0u, traces[0].menus[1][i].flags & MF_CHECKED) << i;
}

TEST_F(PopupRunner, RefillingFillersRebuildEachOpening) {
  filler->refill = true;
  Run({{1}, -1});
  int once = filler->fills;
  Run({{1}, 1});
  EXPECT_EQ(2 * once, filler->fills);
  // The top menu is refilled too: its items are the filler's now.
  EXPECT_EQ(4, top->Count());
}

TEST_F(PopupRunner, RightAlignedMenusAndDisabledMenus) {
  auto s = GetSystemSettings();
  s.menuDropAlignment = true;
  SetSystemSettings(s);
  Run({{}, 0});
  auto traces = TakePopupMenuTraces();
  ASSERT_EQ(1u, traces.size());
  EXPECT_EQ(TPM_RIGHTALIGN, traces[0].flags & TPM_RIGHTALIGN);
  EXPECT_EQ(40, traces[0].x);
  top->SetEnabled(false);
  EXPECT_TRUE(Run({{0}, 1}).empty());
  EXPECT_TRUE(TakePopupMenuTraces().empty());  // nothing shown
  ClearPopupMenuScripts();
}

// Making the top menu is not one of the steps the runner recovers from: the caller hears of
// it, and the filler hears nothing.
TEST_F(PopupRunner, NoTopMenuIsANullError) {
  SetMenuCreationRefused(true);
  PopupRunnerWin runner(*top);
  try {
    runner.Run(window, POINT{40, 50}, {});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("NULL error", e.what());
  }
  SetMenuCreationRefused(false);
  EXPECT_EQ(0, filler->begins);
  EXPECT_TRUE(TakePopupMenuTraces().empty());
}

TEST(ScreenGeometry, ConversionsAndPlacementOnMonitors) {
  ResetWindowSystem();
  // Primary 1000 x 800 with its task bar at the bottom; a second monitor to the right.
  SetMonitors({{RECT{0, 0, 1000, 800}, RECT{0, 0, 1000, 760}},
               {RECT{1000, 0, 1600, 600}, RECT{1000, 0, 1600, 600}}});
  auto& g = ScreenGeometry::Get();
  EXPECT_EQ(800, g.PrimaryHeight());
  RECT r = g.ScreenRectToWindowsRect(ScreenRect{10, 100, 50, -30});
  EXPECT_EQ((std::vector<LONG>{10, 700, 60, 730}),
            (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
  ScreenRect back = g.WindowsRectToScreenRect(RECT{10, 700, 60, 730});
  EXPECT_EQ(70, back.y);
  EXPECT_EQ(30, back.h);

  struct Row {
    RECT in;
    LONG top;
  } rows[] = {
      {{100, 700, 300, 900}, 560},       // hangs below: its bottom meets the work area
      {{100, -50, 300, 100}, 0},         // hangs above: its top meets the monitor's work top
      {{1100, 500, 1300, 700}, 400},     // the second monitor's work area
      {{900, 700, 1100, 900}, 560},      // straddles both: the left side decides first
      {{5000, 5000, 5100, 5100}, 5000},  // off every monitor: left where it is
      {{100, 100, 300, 200}, 100},       // already inside
  };
  for (auto& row : rows) {
    RECT out = g.PlaceOnMonitors(row.in);
    EXPECT_EQ(row.top, out.top) << row.in.left << "," << row.in.top;
    EXPECT_EQ(row.in.left, out.left);
    EXPECT_EQ(row.in.bottom - row.in.top, out.bottom - out.top);
  }
  ResetWindowSystem();
}

}  // namespace
