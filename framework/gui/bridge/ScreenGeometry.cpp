#include "gui/bridge/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

#include "win/Display.h"
#include "win/SystemSettings.h"

using namespace win;

ScreenGeometry& ScreenGeometry::Get() {
  static ScreenGeometry instance;
  return instance;
}

float ScreenGeometry::PrimaryHeight() const {
  MONITORINFO info;
  if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return 0.0f;
  return static_cast<float>(info.rcMonitor.bottom - info.rcMonitor.top);
}

RECT ScreenGeometry::ScreenRectToWindowsRect(const ScreenRect& r) const {
  const float h = PrimaryHeight();
  RECT out;
  out.left = static_cast<LONG>(r.x + std::min(r.w, 0.0f));
  out.right = static_cast<LONG>(r.x + std::max(r.w, 0.0f));
  out.top = static_cast<LONG>(h - (r.y + std::max(r.h, 0.0f)));
  out.bottom = static_cast<LONG>(h - (r.y + std::min(r.h, 0.0f)));
  return out;
}

ScreenRect ScreenGeometry::WindowsRectToScreenRect(const RECT& r) const {
  const float h = PrimaryHeight();
  return ScreenRect{static_cast<float>(r.left), h - static_cast<float>(r.bottom),
                    std::fabs(static_cast<float>(r.right - r.left)),
                    std::fabs(static_cast<float>(r.bottom - r.top))};
}

namespace {

BOOL AddArea(HMONITOR, void*, RECT* r, LPARAM data) {
  *reinterpret_cast<double*>(data) += std::fabs(static_cast<double>(r->right - r->left)) *
                                      std::fabs(static_cast<double>(r->bottom - r->top));
  return 1;
}

double Score(const RECT& r) {
  double area = 0.0;
  EnumDisplayMonitors(nullptr, &r, AddArea, reinterpret_cast<LPARAM>(&area));
  return area;
}

RECT Shifted(const RECT& r, LONG dy) { return RECT{r.left, r.top + dy, r.right, r.bottom + dy}; }

// The shift that brings one side (its top and bottom corners at x) onto the work area of
// the monitor only one of the two corners is on; 0 when both or neither are on one.
LONG SideShift(const RECT& r, LONG x) {
  HMONITOR top = MonitorFromPoint(POINT{x, r.top}, MONITOR_DEFAULTTONULL);
  HMONITOR bottom = MonitorFromPoint(POINT{x, r.bottom}, MONITOR_DEFAULTTONULL);
  MONITORINFO info;
  if (top && !bottom && GetMonitorInfoW(top, &info)) return info.rcWork.bottom - r.bottom;
  if (bottom && !top && GetMonitorInfoW(bottom, &info)) return info.rcWork.top - r.top;
  return 0;
}

}  // namespace

RECT ScreenGeometry::PlaceOnMonitors(const RECT& rect) const {
  RECT best = rect;
  double bestScore = Score(rect);
  for (LONG x : {rect.left, rect.right}) {
    LONG dy = SideShift(rect, x);
    if (dy == 0) continue;
    RECT candidate = Shifted(rect, dy);
    double score = Score(candidate);
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

ScreenRect ScreenGeometry::ConstrainToScreens(const ScreenRect& r) const {
  return WindowsRectToScreenRect(PlaceOnMonitors(ScreenRectToWindowsRect(r)));
}
