#pragma once
// Headless windows: classes registered per module with a window procedure and extra
// bytes for user slots, child and popup windows with geometry, visibility, focus, the
// active window, invalidation and painting. A window belongs to the thread that created
// it; its procedure runs on that thread.
#include "win/Types.h"

namespace win {

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;

// Window-long indices besides the class's extra bytes (0, 8, ...).
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

// SetWindowPos flags and insert-after values.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);  // raised like HWND_TOP

// WM_SIZE kinds and WM_ACTIVATE states.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;
constexpr LRESULT MA_ACTIVATE = 1;

struct WNDCLASSEXW {
  UINT cbSize = sizeof(WNDCLASSEXW);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  void* hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  void* hbrBackground = nullptr;
  const WideChar* lpszMenuName = nullptr;
  const WideChar* lpszClassName = nullptr;
  void* hIconSm = nullptr;
};

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCTW {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  void* hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  const WideChar* lpszName = nullptr;
  const WideChar* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

struct PAINTSTRUCT {
  void* hdc = nullptr;
  BOOL fErase = 0;
  RECT rcPaint;
};

// Classes. A class is found by name within its module, or in any module when it was
// registered with CS_GLOBALCLASS. Registering a name twice in one module fails (0).
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL UnregisterClassW(const WideChar* className, HINSTANCE instance);

// Windows. Position is in the parent's client coordinates for children and in screen
// coordinates for popups; there is no non-client area, so client and window rectangles
// have the same size. Sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE; a WM_NCCREATE or
// WM_CREATE answer of failure destroys the window and returns null.
HWND CreateWindowExW(DWORD exStyle, const WideChar* className, const WideChar* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, void* menu,
                     HINSTANCE instance, void* param);
// Sends WM_DESTROY (parent before children) and WM_NCDESTROY, kills the window's timers,
// releases capture and focus held by it. Only the owning thread may destroy a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND GetAncestorRoot(HWND window);  // the top-level window holding `window`
// GW_CHILD: the topmost child; GW_HWNDNEXT: the sibling below. Null when there is none.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND window, UINT command);

LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);  // returns the old value

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND window, int command);  // returns whether it was visible before
BOOL IsWindowVisible(HWND window);          // the window and all its ancestors
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

BOOL GetWindowRect(HWND window, RECT* out);  // screen coordinates
BOOL GetClientRect(HWND window, RECT* out);  // (0, 0, width, height)
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// The deepest visible, enabled window containing the screen point, topmost first.
HWND WindowFromPoint(POINT screenPoint);

// Focus and activation. SetFocus sends WM_KILLFOCUS and WM_SETFOCUS and returns the old
// focus; SetActiveWindow sends WM_ACTIVATE to the old and the new top-level window.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// Invalidation and painting. A visible window with a non-empty update area receives
// WM_PAINT when its thread's queue has nothing else; BeginPaint/EndPaint, ValidateRect or
// DefWindowProcW(WM_PAINT) empty it. The update area is kept as one bounding rectangle.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // null: the whole client
BOOL ValidateRect(HWND window, const RECT* rect);                // null: everything
BOOL GetUpdateRect(HWND window, RECT* out, BOOL erase);          // whether any is pending
BOOL UpdateWindow(HWND window);  // sends WM_PAINT now when an update is pending
void* BeginPaint(HWND window, PAINTSTRUCT* ps);
BOOL EndPaint(HWND window, const PAINTSTRUCT* ps);

// The default answers: WM_NCCREATE succeeds, WM_PAINT validates, wheel messages go to the
// parent, WM_MOUSEACTIVATE activates, WM_CLOSE destroys; everything else gives 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Rectangle helpers.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT p);  // left and top inside, right and bottom outside

}  // namespace win

namespace win {
// Tests: forgets every window, class, timer, queued message, input state and setting.
void ResetWindowSystem();
}  // namespace win
