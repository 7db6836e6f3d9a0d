#include "win/Input.h"

#include "win/Clock.h"
#include "win/MessageQueue.h"
#include "win/detail/System.h"

namespace win {
namespace detail {

void PostInputLocked(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  auto q = QueueOfLocked(target);
  if (!q || !q->alive) return;
  MSG m;
  m.hwnd = target;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = Sys().cursor;
  q->input.push_back(m);
  Sys().wake.notify_all();
}

namespace {

bool AsyncDown(int vk) { return (Sys().asyncKeys[static_cast<size_t>(vk) & 0xFF] & 0x80) != 0; }

void SetAsync(std::array<uint8_t, 256>& keys, int vk, bool down) {
  uint8_t& k = keys[static_cast<size_t>(vk) & 0xFF];
  if (down && !(k & 0x80)) k ^= 0x01;
  k = static_cast<uint8_t>(down ? (k | 0x80) : (k & ~0x80));
}

WPARAM MouseKeyFlagsLocked() {
  WPARAM f = 0;
  if (AsyncDown(VK_LBUTTON)) f |= MK_LBUTTON;
  if (AsyncDown(VK_RBUTTON)) f |= MK_RBUTTON;
  if (AsyncDown(VK_MBUTTON)) f |= MK_MBUTTON;
  if (AsyncDown(VK_SHIFT)) f |= MK_SHIFT;
  if (AsyncDown(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

HWND MouseTargetLocked() {
  System& s = Sys();
  if (IsLiveLocked(s.capture)) return s.capture;
  return WindowFromPointLocked(s.cursor);
}

LPARAM ClientPointLocked(HWND w, POINT screen) {
  POINT o = ScreenOriginLocked(w);
  return MAKELPARAM(screen.x - o.x, screen.y - o.y);
}

void PostMoveLocked() {
  HWND target = MouseTargetLocked();
  if (target)
    PostInputLocked(target, WM_MOUSEMOVE, MouseKeyFlagsLocked(),
                    ClientPointLocked(target, Sys().cursor));
}

// With no window to deliver to, the injecting thread's own state changes at once.
void ApplyWithoutTargetLocked(const Lock& lock, int vk, bool down) {
  SetAsync(CurrentQueue(lock)->keys, vk, down);
}

}  // namespace
}  // namespace detail

using namespace detail;

HWND SetCapture(HWND window) {
  Lock lock(Sys().mutex);
  HWND old = Sys().capture;
  if (IsLiveLocked(window)) Sys().capture = window;
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    Lock lock(Sys().mutex);
    old = Sys().capture;
    Sys().capture = nullptr;
  }
  if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return 1;
}

HWND GetCapture() {
  Lock lock(Sys().mutex);
  return Sys().capture;
}

BOOL SetCursorPos(int x, int y) {
  Lock lock(Sys().mutex);
  POINT& c = Sys().cursor;
  if (c.x == x && c.y == y) return 1;
  c = POINT{x, y};
  PostMoveLocked();
  return 1;
}

BOOL GetCursorPos(POINT* out) {
  if (!out) return 0;
  Lock lock(Sys().mutex);
  *out = Sys().cursor;
  return 1;
}

int ShowCursor(BOOL show) {
  Lock lock(Sys().mutex);
  return show ? ++Sys().cursorCount : --Sys().cursorCount;
}

int GetCursorDisplayCount() {
  Lock lock(Sys().mutex);
  return Sys().cursorCount;
}

HCURSOR LoadCursorW(HINSTANCE, const WideChar* name) { return const_cast<WideChar*>(name); }

SHORT GetKeyState(int virtualKey) {
  Lock lock(Sys().mutex);
  uint8_t k = CurrentQueue(lock)->keys[static_cast<size_t>(virtualKey) & 0xFF];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  Lock lock(Sys().mutex);
  return AsyncDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

void InjectMouseMove(int screenX, int screenY) {
  Lock lock(Sys().mutex);
  Sys().cursor = POINT{screenX, screenY};
  PostMoveLocked();
}

void InjectMouseButton(int button, bool down) {
  static constexpr int kVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  if (button < 0 || button > 2) return;
  Lock lock(Sys().mutex);
  SetAsync(Sys().asyncKeys, kVk[button], down);
  HWND target = MouseTargetLocked();
  if (!target) {
    ApplyWithoutTargetLocked(lock, kVk[button], down);
    return;
  }
  PostInputLocked(target, down ? kDown[button] : kUp[button], MouseKeyFlagsLocked(),
                  ClientPointLocked(target, Sys().cursor));
}

void InjectMouseWheel(int delta, bool vertical) {
  Lock lock(Sys().mutex);
  System& s = Sys();
  HWND target = IsLiveLocked(s.focus) ? s.focus : WindowFromPointLocked(s.cursor);
  if (!target) return;
  WPARAM w = (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) | MouseKeyFlagsLocked();
  PostInputLocked(target, vertical ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL, w,
                  MAKELPARAM(s.cursor.x, s.cursor.y));
}

void InjectKey(int virtualKey, bool down) {
  Lock lock(Sys().mutex);
  System& s = Sys();
  bool wasDown = AsyncDown(virtualKey);
  SetAsync(s.asyncKeys, virtualKey, down);
  HWND target = IsLiveLocked(s.focus) ? s.focus : (IsLiveLocked(s.active) ? s.active : nullptr);
  if (!target) {
    ApplyWithoutTargetLocked(lock, virtualKey, down);
    return;
  }
  bool alt = AsyncDown(VK_MENU) && !AsyncDown(VK_CONTROL);
  bool sys = alt || virtualKey == VK_F10 || (virtualKey == VK_MENU);
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  if (!down && virtualKey == VK_MENU) message = WM_SYSKEYUP;
  LPARAM l = 1 | (static_cast<LPARAM>(virtualKey & 0xFF) << 16);
  if (alt) l |= LPARAM(1) << 29;
  if (wasDown) l |= LPARAM(1) << 30;
  if (!down) l |= LPARAM(1) << 31;
  PostInputLocked(target, message, static_cast<WPARAM>(virtualKey), l);
}

DWORD WaitForThreadInputIdle(DWORD threadId, DWORD milliseconds) {
  Lock lock(Sys().mutex);
  auto find = [&]() -> Queue* {
    for (auto& q : Sys().queues)
      if (q->threadId == threadId && q->alive) return q.get();
    return nullptr;
  };
  if (!find()) return WAIT_FAILED;
  const int64_t deadline =
      milliseconds == INFINITE ? kNever : NowUs() + int64_t(milliseconds) * 1000;
  bool gone = false;
  const bool idle = WaitLocked(lock, deadline, nullptr, [&] {
    const Queue* q = find();
    gone = !q;
    return gone ||
           (q->waitingForMessages && q->input.empty() && q->posted.empty() && q->sent.empty());
  });
  if (gone) return WAIT_FAILED;
  return idle ? 0 : WAIT_TIMEOUT;
}

}  // namespace win
