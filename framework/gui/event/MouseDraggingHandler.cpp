#include "gui/event/MouseDraggingHandler.h"

#include <cmath>

#include "gui/event/EventUtils.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace EventUtils {

namespace {

// Runs its action when the scope ends, also when a callback throws.
class FinalAction {
 public:
  explicit FinalAction(std::function<void()> f) : fAction(std::move(f)) {}
  ~FinalAction() {
    if (fAction) fAction();
  }
  FinalAction(const FinalAction&) = delete;
  FinalAction& operator=(const FinalAction&) = delete;

 private:
  std::function<void()> fAction;
};

bool ButtonDown() {
  return ((win::GetKeyState(win::VK_LBUTTON) | win::GetKeyState(win::VK_RBUTTON)) & 0x8000) != 0;
}

double ElapsedMs(int64_t since) { return TicksToNanoseconds(GetTicks() - since) / 1e6; }

}  // namespace

MouseDraggingHandler::~MouseDraggingHandler() { ShowCursorAt(); }

bool MouseDraggingHandler::MoveRelative(int32_t, int32_t, ModifierKeys::Modifiers) { return true; }
bool MouseDraggingHandler::Move(QD::Point, ModifierKeys::Modifiers) { return true; }
void MouseDraggingHandler::ModifiersChanged(ModifierKeys::Modifiers) {}
void MouseDraggingHandler::Tick() {}
void MouseDraggingHandler::MouseUp() {}
void MouseDraggingHandler::Finished() {}

void MouseDraggingHandler::HideCursorAt(QD::Point screenPoint) {
  fCursorPoint = screenPoint;
  if (fCursorHidden) return;
  fCursorHidden = true;
  win::SetCursorPos(screenPoint.h, screenPoint.v);
  win::ShowCursor(0);
}

void MouseDraggingHandler::ShowCursorAt() {
  if (!fCursorHidden) return;
  fCursorHidden = false;
  win::SetCursorPos(fCursorPoint.h, fCursorPoint.v);
  win::ShowCursor(1);
}

void MouseDraggingHandler::Track() {
  win::HWND window = GetCaptureWindow();
  win::SetCapture(window);
  FinalAction release(
      ignore_result<int>(std::function<int()>([] { return win::ReleaseCapture(); })));

  ModifierKeys::Modifiers modifiers = GetModifierKeys();
  int64_t t0 = GetTicks();
  win::HANDLE wake = win::CreateEventW(nullptr, 0, 0, nullptr);  // never signalled
  FinalAction close([wake] { win::CloseHandle(wake); });

  bool done = false;
  while (!done && ButtonDown()) {
    win::DWORD timeout = win::INFINITE;
    if (fTimerInterval != kNoTrackingInterval) {
      double left = std::trunc(fTimerInterval - ElapsedMs(t0));
      timeout =
          left <= 0 ? 0 : (left >= 4294967294.0 ? 4294967294u : static_cast<win::DWORD>(left));
    }
    win::DWORD r = win::MsgWaitForMultipleObjectsEx(
        1, &wake, timeout, win::QS_ALLINPUT | win::QS_ALLPOSTMESSAGE, win::MWMO_INPUTAVAILABLE);
    if (r == win::WAIT_TIMEOUT) {
      Tick();
      t0 = GetTicks();
      continue;
    }
    win::MSG msg;
    if (!win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) continue;
    if (msg.message == win::WM_QUIT) {
      // Not ours to take: the outer loop must still see it.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.hwnd && msg.hwnd == window) {
      switch (msg.message) {
        case win::WM_MOUSEMOVE: {
          t0 = GetTicks();
          ModifierKeys::Modifiers m;
          m.SetShift((msg.wParam & win::MK_SHIFT) != 0);
          m.SetCommand((msg.wParam & win::MK_CONTROL) != 0);
          m.SetOption((win::GetKeyState(win::VK_MENU) & 0x8000) != 0);
          modifiers = m;
          win::RECT wr;
          win::GetWindowRect(window, &wr);
          QD::Point point(static_cast<int16_t>(wr.top + win::GET_Y_LPARAM(msg.lParam)),
                          static_cast<int16_t>(wr.left + win::GET_X_LPARAM(msg.lParam)));
          if (fCursorHidden) {
            if (point != fCursorPoint) {
              bool goOn = MoveRelative(point.h - fCursorPoint.h, point.v - fCursorPoint.v, m);
              if (fCursorHidden) win::SetCursorPos(fCursorPoint.h, fCursorPoint.v);
              if (!goOn) done = true;
            }
          } else if (!Move(point, m)) {
            done = true;
          }
          continue;
        }
        case win::WM_LBUTTONUP:
          MouseUp();
          done = true;
          continue;
        case win::WM_LBUTTONDOWN:
        case win::WM_RBUTTONDOWN:
        case win::WM_MBUTTONDOWN: continue;
        case win::WM_KEYDOWN:
          if (fReportKeyChanges) {
            ModifierKeys::Modifiers now = GetModifierKeys();
            if (now != modifiers) {
              modifiers = now;
              ModifiersChanged(now);
              t0 = GetTicks();
            }
          }
          break;
        default: break;
      }
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageW(&msg);
  }
  Finished();
}

}  // namespace EventUtils
