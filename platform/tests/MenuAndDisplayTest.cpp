#include <gtest/gtest.h>

#include <vector>

#include "win/Display.h"
#include "win/Menus.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

using namespace win;

namespace {

std::vector<std::pair<HMENU, int>> gInits;
HMENU gFillOnInit = nullptr;  // a submenu the owner fills when it opens

LRESULT OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_INITMENUPOPUP) {
    auto menu = reinterpret_cast<HMENU>(wp);
    gInits.emplace_back(menu, LOWORD(static_cast<uintptr_t>(lp)));
    if (menu == gFillOnInit && GetMenuItemCount(menu) == 0) {
      AppendMenuW(menu, MF_STRING, 21, u"late one");
      AppendMenuW(menu, MF_STRING | MF_GRAYED, 22, u"late two");
      AppendMenuW(menu, MF_STRING, 23, u"late three");
    }
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

int gToken;

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    ClearPopupMenuScripts();
    gInits.clear();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = &gToken;
    wc.lpszClassName = u"Menu.Owner";
    ASSERT_NE(0, RegisterClassExW(&wc));
    owner = CreateWindowExW(0, u"Menu.Owner", u"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200,
                            nullptr, nullptr, &gToken, nullptr);
    // top: [0] "a" (10), [1] "sub" -> lazily filled, [2] separator, [3] "b" (11)
    top = CreatePopupMenu();
    sub = CreatePopupMenu();
    gFillOnInit = sub;
    AppendMenuW(top, MF_STRING, 10, u"a");
    AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub");
    AppendMenuW(top, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(top, MF_STRING | MF_CHECKED, 11, u"b");
  }
  void TearDown() override {
    DestroyMenu(top);
    EXPECT_EQ(0, LiveMenuCount());
    ResetWindowSystem();
  }
  HWND owner = nullptr;
  HMENU top = nullptr, sub = nullptr;
};

TEST_F(Menus, ScriptOpensSubmenusAndChoosesAnItemFilledOnOpening) {
  QueuePopupMenuScript({{1}, 2});
  EXPECT_EQ(23, TrackPopupMenuEx(top, TPM_RETURNCMD, 5, 6, owner, nullptr));
  ASSERT_EQ(2u, gInits.size());
  EXPECT_EQ(top, gInits[0].first);
  EXPECT_EQ(sub, gInits[1].first);
  EXPECT_EQ(1, gInits[1].second);
  auto traces = TakePopupMenuTraces();
  ASSERT_EQ(1u, traces.size());
  EXPECT_EQ(5, traces[0].x);
  ASSERT_EQ(2u, traces[0].menus.size());
  EXPECT_EQ(u"late three", traces[0].menus[1][2].text);
  EXPECT_EQ(MF_CHECKED, traces[0].menus[0][3].flags & MF_CHECKED);
}

TEST_F(Menus, UnchoosableStepsDismiss) {
  struct Row {
    PopupMenuScript script;
  } rows[] = {
      {{{}, -1}},  // dismissed
      {{{}, 2}},   // separator
      {{{}, 1}},   // a submenu cannot be chosen
      {{{1}, 1}},  // grayed item
      {{{0}, 0}},  // opening an item that has no submenu
      {{{}, 9}},   // past the end
  };
  for (auto& row : rows) {
    QueuePopupMenuScript(row.script);
    EXPECT_EQ(0, TrackPopupMenuEx(top, TPM_RETURNCMD, 0, 0, owner, nullptr));
  }
  // No script: dismissed.
  EXPECT_EQ(0, TrackPopupMenuEx(top, TPM_RETURNCMD, 0, 0, owner, nullptr));
  // The traces tell which trackings took a script: every row's, not the last one.
  const auto traces = TakePopupMenuTraces();
  ASSERT_EQ(std::size(rows) + 1, traces.size());
  for (size_t i = 0; i < traces.size(); ++i)
    EXPECT_EQ(i < std::size(rows), traces[i].scripted) << i;
}

TEST_F(Menus, WithoutReturnCmdTheChoiceArrivesAsACommand) {
  QueuePopupMenuScript({{}, 3});
  EXPECT_EQ(1, TrackPopupMenuEx(top, 0, 0, 0, owner, nullptr));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(11u, msg.wParam);
}

TEST_F(Menus, DeletingAPopupItemDestroysItsSubmenu) {
  ASSERT_TRUE(IsMenu(sub));
  EXPECT_TRUE(DeleteMenu(top, 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(DestroyMenu(sub));  // already gone: harmless
  EXPECT_EQ(3, GetMenuItemCount(top));
  EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(top, 7, MF_BYPOSITION));
}

TEST_F(Menus, DropAlignmentComesFromTheSettings) {
  EXPECT_EQ(0, GetSystemMetrics(SM_MENUDROPALIGNMENT));
  auto s = GetSystemSettings();
  s.menuDropAlignment = true;
  SetSystemSettings(s);
  EXPECT_NE(0, GetSystemMetrics(SM_MENUDROPALIGNMENT));
}

BOOL Collect(HMONITOR, void*, RECT* r, LPARAM data) {
  reinterpret_cast<std::vector<RECT>*>(data)->push_back(*r);
  return 1;
}

TEST(Display, EnumerationClipsMonitorsToTheRectangle) {
  ResetWindowSystem();
  SetMonitors({{RECT{0, 0, 1000, 800}, RECT{0, 0, 1000, 760}},
               {RECT{1000, 0, 1600, 600}, RECT{1000, 0, 1600, 600}}});
  std::vector<RECT> seen;
  RECT clip{900, 500, 1100, 700};
  EnumDisplayMonitors(nullptr, &clip, Collect, reinterpret_cast<LPARAM>(&seen));
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(900, seen[0].left);
  EXPECT_EQ(700, seen[0].bottom);
  EXPECT_EQ(1000, seen[1].left);
  EXPECT_EQ(600, seen[1].bottom);
  seen.clear();
  RECT off{5000, 5000, 5100, 5100};
  EnumDisplayMonitors(nullptr, &off, Collect, reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.empty());
  ResetWindowSystem();
}

}  // namespace
