#include "gui/bridge/VPG_HWNDBridge.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/module/MakerPrefix.h"
#include "core/module/ModuleGlobals.h"
#include "gui/bridge/BridgeWindowList.h"
#include "gui/event/EventUtils.h"
#include "gui/menupanes/PopupRunnerWin.h"
#include "win/DeviceContext.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

using namespace win;
using VexaPluginFramework::InterfaceFromGUIToHost;

namespace {

// The plug-in file's window class: named from the maker's prefix and the module handle so
// every plug-in file loaded in a process registers its own.
struct WindowClassInfo {
  WideString baseName;
  int windowLongs = 2;
  ATOM atom = 0;
  WNDPROC proc = &VexaPluginFramework::BridgeWindowProc;
  WideString className;

  WindowClassInfo() {
    for (const char* p = VexaPluginFramework::kMakerDomainPrefix; *p; ++p)
      baseName.push_back(char16_t(*p));
  }
  ~WindowClassInfo() {
    if (atom) UnregisterClassW(className.c_str(), VexaPluginFramework::GetModuleInstance());
  }

  bool Register() {
    if (atom) return true;
    char name[201];
    std::snprintf(name, sizeof name, "%s.%p", VexaPluginFramework::kMakerDomainPrefix,
                  VexaPluginFramework::GetModuleInstance());
    className.clear();
    for (const char* p = name; *p; ++p) className.push_back(char16_t(*p));
    WNDCLASSEXW wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = 8 * windowLongs;
    wc.hInstance = VexaPluginFramework::GetModuleInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className.c_str();
    atom = RegisterClassExW(&wc);
    return atom != 0;
  }
};

WindowClassInfo& ClassInfo() {
  static WindowClassInfo info;
  return info;
}

}  // namespace

VPG_HWNDBridge::VPG_HWNDBridge(HWND window, InterfaceFromGUIToHost* host)
    : fWindow(window), fHost(host) {
  VexaPluginFramework::RegisterBridgeWindow(fWindow);  // the first bridge starts the timer
  RegisterDragDrop(fWindow, static_cast<IDropTarget*>(this));
  // What the host (or a test) reads of the window: the pixels of the last paint.
  SetWindowPixelSource(fWindow, [this](WindowPixels& out) {
    if (!fRenderTarget || !fRenderTarget->GetBitmap()) return false;
    const gfx::Bitmap& bitmap = *fRenderTarget->GetBitmap();
    out.width = bitmap.Width();
    out.height = bitmap.Height();
    const uint32_t* pixels = bitmap.Pixels();
    out.pixels.assign(pixels, pixels + size_t(out.width) * out.height);
    return true;
  });
}

VPG_HWNDBridge::~VPG_HWNDBridge() noexcept {
  if (!fWindowGone) WindowDestroyed();
  fContext.reset();
  fRenderTarget.reset();
}

void VPG_HWNDBridge::WindowDestroyed() {
  fWindowGone = true;
  fHost = nullptr;
  VexaPluginFramework::UnregisterBridgeWindow(fWindow);
  SetWindowPixelSource(fWindow, {});
}

VPG_HWNDBridge* VPG_HWNDBridge::FromWindow(HWND window) {
  return reinterpret_cast<VPG_HWNDBridge*>(GetWindowLongPtrW(window, kBridgeLong));
}

// ---- host interface ----

void VPG_HWNDBridge::Draw(CG::Context& context, const QD::Rect& area) {
  if (!IsVisible()) return;
  const QD::Rect what = area.IsEmpty() ? PluginSubpane::GetFrame() : area;
  CG::ContextStateSaver saver(context);
  PluginCompoundPane::Draw(context, what);
  if (IsHighlighted()) {
    CG::ContextStateSaver highlight(context);
    DrawHighlight(context);
  }
}

void VPG_HWNDBridge::NoteActivity() {
  if (fHost) fHost->UserActivity();
}

bool VPG_HWNDBridge::Wheel(const QD::Point& point, int steps, bool vertical, Modifiers modifiers) {
  const bool handled = PluginCompoundPane::Wheel(point, steps, vertical, modifiers);
  if (handled) NoteActivity();
  return handled;
}

bool VPG_HWNDBridge::MouseDown(const QD::Point& point, Modifiers modifiers) {
  const bool handled = PluginCompoundPane::MouseDown(point, modifiers);
  if (handled)
    NoteActivity();
  else if (PluginSubpane* focused = GetFocusedChild())
    focused->LoseFocus();
  return handled;
}

bool VPG_HWNDBridge::KeyDown(KeyEvent& event) {
  const bool handled = PluginCompoundPane::KeyDown(event);
  if (handled) NoteActivity();
  return handled;
}

