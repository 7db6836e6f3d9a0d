#include "shell/ZunVST3SupportPane.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "shell/BundleResources.h"
#include "shell/HostReports.h"
#include "shell/VSTWrapper.h"
#include "shell/ZUNApplication.h"
#include "shell/ZunVST3SupportEffect.h"
#include "win/DeviceContext.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

using namespace Steinberg;

namespace bridge {
namespace {

std::mutex gDisplayMutex;
bool gDisplayAllowed = true;
bool gDisplayTried = false;
Display* gDisplay = nullptr;

// The connection goes with the library's statics, before its code is unmapped.
struct DisplayCloser {
  ~DisplayCloser() {
    if (gDisplay) XCloseDisplay(gDisplay);
    gDisplay = nullptr;
  }
} gDisplayCloser;

}  // namespace

void* EditorDisplay() {
  std::lock_guard lock(gDisplayMutex);
  if (!gDisplayAllowed) return nullptr;
  if (!gDisplayTried) {
    gDisplayTried = true;
    gDisplay = XOpenDisplay(nullptr);
  }
  return gDisplay;
}

void SetEditorDisplayAllowed(bool allowed) {
  std::lock_guard lock(gDisplayMutex);
  gDisplayAllowed = allowed;
}

}  // namespace bridge

namespace {

constexpr uint32_t kBackground = 0xFF202020;  // premultiplied BGRA: where no view draws
int gPaneWindows = 0;  // windows of the pane's class; all on the host's main thread

// The pixels of `window`'s children with pixel sources, drawn bottom first over the
// background: the view draws into windows of its own inside the pane's.
bool ComposeChildren(win::HWND window, win::WindowPixels& out) {
  win::RECT client{};
  if (!win::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return false;
  out.width = static_cast<uint32_t>(client.right);
  out.height = static_cast<uint32_t>(client.bottom);
  out.pixels.assign(size_t(out.width) * out.height, kBackground);
  std::vector<win::HWND> children;
  for (win::HWND c = win::GetWindow(window, win::GW_CHILD); c;
       c = win::GetWindow(c, win::GW_HWNDNEXT))
    children.push_back(c);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    win::WindowPixels child;
    const bool shown = win::GetWindowLongPtrW(*it, win::GWL_STYLE) & win::WS_VISIBLE;
    if (!shown || !win::PrintWindowPixels(*it, &child)) continue;
    win::POINT at{0, 0};
    win::ClientToScreen(*it, &at);
    win::ScreenToClient(window, &at);
    for (uint32_t y = 0; y < child.height; ++y) {
      const int64_t ty = at.y + int64_t(y);
      if (ty < 0 || ty >= out.height) continue;
      for (uint32_t x = 0; x < child.width; ++x) {
        const int64_t tx = at.x + int64_t(x);
        if (tx < 0 || tx >= out.width) continue;
        out.pixels[size_t(ty) * out.width + size_t(tx)] = child.pixels[size_t(y) * child.width + x];
      }
    }
  }
  return true;
}

}  // namespace

ZunVST3SupportPane::ZunVST3SupportPane(ZunVST3SupportEffect& effect) : fEffect(&effect) {}

ZunVST3SupportPane::~ZunVST3SupportPane() {
  CloseView();
  if (fEffect) {
    if (fEffect->Pane() != this) bridge::ReportAssert("fMyPane != NULL");
    fEffect->PaneGone(this);
  }
  fView = nullptr;
}

bool ZunVST3SupportPane::QueryFeature(int32_t option, intptr_t, bool* answer) {
  switch (option) {
    case 2:
    case 3:
      if (answer) *answer = true;
      return true;
    case 4:
      if (answer) *answer = false;
      return true;
    default: return false;
  }
}

void ZunVST3SupportPane::CreateView() {
  if (!fEffect || !fEffect->Wrapper()) return;
  try {
    OpenView();
  } catch (...) {
    // The pane stays closed.
  }
}

IZunEffect* ZunVST3SupportPane::GetEffect() { return fEffect; }

