#include "win/SystemSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "win/Window.h"
#include "win/detail/System.h"

namespace win {

using namespace detail;

namespace {

const std::vector<MonitorConfig>& MonitorsLocked() {
  static const std::vector<MonitorConfig> kDefault = {
      {RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}}};
  return Sys().monitors.empty() ? kDefault : Sys().monitors;
}

HMONITOR Handle(size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

HMONITOR FromRectLocked(const RECT& r, DWORD flags) {
  const auto& mons = MonitorsLocked();
  // The monitor sharing the largest area, else by the flags.
  long best = 0;
  size_t bestIndex = SIZE_MAX;
  for (size_t i = 0; i < mons.size(); ++i) {
    const RECT& m = mons[i].monitor;
    long w = std::min(r.right, m.right) - std::max(r.left, m.left);
    long h = std::min(r.bottom, m.bottom) - std::max(r.top, m.top);
    long area = (w > 0 && h > 0) ? w * h : 0;
    bool pointInside = r.left == r.right && r.top == r.bottom && r.left >= m.left &&
                       r.left < m.right && r.top >= m.top && r.top < m.bottom;
    if (pointInside) area = 1;
    if (area > best) best = area, bestIndex = i;
  }
  if (bestIndex != SIZE_MAX) return Handle(bestIndex);
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return Handle(0);
  double bestDist = INFINITY;
  for (size_t i = 0; i < mons.size(); ++i) {
    const RECT& m = mons[i].monitor;
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double dx = std::max({m.left - cx, 0.0, cx - m.right});
    double dy = std::max({m.top - cy, 0.0, cy - m.bottom});
    double d = dx * dx + dy * dy;
    if (d < bestDist) bestDist = d, bestIndex = i;
  }
  return Handle(bestIndex);
}

}  // namespace

UINT GetDoubleClickTime() {
  Lock lock(Sys().mutex);
  return Sys().settings.doubleClickTime;
}

BOOL SetDoubleClickTime(UINT milliseconds) {
  Lock lock(Sys().mutex);
  Sys().settings.doubleClickTime = milliseconds ? milliseconds : 500;
  return 1;
}

UINT GetCaretBlinkTime() {
  Lock lock(Sys().mutex);
  return Sys().settings.caretBlinkTime;
}

BOOL MessageBeep(UINT type) {
  Lock lock(Sys().mutex);
  Sys().beeps.push_back(type);
  return 1;
}

std::vector<UINT> TakeMessageBeeps() {
  Lock lock(Sys().mutex);
  return std::exchange(Sys().beeps, {});
}

BOOL SystemParametersInfoW(UINT action, UINT, void* param, UINT) {
  Lock lock(Sys().mutex);
  const SystemSettings& s = Sys().settings;
  if (!param) return 0;
  if (action != SPI_GETWHEELSCROLLLINES && action != SPI_GETWHEELSCROLLCHARS) return 0;
  if (s.wheelQueryFails) return 0;
  *static_cast<UINT*>(param) =
      action == SPI_GETWHEELSCROLLLINES ? s.wheelScrollLines : s.wheelScrollChars;
  return 1;
}

UINT GetDpiForSystem() {
  Lock lock(Sys().mutex);
  return Sys().settings.systemDpi;
}

UINT GetDpiForWindow(HWND window) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return 0;
  for (HWND w = window; w; w = w->parent)
    if (w->dpi) return w->dpi;
  return Sys().settings.systemDpi;
}

void SetDpiForWindow(HWND window, UINT dpi) {
  Lock lock(Sys().mutex);
  if (IsLiveLocked(window)) window->dpi = dpi;
}

SystemSettings GetSystemSettings() {
  Lock lock(Sys().mutex);
  return Sys().settings;
}

void SetSystemSettings(const SystemSettings& settings) {
  Lock lock(Sys().mutex);
  Sys().settings = settings;
}

void SetMonitors(const std::vector<MonitorConfig>& monitors) {
  Lock lock(Sys().mutex);
  Sys().monitors = monitors;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  Lock lock(Sys().mutex);
  return FromRectLocked(RECT{point.x, point.y, point.x, point.y}, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  Lock lock(Sys().mutex);
  return FromRectLocked(*rect, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT r;
  if (!GetWindowRect(window, &r)) return flags == MONITOR_DEFAULTTONULL ? nullptr : Handle(0);
  Lock lock(Sys().mutex);
  if (r.left == r.right || r.top == r.bottom) r = RECT{r.left, r.top, r.left, r.top};
  return FromRectLocked(r, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  if (!info) return 0;
  Lock lock(Sys().mutex);
  const auto& mons = MonitorsLocked();
  auto index = reinterpret_cast<uintptr_t>(monitor);
  if (index == 0 || index > mons.size()) return 0;
  info->rcMonitor = mons[index - 1].monitor;
  info->rcWork = mons[index - 1].work;
  info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
  return 1;
}

}  // namespace win
