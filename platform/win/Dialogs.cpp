#include "win/Dialogs.h"

#include <algorithm>
#include <map>

#include "win/Clock.h"
#include "win/CodePage.h"
#include "win/DialogScripts.h"
#include "win/Menus.h"
#include "win/MessageQueue.h"
#include "win/Utf8.h"
#include "win/Window.h"

namespace win {
namespace {

// Dialogs live on their thread's loop; their bookkeeping is touched from that thread only.
struct ControlData {
  DialogControl kind;
  std::string text;
  int rangeMin = 0, rangeMax = 100, position = 0;
};

struct DialogData {
  const DialogTemplate* tmpl = nullptr;
  DLGPROC proc = nullptr;
  std::vector<std::pair<int, HWND>> controls;  // template order
  bool ended = false;
  intptr_t result = 0;
};

thread_local std::map<HWND, DialogData> tDialogs;
thread_local std::map<HWND, ControlData> tControls;

constexpr char16_t kDialogClass[] = u"VexaDialog";
constexpr char16_t kControlClass[] = u"VexaDialogControl";

LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = tControls.find(window);
  if (message == WM_NCDESTROY) {
    if (it != tControls.end()) tControls.erase(it);
    return 0;
  }
  if (it == tControls.end()) return DefWindowProcW(window, message, wParam, lParam);
  ControlData& c = it->second;
  switch (message) {
    case WM_SETTEXT:
      c.text = lParam != 0 ? ToUtf8(reinterpret_cast<const WideChar*>(lParam)) : std::string();
      InvalidateRect(window, nullptr, 1);
      return 1;
    case PBM_SETRANGE32: {
      const int old = c.rangeMin | (c.rangeMax << 16);
      c.rangeMin = static_cast<int>(wParam);
      c.rangeMax = static_cast<int>(lParam);
      c.position = std::clamp(c.position, c.rangeMin, std::max(c.rangeMin, c.rangeMax));
      InvalidateRect(window, nullptr, 1);
      return old;
    }
    case PBM_SETPOS: {
      const int old = c.position;
      c.position =
          std::clamp(static_cast<int>(wParam), c.rangeMin, std::max(c.rangeMin, c.rangeMax));
      InvalidateRect(window, nullptr, 1);
      return old;
    }
    case PBM_GETPOS: return c.position;
    case PBM_GETRANGE: return wParam != 0 ? c.rangeMin : c.rangeMax;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = tDialogs.find(window);
  if (it == tDialogs.end()) return DefWindowProcW(window, message, wParam, lParam);
  DLGPROC proc = it->second.proc;
  const LRESULT handled = proc != nullptr ? proc(window, message, wParam, lParam) : 0;
  if (message == WM_NCDESTROY) {
    tDialogs.erase(window);
    return 0;
  }
  if (handled != 0) return handled;
  if (message == WM_CLOSE) return 0;  // a dialog ends through EndDialog only
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW wc;
  wc.style = CS_GLOBALCLASS;
  wc.hInstance = instance;
  wc.lpfnWndProc = DialogProc;
  wc.lpszClassName = kDialogClass;
  RegisterClassExW(&wc);  // fails harmlessly once registered
  wc.lpfnWndProc = ControlProc;
  wc.lpszClassName = kControlClass;
  RegisterClassExW(&wc);
}

WideString Widen(const std::string& utf8) {
  WideString out;
  NarrowToWide(utf8.data(), static_cast<int>(utf8.size()), out, CP_UTF8);
  return out;
}

}  // namespace

int DialogUnitsToPixelsX(int units) { return (units * kDialogBaseUnitX + 2) / 4; }
int DialogUnitsToPixelsY(int units) { return (units * kDialogBaseUnitY + 4) / 8; }

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner,
                                DLGPROC proc, LPARAM param) {
  RegisterClasses(instance);
  const int w = DialogUnitsToPixelsX(tmpl.cx);
  const int h = DialogUnitsToPixelsY(tmpl.cy);
  const WideString caption = Widen(tmpl.caption);
  HWND dialog = CreateWindowExW(0, kDialogClass, caption.c_str(), WS_POPUP | tmpl.style, 0, 0, w, h,
                                owner, nullptr, instance, nullptr);
  if (dialog == nullptr) return nullptr;
  DialogData& data = tDialogs[dialog];
  data.tmpl = &tmpl;
  for (const DialogItem& item : tmpl.items) {
    const WideString text = Widen(item.text);
    HWND control = CreateWindowExW(
        0, kControlClass, text.c_str(), WS_CHILD | WS_VISIBLE | item.style,
        DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y), DialogUnitsToPixelsX(item.cx),
        DialogUnitsToPixelsY(item.cy), dialog, nullptr, instance, nullptr);
    if (control == nullptr) {
      DestroyWindow(dialog);
      return nullptr;
    }
    SetWindowLongPtrW(control, GWLP_ID, item.id);
    tControls[control] = ControlData{item.kind, item.text};
    data.controls.emplace_back(item.id, control);
  }
  data.proc = proc;
  proc(dialog, WM_INITDIALOG, 0, param);
  ShowWindow(dialog, SW_SHOW);
  return dialog;
}