void VPG_HWNDBridge::Activate(bool active) {
  if (active && !fMinimized) SetFocus(fWindow);
  SetActive(active);
}

// ---- panes' requests ----

void VPG_HWNDBridge::RequestFocus(PluginSubpane* pane) {
  SetFocus(fWindow);
  PluginCompoundPane::SetFocusedChild(pane);
}

PluginSubpane* VPG_HWNDBridge::AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int setId,
                                                   int index, PluginCompoundPane* parent) {
  if (!pane) return nullptr;
  pane->SetFrame(GetLayoutRect(setId, index));
  return (parent ? parent : static_cast<PluginCompoundPane*>(this))->AddChild(pane);
}

void VPG_HWNDBridge::InvalRect(const QD::Rect& r) {
  RECT rect;
  SetRect(&rect, r.left, r.top, r.right, r.bottom);
  InvalidateRect(fWindow, &rect, 0);
}

QD::Point VPG_HWNDBridge::GetGlobalOffset() {
  RECT r;
  if (!GetWindowRect(fWindow, &r)) return QD::Point();
  return QD::Point(int16_t(r.top), int16_t(r.left));
}

CG::Point VPG_HWNDBridge::RootToWindowScaleFactor() {
  const float scale = Dpi() / 96.0f;
  return CG::Point(scale, scale);
}

void VPG_HWNDBridge::SetFocusedChild(PluginSubpane* pane) {
  SetFocus(fWindow);
  PluginCompoundPane::SetFocusedChild(pane);
}

void VPG_HWNDBridge::FrameChanged(const QD::Rect&) {
  const QD::Rect& frame = PluginSubpane::GetFrame();
  const float scale = Dpi() / 96.0f;
  const int cx = int(scale * float(frame.Width()));
  const int cy = int(scale * float(frame.Height()));
  if (fHost) fHost->SizeChanged(cx, cy);
  SetWindowPos(fWindow, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateWindow(fWindow);
}

void VPG_HWNDBridge::TrackMouse(const QD::Point& point, bool buttonDown) {
  if (point == fLastMousePoint) return;  // the system repeats moves
  fLastMousePoint = point;
  if (Contains(point)) {
    if (fMouseOverRoot) {
      PluginCompoundPane::MouseMove(point, buttonDown);
    } else {
      fMouseOverRoot = true;
      MouseEnter(point, buttonDown);
    }
  } else if (fMouseOverRoot) {
    fMouseOverRoot = false;
    MouseExit(buttonDown);
  }
}

// ---- painting ----

float VPG_HWNDBridge::Dpi() const {
  if (fRenderTarget) return fRenderTarget->GetDpi();
  return float(GetDpiForWindow(fWindow));
}

CG::Point VPG_HWNDBridge::PixelsToDips(const CG::Point& p) const {
  const float dpi = Dpi();
  return CG::Point(96.0f / dpi * p.x, 96.0f / dpi * p.y);
}

CG::Point VPG_HWNDBridge::DipsToPixels(const CG::Point& p) const {
  const float dpi = Dpi();
  return CG::Point(dpi / 96.0f * p.x, dpi / 96.0f * p.y);
}

bool VPG_HWNDBridge::EnsureRenderTarget(HRESULT& failure) {
  if (fRenderTarget) return true;
  RECT r;
  GetWindowRect(fWindow, &r);
  std::shared_ptr<gfx::RenderTarget> target(gfx::RenderTarget::ForWindow(
      uint32_t(std::max(0, int(r.right - r.left))), uint32_t(std::max(0, int(r.bottom - r.top))),
      float(GetDpiForWindow(fWindow))));
  if (!target) {
    failure = E_FAIL;
    return false;
  }
  fRenderTarget = std::move(target);
  fContext = std::make_unique<CG::ContextWin>(fRenderTarget);
  return true;
}

void VPG_HWNDBridge::ClearBackground() {
  if (!fHostBackground) {
    fRenderTarget->Clear(nullptr);
    return;
  }
  // The pixel just above the window's top-left corner, read from the host window behind it.
  HWND ancestor = fWindow;
  if (HWND parent = win::GetParent(fWindow)) {
    ancestor = parent;
    if (HWND grand = win::GetParent(parent)) ancestor = grand;
  }
  POINT p{0, -1};
  ClientToScreen(fWindow, &p);
  ScreenToClient(ancestor, &p);
  COLORREF colour = CLR_INVALID;
  if (HDC dc = GetDC(ancestor)) {
    colour = GetPixel(dc, p.x, p.y);
    ReleaseDC(ancestor, dc);
  }
  const gfx::ColorF c{GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f,
                      GetBValue(colour) / 255.0f, 1.0f};
  fRenderTarget->Clear(&c);
}

HRESULT VPG_HWNDBridge::OnPaint() {
  HRESULT failure = S_OK;
  if (!EnsureRenderTarget(failure)) return failure;
  // Keep hold of both even if a pane's drawing replaces them.
  std::shared_ptr<gfx::RenderTarget> target = fRenderTarget;
  CG::ContextWin& context = *fContext;
  target->BeginDraw();
  // Whatever a pane throws, the target leaves drawing and the context's stacks unwind.
  struct EndDrawGuard {
    gfx::RenderTarget& target;
    bool armed = true;
    ~EndDrawGuard() {
      if (armed) target.EndDraw();
    }
  } endDraw{*target};
  target->SetTransform(gfx::Matrix3x2());
  ClearBackground();
  {
    // Back to this depth however the panes leave: one that throws after its own SaveState
    // would otherwise leave a level behind for every paint.
    struct StateGuard {
      CG::ContextWin& context;
      size_t depth;
      ~StateGuard() {
        while (context.StateDepth() > depth) context.RestoreState();
      }
    } states{context, context.StateDepth()};
    context.SaveState();
    PluginCompoundPane::Draw(context, PluginSubpane::GetFrame());
    if (IsHighlighted()) DrawHighlight(context);
  }
  endDraw.armed = false;
  const HRESULT result = target->EndDraw();
  if (result == gfx::D2DERR_RECREATE_TARGET) {
    // Device lost: a new target and context at the next paint.
    fContext.reset();
    fRenderTarget.reset();
    return S_OK;
  }
  return result;
}

void VPG_HWNDBridge::OnSize(int width, int height, bool minimized) {
  fMinimized = minimized;
  if (fRenderTarget && width > 0 && height > 0) {
    fRenderTarget->Resize(uint32_t(width), uint32_t(height));
    fContext->ResetToTargetSize();
  }
}

// ---- messages ----

QD::Point VPG_HWNDBridge::MessagePoint(LPARAM lParam) const {
  const CG::Point pixels(float(GET_X_LPARAM(lParam)), float(GET_Y_LPARAM(lParam)));
  return PixelsToDips(pixels).ToQDPoint();
}

namespace {
ModifierKeys::Modifiers MouseModifiers(UINT message, WPARAM wParam) {
  ModifierKeys::Modifiers m = GetModifierKeys();
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    m.SetControl((wParam & MK_CONTROL) != 0 || message == WM_RBUTTONDOWN);
    m.SetShift((wParam & MK_SHIFT) != 0 && message == WM_LBUTTONDOWN);
  } else {
    m.SetControl((wParam & MK_CONTROL) != 0);
    m.SetShift((wParam & MK_SHIFT) != 0);
  }
  return m;
}
}  // namespace

