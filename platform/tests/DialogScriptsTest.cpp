#include <gtest/gtest.h>

#include "win/Clock.h"
#include "win/DialogScripts.h"
#include "win/Dialogs.h"
#include "win/Menus.h"
#include "win/Timers.h"
#include "win/Window.h"

namespace {

TEST(DialogScripts, EachDialogTakesItsOwnScriptsOldestFirst) {
  win::ResetDialogScripts();
  win::QueueDialogScript(115, {{win::IDOK}});
  win::QueueDialogScript(101, {{1011, 1009}});
  win::QueueDialogScript(115, {{win::IDCANCEL}});
  win::DialogScript script;
  EXPECT_FALSE(win::TakeDialogScript(114, script));
  ASSERT_TRUE(win::TakeDialogScript(115, script));
  EXPECT_EQ(std::vector<int>{win::IDOK}, script.presses);
  ASSERT_TRUE(win::TakeDialogScript(115, script));
  EXPECT_EQ(std::vector<int>{win::IDCANCEL}, script.presses);
  EXPECT_FALSE(win::TakeDialogScript(115, script));
  win::ResetDialogScripts();
  EXPECT_FALSE(win::TakeDialogScript(101, script));
}

// A dialog that counts its commands and timer ticks and ends on OK with the count.
struct Seen {
  std::vector<int> commands;
  int ticks = 0;
};
win::LRESULT CountingProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                          win::LPARAM lParam) {
  auto* seen = reinterpret_cast<Seen*>(win::GetWindowLongPtrW(dialog, win::GWLP_USERDATA));
  if (message == win::WM_INITDIALOG) {
    win::SetWindowLongPtrW(dialog, win::GWLP_USERDATA, lParam);
    win::EnableWindow(win::GetDlgItem(dialog, 7), 0);
    win::SetTimer(dialog, 1, 30, [](win::HWND d, win::UINT, win::UINT_PTR, win::DWORD) {
      reinterpret_cast<Seen*>(win::GetWindowLongPtrW(d, win::GWLP_USERDATA))->ticks++;
    });
    return 1;
  }
  if (message == win::WM_COMMAND) {
    seen->commands.push_back(win::LOWORD(wParam));
    if (win::LOWORD(wParam) == win::IDOK) win::EndDialog(dialog, 40 + seen->ticks);
    return 1;
  }
  return 0;
}

win::DialogTemplate Template() {
  win::DialogTemplate t;
  t.resourceId = 900;
  t.cx = 100;
  t.cy = 40;
  t.items = {{win::DialogControl::Static, 5, win::SS_LEFT, 4, 4, 92, 8, "caf\u00E9"},
             {win::DialogControl::Progress, 6, 0, 4, 14, 92, 8, ""},
             {win::DialogControl::Button, 7, 0, 4, 24, 40, 12, "Disabled"},
             {win::DialogControl::Button, win::IDOK, 0, 56, 24, 40, 12, "OK"}};
  return t;
}

TEST(Dialogs, AModalDialogPlaysItsScriptOnePressPerPassAndEndsWithItsResult) {
  win::ResetWindowSystem();
  win::ResetDialogScripts();
  win::fakeclock::Install();
  const win::DialogTemplate t = Template();
  // Unknown, static and disabled controls are not pressed; the timer ticks between passes.
  win::QueueDialogScript(900, {{99, 5, 7, 0, 0, win::IDOK}});
  Seen seen;
  const intptr_t result = win::DialogBoxIndirectParamW(nullptr, t, nullptr, CountingProc,
                                                       reinterpret_cast<win::LPARAM>(&seen), 30);
  EXPECT_EQ(40 + seen.ticks, result);
  EXPECT_EQ(std::vector<int>{win::IDOK}, seen.commands);
  EXPECT_GE(seen.ticks, 4);
  win::fakeclock::Uninstall();
}

TEST(Dialogs, ControlsHoldTheirTextsAndBarsInTheirRange) {
  win::ResetWindowSystem();
  const win::DialogTemplate t = Template();
  Seen seen;
  win::HWND d = win::CreateDialogIndirectParamW(nullptr, t, nullptr, CountingProc,
                                                reinterpret_cast<win::LPARAM>(&seen));
  ASSERT_NE(nullptr, d);
  EXPECT_EQ("caf\u00E9", win::GetDlgItemTextUtf8(d, 5));
  EXPECT_TRUE(win::SetDlgItemTextW(d, 5, u"\u691C\u67FB"));
  EXPECT_EQ("\u691C\u67FB", win::GetDlgItemTextUtf8(d, 5));
  EXPECT_FALSE(win::SetDlgItemTextUtf8(d, 42, "nothing"));
  struct Row {
    int min, max, set, expected;
  };
  for (const Row r : {Row{0, 4, 3, 3}, Row{0, 4, 9, 4}, Row{2, 4, 0, 2}, Row{0, 0, 1, 0}}) {
    win::SendDlgItemMessageW(d, 6, win::PBM_SETRANGE32, r.min, r.max);
    win::SendDlgItemMessageW(d, 6, win::PBM_SETPOS, r.set, 0);
    EXPECT_EQ(r.expected, win::SendDlgItemMessageW(d, 6, win::PBM_GETPOS, 0, 0)) << r.set;
  }
  // Geometry in dialog units becomes pixels of the font's base units.
  win::DialogState state;
  ASSERT_TRUE(win::GetDialogState(d, state));
  EXPECT_EQ(150, state.width);
  EXPECT_EQ(65, state.height);
  const win::RECT& ok = state.controls[3].rect;
  EXPECT_EQ((std::vector<int>{84, 39, 144, 59}),
            (std::vector<int>{ok.left, ok.top, ok.right, ok.bottom}));
  EXPECT_TRUE(win::PressDialogButton(d, win::IDOK));
  EXPECT_TRUE(win::IsDialogEnded(d));
  EXPECT_TRUE(win::DestroyWindow(d));
  EXPECT_FALSE(win::GetDialogState(d, state));
  EXPECT_EQ(nullptr, win::GetDlgItem(d, 5));
}

}  // namespace
