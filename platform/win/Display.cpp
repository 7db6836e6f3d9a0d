#include "win/Display.h"

#include <algorithm>

#include "win/Window.h"

namespace win {

BOOL EnumDisplayMonitors(void* dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data) {
  if (dc || !proc) return 0;
  // Monitor handles count from 1 in the settings' order.
  for (uintptr_t index = 1;; ++index) {
    auto monitor = reinterpret_cast<HMONITOR>(index);
    MONITORINFO info;
    if (!GetMonitorInfoW(monitor, &info)) break;
    RECT r = info.rcMonitor;
    if (clip) {
      r.left = std::max(r.left, clip->left);
      r.top = std::max(r.top, clip->top);
      r.right = std::min(r.right, clip->right);
      r.bottom = std::min(r.bottom, clip->bottom);
      if (r.left >= r.right || r.top >= r.bottom) continue;
    }
    if (!proc(monitor, nullptr, &r, data)) break;
  }
  return 1;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(MAKELPARAM(dx, dy));
}

}  // namespace win
