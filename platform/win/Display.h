#pragma once
// Monitor enumeration and point mapping between windows, for placing popups on screen.
#include "win/SystemSettings.h"
#include "win/Types.h"

namespace win {

using MONITORENUMPROC = BOOL (*)(HMONITOR monitor, void* dc, RECT* rect, LPARAM data);

// Calls `proc` for every monitor meeting `clip` (all monitors when null) with the part of
// the monitor inside it, in monitor order, until `proc` answers FALSE. Device contexts are
// not supported: `dc` must be null.
BOOL EnumDisplayMonitors(void* dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);

// Maps `count` points from `from`'s client area to `to`'s (a null window is the screen).
// Answers the horizontal offset in the low word and the vertical in the high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

}  // namespace win