LRESULT VPG_HWNDBridge::OnButton(UINT message, WPARAM wParam, LPARAM lParam, bool down) {
  const ModifierKeys::Modifiers modifiers = MouseModifiers(message, wParam);
  const QD::Point point = MessagePoint(lParam);
  bool handled;
  if (down) {
    // A drag loop started inside the press captures the mouse for this window.
    struct TrackingWindow {
      HWND previous;
      explicit TrackingWindow(HWND w) : previous(SwapCaptureWindow(w)) {}
      ~TrackingWindow() { RestoreCaptureWindow(previous); }
    } tracking(fWindow);
    handled = MouseDown(point, modifiers);
  } else {
    handled = MouseUp(point, modifiers);
  }
  return handled ? 0 : DefWindowProcW(fWindow, message, wParam, lParam);
}

LRESULT VPG_HWNDBridge::OnWheel(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool vertical = message == WM_MOUSEWHEEL;
  RECT r;
  GetWindowRect(fWindow, &r);
  const QD::Point screen(int16_t(GET_Y_LPARAM(lParam) - r.top),
                         int16_t(GET_X_LPARAM(lParam) - r.left));
  UINT lines = 1;
  if (!SystemParametersInfoW(vertical ? SPI_GETWHEELSCROLLLINES : SPI_GETWHEELSCROLLCHARS, 0,
                             &lines, 0))
    lines = 1;
  if (lines == 0) return 0;
  const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;  // partial deltas are dropped
  if (steps == 0) return 0;
  const ModifierKeys::Modifiers modifiers = MouseModifiers(message, wParam);
  const QD::Point point = PixelsToDips(screen.ToCGPoint()).ToQDPoint();
  const bool handled = PluginCompoundPane::Wheel(point, steps, vertical, modifiers);
  return handled ? 0 : DefWindowProcW(fWindow, message, wParam, lParam);
}