tresult ZunVST3SupportPane::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (IdsEqual(iid, FUnknown::iid) || IdsEqual(iid, IPlugFrame::iid)) {
    addRef();
    *obj = static_cast<IPlugFrame*>(this);
    return kResultOk;
  }
  // Linux views register their timers and descriptors with the host's run loop.
  if (IdsEqual(iid, Linux::IRunLoop::iid)) {
    auto* loop = static_cast<Linux::IRunLoop*>(Vst::ZUNApplication::Get());
    loop->addRef();
    *obj = loop;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult ZunVST3SupportPane::resizeView(IPlugView*, ViewRect* newSize) {
  // The view asking may be another object of the plug-in's: the held view is the one resized.
  if (fAttached && fView) fView->onSize(newSize);
  if (fAttached) SyncSize();
  return kResultOk;
}

void ZunVST3SupportPane::OpenView() {
  if (fAttached) return;
  if (!fEffect || !fEffect->Wrapper()) {
    bridge::ReportAssert("fEffect->CanOpenUI()");
    return;
  }
  fViewWrapper = fEffect->Wrapper();
  try {
    vst3::IPtr<IPlugView> view = fViewWrapper->CreateEditorView();
    fView = view;
    if (!fView) {
      fViewWrapper = nullptr;
      return;
    }
    // Linux: a real X11 window when there is a display, else the headless window for the
    // project's own views.
    fPlatformType = nullptr;
    if (bridge::EditorDisplay() &&
        fView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) == kResultTrue)
      fPlatformType = kPlatformTypeX11EmbedWindowID;
    else if (fView->isPlatformTypeSupported(kPlatformTypeHWND) == kResultTrue)
      fPlatformType = kPlatformTypeHWND;
    if (!fPlatformType) {
      fView = nullptr;
      fViewWrapper = nullptr;
      return;
    }
    fView->setFrame(this);
    ViewRect size;
    fView->getSize(&size);
    MakeWindows(size);
    fAttached = true;
    void* parent = fPlatformType == kPlatformTypeHWND ? static_cast<void*>(fWindow)
                                                      : reinterpret_cast<void*>(fX11Window);
    if (fView->attached(parent, fPlatformType) != kResultOk) {
      // A view that refuses the window is not shown.
      fView->setFrame(nullptr);
      ForgetView();
      return;
    }
    if (fSite) fSite->AttachWindow(IZunPaneSite::kWindowCode, fWindow, 0);
    SyncSize();
  } catch (...) {
    ForgetView();
  }
}

void ZunVST3SupportPane::CloseView() {
  if (fAttached) {
    try {
      fView->removed();
      fView->setFrame(nullptr);
    } catch (...) {
    }
  }
  ForgetView();
}

void ZunVST3SupportPane::ForgetView() {
  fAttached = false;
  fViewWrapper = nullptr;
  fView = nullptr;
  DestroyWindows();
}

void ZunVST3SupportPane::SyncSize() {
  if (!fAttached || !fView) return;
  ViewRect rect;
  fView->getSize(&rect);
  const int32 width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (fWindow)
    win::SetWindowPos(fWindow, nullptr, 0, 0, width, height,
                      win::SWP_NOACTIVATE | win::SWP_NOZORDER | win::SWP_NOMOVE);
  if (fX11Window) {
    if (auto* display = static_cast<Display*>(bridge::EditorDisplay())) {
      XResizeWindow(display, fX11Window, static_cast<unsigned>(std::max(width, 1)),
                    static_cast<unsigned>(std::max(height, 1)));
      XFlush(display);
    }
  }
  if (fSite) fSite->SizeChanged(static_cast<int16_t>(height), static_cast<int16_t>(width));
}

void ZunVST3SupportPane::MakeWindows(const ViewRect& size) {
  // The class lives while pane windows do: a library loaded again never meets a class whose
  // procedure was unloaded with it.
  if (gPaneWindows++ == 0) {
    win::WNDCLASSEXW wc;
    wc.cbSize = 80;
    wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &ZunVST3SupportPane::WindowProc;
    wc.hInstance = BundleResources::Bundle();  // reports "fBundle != nullptr" when missing
    wc.lpszClassName = kWindowClass;
    win::RegisterClassExW(&wc);
  }
  const int width = size.right - size.left, height = size.bottom - size.top;
  fWindow = win::CreateWindowExW(0, kWindowClass, u"", win::WS_POPUP, 0, 0, width, height, nullptr,
                                 nullptr, BundleResources::RecordedBundle(), nullptr);
  fCountsWindow = true;
  if (!fWindow) throw std::runtime_error("no window");
  win::HWND window = fWindow;
  win::SetWindowPixelSource(
      window, [window](win::WindowPixels& out) { return ComposeChildren(window, out); });
  if (fPlatformType == kPlatformTypeX11EmbedWindowID) {
    auto* display = static_cast<Display*>(bridge::EditorDisplay());
    if (!display) throw std::runtime_error("no display");
    const int screen = DefaultScreen(display);
    fX11Window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(std::max(width, 1)),
                                     static_cast<unsigned>(std::max(height, 1)), 0,
                                     BlackPixel(display, screen), BlackPixel(display, screen));
    XMapWindow(display, fX11Window);
    XFlush(display);
  }
}

void ZunVST3SupportPane::DestroyWindows() {
  if (fX11Window) {
    if (auto* display = static_cast<Display*>(bridge::EditorDisplay())) {
      XDestroyWindow(display, fX11Window);
      XFlush(display);
    }
    fX11Window = 0;
  }
  if (fWindow) {
    win::SetWindowPixelSource(fWindow, {});
    win::DestroyWindow(fWindow);
    fWindow = nullptr;
  }
  if (fCountsWindow) {
    fCountsWindow = false;
    if (--gPaneWindows == 0) win::UnregisterClassW(kWindowClass, BundleResources::RecordedBundle());
  }
}

win::LRESULT ZunVST3SupportPane::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                            win::LPARAM lParam) {
  // Keys go on to the parent as well, so that the host keeps its shortcuts.
  switch (message - 0x100) {
    case 0:
    case 1:
    case 4:
    case 5:
      if (win::HWND parent = win::GetParent(window))
        win::SendMessageW(parent, message, wParam, lParam);
      break;
    default: break;
  }
  return win::DefWindowProcW(window, message, wParam, lParam);
}