intptr_t DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner,
                                 DLGPROC proc, LPARAM param, UINT passMs) {
  HWND dialog = CreateDialogIndirectParamW(instance, tmpl, owner, proc, param);
  if (dialog == nullptr) return -1;
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, 0);
  DialogScript script;
  if (!TakeDialogScript(tmpl.resourceId, script)) script = {};
  size_t pressed = 0;
  while (!IsDialogEnded(dialog)) {
    if (pressed < script.presses.size()) PressDialogButton(dialog, script.presses[pressed++]);
    MSG msg;
    while (!IsDialogEnded(dialog) && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!IsDialogEnded(dialog)) Sleep(passMs);
  }
  auto it = tDialogs.find(dialog);  // gone when something destroyed it meanwhile
  const intptr_t result = it != tDialogs.end() ? it->second.result : -1;
  if (ownerWasEnabled) EnableWindow(owner, 1);
  DestroyWindow(dialog);
  return result;
}

BOOL EndDialog(HWND dialog, intptr_t result) {
  auto it = tDialogs.find(dialog);
  if (it == tDialogs.end()) return 0;
  it->second.ended = true;
  it->second.result = result;
  return 1;
}

BOOL IsDialogEnded(HWND dialog) {
  auto it = tDialogs.find(dialog);
  return it == tDialogs.end() || it->second.ended;
}

HWND GetDlgItem(HWND dialog, int id) {
  auto it = tDialogs.find(dialog);
  if (it == tDialogs.end()) return nullptr;
  for (const auto& [controlId, control] : it->second.controls)
    if (controlId == id) return control;
  return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, const WideChar* text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr &&
         SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

BOOL SetDlgItemTextUtf8(HWND dialog, int id, const std::string& text) {
  const WideString wide = Widen(text);
  return SetDlgItemTextW(dialog, id, wide.c_str());
}

std::string GetDlgItemTextUtf8(HWND dialog, int id) {
  auto it = tControls.find(GetDlgItem(dialog, id));
  return it != tControls.end() ? it->second.text : std::string();
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL PressDialogButton(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  auto it = tControls.find(control);
  if (it == tControls.end() || it->second.kind != DialogControl::Button ||
      !IsWindowEnabled(control))
    return 0;
  SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF),
               reinterpret_cast<LPARAM>(control));
  return 1;
}

bool GetDialogState(HWND dialog, DialogState& out) {
  auto it = tDialogs.find(dialog);
  if (it == tDialogs.end()) return false;
  const DialogTemplate& tmpl = *it->second.tmpl;
  out = {};
  out.tmpl = &tmpl;
  out.caption = tmpl.caption;
  RECT client;
  GetClientRect(dialog, &client);
  out.width = client.right;
  out.height = client.bottom;
  for (size_t i = 0; i < it->second.controls.size(); ++i) {
    HWND control = it->second.controls[i].second;
    const ControlData& c = tControls[control];
    DialogControlState s{c.kind,
                         it->second.controls[i].first,
                         tmpl.items[i].style,
                         {},
                         c.text,
                         c.rangeMin,
                         c.rangeMax,
                         c.position};
    GetWindowRect(control, &s.rect);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    s.rect.left -= origin.x;
    s.rect.right -= origin.x;
    s.rect.top -= origin.y;
    s.rect.bottom -= origin.y;
    out.controls.push_back(std::move(s));
  }
  return true;
}

}  // namespace win
