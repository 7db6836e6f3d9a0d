#include "PaneWindowTest.h"

#include "gui/event/EventUtils.h"
#include "gui/graphics/BitmapContext.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/Menus.h"
#include "win/MessageQueue.h"

using namespace win;

namespace {

TestRoot* gRoot = nullptr;
PopupRunnerWin* gRunner = nullptr;
int gInstance;
constexpr UINT kPressHandled = WM_USER + 7;

LRESULT PaneWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_INITMENUPOPUP && gRunner) {
    gRunner->OnInitMenuPopup(reinterpret_cast<HMENU>(wp));
    return 0;
  }
  if (m == WM_LBUTTONDOWN && gRoot) {
    HWND previous = SwapCaptureWindow(w);
    ModifierKeys::Modifiers mods;
    mods.SetCommand((wp & MK_CONTROL) != 0);
    mods.SetShift((wp & MK_SHIFT) != 0);
    // Alt is not in the message; the editor's window reads it from the key state.
    mods.SetOption((GetKeyState(VK_MENU) & 0x8000) != 0);
    gRoot->MouseDown(
        QD::Point(static_cast<int16_t>(GET_Y_LPARAM(lp)), static_cast<int16_t>(GET_X_LPARAM(lp))),
        mods);
    RestoreCaptureWindow(previous);
    PostMessageW(nullptr, kPressHandled, 0, 0);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

}  // namespace

std::vector<int> TestRoot::PopupMenu(Menu& menu, const QD::Point& p,
                                     const std::vector<int>& checked) {
  lastMenuPoint = p;
  lastMenuChecked = checked;
  PopupRunnerWin runner(menu);
  ActiveRunner active(runner);
  return runner.Run(window, POINT{p.h, p.v}, checked);
}

ActiveRunner::ActiveRunner(PopupRunnerWin& runner) : fPrevious(gRunner) { gRunner = &runner; }
ActiveRunner::~ActiveRunner() { gRunner = fPrevious; }

void PaneWindowTest::SetUp() {
  ResetWindowSystem();
  ClearPopupMenuScripts();
  fakeclock::Install();
  WNDCLASSEXW wc;
  wc.lpfnWndProc = PaneWindowProc;
  wc.hInstance = &gInstance;
  wc.lpszClassName = u"PaneWindowTest";
  ASSERT_NE(0, RegisterClassExW(&wc));
  window = CreateWindowExW(0, u"PaneWindowTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400,
                           nullptr, nullptr, &gInstance, nullptr);
  root = std::make_unique<TestRoot>();
  root->window = window;
  root->SetFrame(QD::Rect(0, 0, 400, 400));
  gRoot = root.get();
}

void PaneWindowTest::TearDown() {
  gRoot = nullptr;
  root.reset();
  ClearPopupMenuScripts();
  fakeclock::Uninstall();
  ResetWindowSystem();
}

void PaneWindowTest::Press(int x, int y) {
  InjectMouseMove(x, y);
  InjectMouseButton(0, true);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    if (msg.message == kPressHandled) return;
    DispatchMessageW(&msg);
  }
}

void PaneWindowTest::Drag(int x, int y, const std::vector<std::pair<int, int>>& to) {
  auto t = static_cast<int64_t>(fakeclock::NowMs());
  for (auto [mx, my] : to)
    fakeclock::ScheduleAt(static_cast<double>(t += 10),
                          [mx = mx, my = my] { InjectMouseMove(mx, my); });
  fakeclock::ScheduleAt(static_cast<double>(t + 10), [] { InjectMouseButton(0, false); });
  Press(x, y);
}

std::shared_ptr<CGIconSet> BlueStrip(int count) {
  auto bitmap = CG::BitmapContext::Create(10, static_cast<uint32_t>(10 * count));
  bitmap->SetRGBFillColor(0, 0, 1, 1);
  bitmap->FillRect(CG::Rect(0, 0, 10, static_cast<float>(10 * count)));
  return std::make_shared<CGIconSet>(bitmap->CreateImage(), 1, count);
}
