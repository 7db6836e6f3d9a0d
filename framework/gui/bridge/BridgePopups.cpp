// What the bridge shows on the panes' behalf: native popup menus, panes in popup windows of
// their own, and the shell's file dialogs.
#include <algorithm>
#include <cmath>

#include "gui/bridge/ScreenGeometry.h"
#include "gui/bridge/VPG_HWNDBridge.h"
#include "gui/dialogs/NavServicesWin.h"
#include "gui/event/EventUtils.h"
#include "gui/menupanes/PopupRunnerWin.h"
#include "win/Display.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

using namespace win;

std::vector<int> VPG_HWNDBridge::PopupMenu(Menu& menu, const QD::Point& point,
                                           const std::vector<int>& checkedPath) {
  PopupRunnerWin runner(menu);
  struct Active {
    PopupRunnerWin*& slot;
    ~Active() { slot = nullptr; }
  } active{fActivePopupRunner};
  fActivePopupRunner = &runner;
  const float scale = Dpi() / 96.0f;
  const QD::Point origin = GetGlobalOffset();
  POINT screen{LONG(scale * float(point.h)) + origin.h, LONG(scale * float(point.v)) + origin.v};
  return runner.Run(fWindow, screen, checkedPath);
}

NavServices::GetFileReply VPG_HWNDBridge::GetFiles(
    const NavServices::DialogOptions& options, std::shared_ptr<NavServices::FileFilter> filter) {
  return NavServices::Win::RunOpenDialog(options, std::move(filter), fWindow);
}

NavServices::PutFileReply VPG_HWNDBridge::PutFile(const NavServices::DialogOptions& options) {
  return NavServices::Win::RunSaveDialog(options, fWindow);
}

namespace {

constexpr UINT kNcMouseFirst = 0x00A0;     // WM_NCMOUSEMOVE
constexpr UINT kNcMouseLast = 0x00A9;      // WM_NCMBUTTONDBLCLK
constexpr UINT kMouseButtonLast = 0x0209;  // WM_MBUTTONDBLCLK
constexpr double kClickNanoseconds = 500000000.0;

}  // namespace

void VPG_HWNDBridge::PopupCustomMenu(std::unique_ptr<PluginSubpane>& pane, const QD::Point& point,
                                     const CG::Point& offset) {
  if (!pane) return;
  HWND popup = VexaPluginFramework::CreateBridgeWindow(nullptr, nullptr);
  VPG_HWNDBridge* popupBridge = FromWindow(popup);
  PluginSubpane* shown = nullptr;
  bool quit = false;
  int quitCode = 0;
  try {
    const QD::Rect frame = pane->GetFrame();
    shown = popupBridge->AddChild(pane);
    popupBridge->SetFrame(frame);

    const float dpiX = Dpi(), dpiY = Dpi();
    POINT anchor{LONG(float(point.h) * dpiX / 96.0f), LONG(float(point.v) * dpiY / 96.0f)};
    MapWindowPoints(fWindow, nullptr, &anchor, 1);
    const float ox = offset.x * dpiX / 96.0f, oy = offset.y * dpiY / 96.0f;
    const float w = std::fabs(float(frame.Width()) * dpiX / 96.0f);
    const float h = std::fabs(float(frame.Height()) * dpiY / 96.0f);
    ScreenGeometry& screen = ScreenGeometry::Get();
    const float H = screen.PrimaryHeight();
    // In screen pixels the top-left corner is (anchor.x + ox, anchor.y - oy): a positive
    // vertical offset moves the popup up.
    ScreenRect r{float(anchor.x) + ox, (H - float(anchor.y)) - h + oy, w, h};
    r = screen.ConstrainToScreens(r);
    SetWindowPos(popup, HWND_TOPMOST, int(r.x), int(H - (r.y + std::max(r.h, 0.0f))), int(w),
                 int(h), SWP_SHOWWINDOW);

    SetCapture(fWindow);
    const int64_t t0 = GetTicks();
    bool clicked = false, done = false;
    MSG msg;
    while (!done) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        quit = true;
        quitCode = int(msg.wParam);
        break;
      }
      if (got < 0) break;
      if (msg.message >= WM_MOUSEFIRST && msg.message <= kMouseButtonLast) {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        MapWindowPoints(msg.hwnd, popup, &p, 1);
        msg.lParam = MAKELPARAM(p.x, p.y);
        msg.hwnd = popup;
      } else if ((msg.message >= kNcMouseFirst && msg.message <= kNcMouseLast) ||
                 (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSDEADCHAR)) {
        msg.hwnd = popup;
      }
      if (msg.message == WM_LBUTTONUP) {
        // A quick release after the opening press was a click: the popup stays open.
        if (TicksToNanoseconds(GetTicks() - t0) < kClickNanoseconds)
          clicked = true;
        else
          done = true;
      } else if (msg.message == WM_LBUTTONDOWN) {
        if (!clicked) continue;  // still the opening press
        done = true;
      } else if (msg.message == WM_MOUSEMOVE && !clicked) {
        msg.wParam &= ~MK_LBUTTON;  // plain hovering while the opening press is held
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  } catch (...) {
    ReleaseCapture();
    if (shown && IsWindow(popup)) pane = popupBridge->RemoveChild(shown);
    if (IsWindow(popup)) DestroyWindow(popup);
    if (quit) PostQuitMessage(quitCode);
    throw;
  }
  ReleaseCapture();
  if (shown && IsWindow(popup)) pane = popupBridge->RemoveChild(shown);
  if (IsWindow(popup)) DestroyWindow(popup);
  // The quit was meant for the outer loop.
  if (quit) PostQuitMessage(quitCode);
}
