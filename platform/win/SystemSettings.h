#pragma once
// System settings that the toolkit reads and tests set: double-click and caret blink times,
// wheel lines and characters, DPI (system-wide and per window), and monitors with work areas.
// One virtual monitor exists until tests configure others. The warning sounds the system
// would play are recorded.
#include <vector>

#include "win/Types.h"

namespace win {

UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT milliseconds);
// Milliseconds between the caret's blinks.
UINT GetCaretBlinkTime();

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
// Plays (records) the sound of the given kind.
BOOL MessageBeep(UINT type);
// The kinds played since the last call, oldest first; the record is emptied.
std::vector<UINT> TakeMessageBeeps();

constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_GETWHEELSCROLLCHARS = 0x006C;
// Answers the two wheel settings into a UINT at `param`; FALSE for any other action.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* param, UINT winIni);

UINT GetDpiForSystem();
UINT GetDpiForWindow(
    HWND window);  // the window's own when set, else its parent's, else the system's

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags = 0;
};

HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);

// Settings for tests.
struct SystemSettings {
  UINT doubleClickTime = 500;
  UINT caretBlinkTime = 530;
  UINT wheelScrollLines = 3;
  UINT wheelScrollChars = 3;
  bool wheelQueryFails = false;  // SystemParametersInfoW answers FALSE for the wheel settings
  UINT systemDpi = 96;
  bool menuDropAlignment = false;  // SM_MENUDROPALIGNMENT: menus open to the left
};
SystemSettings GetSystemSettings();
void SetSystemSettings(const SystemSettings& settings);
void SetDpiForWindow(HWND window, UINT dpi);  // 0 forgets the window's own

struct MonitorConfig {
  RECT monitor;
  RECT work;
};
// The first monitor is the primary one. An empty list puts back the single default
// monitor, 1920 x 1080 with a 40-pixel task bar at the bottom.
void SetMonitors(const std::vector<MonitorConfig>& monitors);

}  // namespace win
