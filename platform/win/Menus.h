#pragma once
// Native popup menus, headless. Menus are built and changed as on the original platform;
// TrackPopupMenuEx sends WM_INITMENUPOPUP to the owner for the menu and for every submenu it
// opens, and the user's part is played by a script queued beforehand: open submenu i, then
// j ..., then choose item k, or dismiss. Each tracking takes the next script; with none
// queued the menu is dismissed. What was shown is kept for tests.
#include <vector>

#include "win/Types.h"

struct HMENU__;

namespace win {

using HMENU = HMENU__*;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT TPM_NOANIMATION = 0x4000;

constexpr UINT WM_COMMAND = 0x0111;
constexpr int SM_MENUDROPALIGNMENT = 40;

// Answers SM_MENUDROPALIGNMENT (non-zero: menus open to the left of the point) from the
// system settings; 0 for other indices.
int GetSystemMetrics(int index);

HMENU CreatePopupMenu();
// Also destroys the submenus attached to its items. FALSE for a handle already gone.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// With MF_POPUP, `id` is the submenu's handle.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, const WideChar* text);
// Removes the item; a submenu attached to it is destroyed.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);  // -1 for a bad handle
// Item flags (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR); -1 when absent.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a submenu or a bad position
HMENU GetSubMenu(HMENU menu, int position);
WideString GetMenuText(HMENU menu, int position);

// Returns the chosen command with TPM_RETURNCMD (0 when dismissed); otherwise posts
// WM_COMMAND to the owner and returns whether an item was chosen.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params);

// The user's part. `open` lists the positions of the submenus opened in turn, `choose` the
// item then clicked in the last one; -1 dismisses (Escape or a click outside). A step that
// names a missing, disabled or non-popup item, or a choice of a separator, disabled item or
// submenu, dismisses the menu.
struct PopupMenuScript {
  std::vector<int> open;
  int choose = -1;
};
void QueuePopupMenuScript(const PopupMenuScript& script);
void ClearPopupMenuScripts();

// A record of one tracking: where and how it was asked for, and the items of every menu as
// it was shown (the top menu first, then each submenu opened).
struct ShownMenuItem {
  WideString text;
  UINT flags = 0;
  UINT_PTR id = 0;
};
struct PopupMenuTrace {
  int x = 0, y = 0;
  UINT flags = 0;
  HWND owner = nullptr;
  std::vector<std::vector<ShownMenuItem>> menus;
  UINT_PTR result = 0;
  bool scripted = false;  // the tracking took a queued script (else it was dismissed)
};
std::vector<PopupMenuTrace> TakePopupMenuTraces();
int LiveMenuCount();  // menus not yet destroyed, for leak checks
// A system out of menu handles: CreatePopupMenu answers null while set.
void SetMenuCreationRefused(bool refused);

}  // namespace win