LRESULT VPG_HWNDBridge::OnKey(UINT message, WPARAM wParam, LPARAM lParam) {
  const int vk = int(wParam & 0xFF);
  const ModifierKeys::Modifiers modifiers = GetModifierKeys();
  const TranslatedKey key = TranslateVirtualKey(vk, modifiers);
  KeyEvent event(key.characters, GetKeyCode(vk), modifiers, key.deadKey, vk);
  event.action = GetKeyActionInterpreter()->GetAction(event);
  if (KeyDown(event)) return 0;
  // Keys the editor does not use (host shortcuts, Alt combinations) go to the host.
  return SendMessageW(win::GetParent(fWindow), message, wParam, lParam);
}

LRESULT VPG_HWNDBridge::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      OnSize(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)), wParam == SIZE_MINIMIZED);
      return 0;
    case WM_ACTIVATE: Activate(LOWORD(wParam) != WA_INACTIVE); return 0;
    case WM_SETFOCUS: Focus(true); return 0;
    case WM_KILLFOCUS: Focus(false); return 0;
    case WM_PAINT:
      OnPaint();
      ValidateRect(fWindow, nullptr);
      return 0;
    case WM_ERASEBKGND: return 0;
    case WM_MOUSEACTIVATE: Activate(true); return DefWindowProcW(fWindow, message, wParam, lParam);
    case WM_CHILDACTIVATE: Activate(win::GetParent(fWindow) == GetActiveWindow()); return 0;
    case WM_DISPLAYCHANGE: InvalidateRect(fWindow, nullptr, 0); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKey(message, wParam, lParam);
    case WM_CHAR: return 0;
    case WM_INITMENUPOPUP:
      if (fActivePopupRunner) fActivePopupRunner->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_MOUSEMOVE: TrackMouse(MessagePoint(lParam), (wParam & MK_LBUTTON) != 0); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return OnButton(message, wParam, lParam, true);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return OnButton(message, wParam, lParam, false);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: return OnWheel(message, wParam, lParam);
    case WM_USER: Tick(); return DefWindowProcW(fWindow, message, wParam, lParam);
    default: return DefWindowProcW(fWindow, message, wParam, lParam);
  }
}

namespace VexaPluginFramework {

LRESULT BridgeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) return DefWindowProcW(window, message, wParam, lParam);
  VPG_HWNDBridge* bridge = VPG_HWNDBridge::FromWindow(window);
  if (message == WM_DESTROY) {
    SetWindowLongPtrW(window, VPG_HWNDBridge::kBridgeLong, 0);
    if (bridge) {
      // The system must not call into the bridge any more, nor the bridge into the host
      // view, which goes with its window; the window's reference goes, and the last
      // reference deletes the bridge.
      RevokeDragDrop(window);
      bridge->WindowDestroyed();
      bridge->COMRelease();
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // Before the bridge exists (during creation) and after it is gone: default handling.
  if (!bridge) return DefWindowProcW(window, message, wParam, lParam);
  // A modal loop inside the handling (a drag, a menu) dispatches the host's messages, and
  // the host may close the window there: the bridge and its panes stay until the handling
  // that runs in them has returned.
  bridge->COMAddRef();
  struct Hold {
    VPG_HWNDBridge* bridge;
    ~Hold() { bridge->COMRelease(); }
  } hold{bridge};
  try {
    return bridge->HandleMessage(message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND CreateBridgeWindow(HWND parent, InterfaceFromGUIToHost* host) {
  WindowClassInfo& info = ClassInfo();
  const DWORD style = parent ? (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
                             : (WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  HWND window = nullptr;
  for (int attempt = 0; attempt < 2 && !window; ++attempt) {
    if (!info.Register()) throw std::runtime_error("OS error");
    window = CreateWindowExW(0, info.className.c_str(), info.baseName.c_str(), style, 0, 0, 0, 0,
                             parent, nullptr, GetModuleInstance(), nullptr);
    if (!window) info.atom = 0;  // the class went away (the system was reset): register again
  }
  if (!window) throw std::runtime_error("OS error");
  SetWindowLongPtrW(window, VPG_HWNDBridge::kHostLong, reinterpret_cast<LONG_PTR>(host));
  VPG_HWNDBridge* bridge;
  try {
    bridge = new VPG_HWNDBridge(window, host);
  } catch (...) {
    DestroyWindow(window);
    throw;
  }
  SetWindowLongPtrW(window, VPG_HWNDBridge::kBridgeLong, reinterpret_cast<LONG_PTR>(bridge));
  return window;
}

}  // namespace VexaPluginFramework
