#pragma once
// The toolkit's screen space for popup windows: origin at the bottom-left of the primary
// monitor, y upwards, in pixels; and keeping a popup on the monitors by moving it up or
// down to meet a monitor's work area.
#include "win/Types.h"

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class ScreenGeometry {
 public:
  static ScreenGeometry& Get();

  // The primary monitor's height (not cached: monitors may change).
  float PrimaryHeight() const;
  // A negative width or height extends left or down.
  win::RECT ScreenRectToWindowsRect(const ScreenRect& r) const;
  ScreenRect WindowsRectToScreenRect(const win::RECT& r) const;
  // Moves the rectangle vertically when a corner hangs off the monitor the opposite corner
  // is on, keeping the placement that leaves most of it on the monitors.
  win::RECT PlaceOnMonitors(const win::RECT& r) const;
  ScreenRect ConstrainToScreens(const ScreenRect& r) const;
};
