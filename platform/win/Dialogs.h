#pragma once
// Dialog windows from templates, headless: a dialog is a popup window whose controls (static
// texts, push buttons, progress bars) are child windows holding their text or bar state.
// Geometry is in dialog units, turned into pixels with the base units of the template's font.
// The user's presses come from dialog scripts (win/DialogScripts.h) or PressDialogButton.
#include <string>
#include <vector>

#include "win/Types.h"

namespace win {

constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT PBM_SETPOS = 0x0402;
constexpr UINT PBM_GETPOS = 0x0408;
constexpr UINT PBM_SETRANGE32 = 0x0406;
constexpr UINT PBM_GETRANGE = 0x0407;

// Dialog and control styles the renderer and the layer heed.
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_CENTER = 0x800;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;

using DLGPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

enum class DialogControl { Static, Button, Progress };

struct DialogItem {
  DialogControl kind = DialogControl::Static;
  int id = -1;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string text;                  // UTF-8
};

struct DialogTemplate {
  int resourceId = 0;  // the resource the dialog's scripts are queued for
  DWORD style = 0;
  std::string caption;  // UTF-8
  int cx = 0, cy = 0;   // dialog units
  std::string font = "MS Shell Dlg";
  int pointSize = 8;
  std::vector<DialogItem> items;
};

// Pixels per 4 horizontal and 8 vertical dialog units for the template fonts.
constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;

// Creates the dialog hidden-owner popup and its controls, then sends WM_INITDIALOG with
// `param` to `proc`. Null when a window cannot be made.
HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner,
                                DLGPROC proc, LPARAM param);
// Runs the dialog modally: each pass of its loop plays the next press of the script queued
// for the template's resource, dispatches the thread's messages (timers among them) and
// waits `passMs` of the process clock. Ends with EndDialog's result; -1 when not created.
intptr_t DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner,
                                 DLGPROC proc, LPARAM param, UINT passMs = 10);
BOOL EndDialog(HWND dialog, intptr_t result);
BOOL IsDialogEnded(HWND dialog);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, const WideChar* text);
BOOL SetDlgItemTextUtf8(HWND dialog, int id, const std::string& text);
std::string GetDlgItemTextUtf8(HWND dialog, int id);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// What a user's click on an enabled button does: WM_COMMAND (id, BN_CLICKED) to the dialog.
BOOL PressDialogButton(HWND dialog, int id);

// What a dialog shows, for drawing and for tests. Rectangles in client pixels.
struct DialogControlState {
  DialogControl kind;
  int id;
  DWORD style;
  RECT rect;
  std::string text;
  int rangeMin = 0, rangeMax = 100, position = 0;
};
struct DialogState {
  const DialogTemplate* tmpl = nullptr;
  std::string caption;
  int width = 0, height = 0;  // client pixels
  std::vector<DialogControlState> controls;
};
bool GetDialogState(HWND dialog, DialogState& out);
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

}  // namespace win
