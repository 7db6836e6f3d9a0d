#include "win/Window.h"

#include <algorithm>
#include <cstring>

#include "win/MessageQueue.h"
#include "win/Timers.h"
#include "win/detail/System.h"

namespace win {
namespace detail {

bool IsLiveLocked(HWND w) {
  if (!w) return false;
  const auto& all = Sys().windows;
  return std::find(all.begin(), all.end(), w) != all.end();
}

POINT ScreenOriginLocked(HWND w) {
  POINT p;
  for (HWND x = w; x; x = x->parent) {
    p.x += x->x;
    p.y += x->y;
  }
  return p;
}

bool VisibleLocked(HWND w) {
  for (HWND x = w; x; x = x->parent)
    if (!(x->style & WS_VISIBLE)) return false;
  return true;
}

std::shared_ptr<Queue> QueueOfLocked(HWND w) { return IsLiveLocked(w) ? w->queue : nullptr; }

WNDPROC ProcOfLocked(HWND w) { return IsLiveLocked(w) ? w->proc : nullptr; }

namespace {

bool ContainsLocal(HWND w, POINT local) {
  return local.x >= w->x && local.y >= w->y && local.x < w->x + w->width &&
         local.y < w->y + w->height;
}

HWND Descend(HWND w, POINT local) {
  // `local` is in w's parent's client coordinates.
  POINT inner{local.x - w->x, local.y - w->y};
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    HWND c = *it;
    if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && ContainsLocal(c, inner))
      return Descend(c, inner);
  }
  return w;
}

void CollectTree(HWND w, std::vector<HWND>& out) {
  out.push_back(w);
  for (HWND c : w->children) CollectTree(c, out);
}

std::shared_ptr<WindowClass> FindClassLocked(const WideChar* name, HINSTANCE instance) {
  if (!name) return nullptr;
  WideStringView n(name);
  for (auto& c : Sys().classes)
    if (c->name == n && c->instance == instance) return c;
  for (auto& c : Sys().classes)
    if (c->name == n && (c->style & CS_GLOBALCLASS)) return c;
  return nullptr;
}

void UnionRect(RECT& a, const RECT& b) {
  a.left = std::min(a.left, b.left);
  a.top = std::min(a.top, b.top);
  a.right = std::max(a.right, b.right);
  a.bottom = std::max(a.bottom, b.bottom);
}

}  // namespace

HWND WindowFromPointLocked(POINT p) {
  const auto& top = Sys().topLevel;
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    HWND w = *it;
    if ((w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && ContainsLocal(w, p))
      return Descend(w, p);
  }
  return nullptr;
}

bool HasPaintLocked(const Queue& q, HWND* which) {
  for (HWND w : Sys().windows)
    if (w->queue.get() == &q && w->hasUpdate && VisibleLocked(w)) {
      if (which) *which = w;
      return true;
    }
  return false;
}

LRESULT CallProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    Lock lock(Sys().mutex);
    proc = ProcOfLocked(w);
  }
  return proc ? proc(w, message, wParam, lParam) : 0;
}

void RemoveTimersOfLocked(HWND w) {
  for (auto& q : Sys().queues)
    std::erase_if(q->timers, [w](const ThreadTimer& t) { return t.window == w; });
}

void ResetLocked(Lock& lock) {
  System& s = Sys();
  for (HWND w : s.windows) delete w;
  s.windows.clear();
  s.topLevel.clear();
  s.classes.clear();
  for (auto& q : s.queues) {
    q->posted.clear();
    q->input.clear();
    q->timers.clear();
    q->quitPending = false;
    q->keys.fill(0);
  }
  s.focus = s.active = s.capture = nullptr;
  s.cursor = POINT{};
  s.cursorCount = 0;
  s.asyncKeys.fill(0);
  s.settings = SystemSettings{};
  s.monitors.clear();
  s.beeps.clear();
  s.scheduled.clear();
  s.wake.notify_all();
  (void)lock;
}

}  // namespace detail

using namespace detail;

void ResetWindowSystem() {
  Lock lock(Sys().mutex);
  ResetLocked(lock);
}

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbWndExtra > 40000)
    return 0;
  Lock lock(Sys().mutex);
  WideStringView name(wc->lpszClassName);
  if (name.empty()) return 0;
  for (auto& c : Sys().classes)
    if (c->name == name && c->instance == wc->hInstance) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->name = WideString(name);
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->wndExtra = wc->cbWndExtra;
  cls->instance = wc->hInstance;
  cls->cursor = wc->hCursor;
  cls->atom = Sys().nextAtom++;
  Sys().classes.push_back(cls);
  return cls->atom;
}

BOOL UnregisterClassW(const WideChar* className, HINSTANCE instance) {
  if (!className) return 0;
  Lock lock(Sys().mutex);
  auto& classes = Sys().classes;
  WideStringView name(className);
  auto it = std::find_if(classes.begin(), classes.end(),
                         [&](const auto& c) { return c->name == name && c->instance == instance; });
  if (it == classes.end()) return 0;
  for (HWND w : Sys().windows)
    if (w->cls == *it) return 0;  // still in use
  classes.erase(it);
  return 1;
}

HWND CreateWindowExW(DWORD exStyle, const WideChar* className, const WideChar* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, void* menu,
                     HINSTANCE instance, void* param) {
  HWND w;
  {
    Lock lock(Sys().mutex);
    System& s = Sys();
    auto cls = FindClassLocked(className, instance);
    if (!cls) return nullptr;
    if (parent && !IsLiveLocked(parent)) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;
    w = new HWND__;
    w->serial = s.nextSerial++;
    w->cls = cls;
    w->queue = CurrentQueue(lock);
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->x = x;
    w->y = y;
    w->width = std::max(width, 0);
    w->height = std::max(height, 0);
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->instance = instance;
    if (windowName) w->title = windowName;
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = reinterpret_cast<LONG_PTR>(menu);
      parent->children.push_back(w);
    } else {
      w->owner = parent;
      s.topLevel.push_back(w);
    }
    s.windows.push_back(w);
  }
  CREATESTRUCTW cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  auto lp = reinterpret_cast<LPARAM>(&cs);
  if (!SendMessageW(w, WM_NCCREATE, 0, lp) || SendMessageW(w, WM_CREATE, 0, lp) == -1) {
    DestroyWindow(w);
    return nullptr;
  }
  if (!IsWindow(w)) return nullptr;
  SendMessageW(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->width, w->height));
  SendMessageW(w, WM_MOVE, 0, MAKELPARAM(x, y));
  if (style & WS_VISIBLE) SendMessageW(w, WM_SHOWWINDOW, 1, 0);
  return IsWindow(w) ? w : nullptr;
}

BOOL DestroyWindow(HWND window) {
  std::vector<HWND> tree;
  HWND lostCapture = nullptr;
  {
    Lock lock(Sys().mutex);
    System& s = Sys();
    if (!IsLiveLocked(window) || window->destroying) return 0;
    if (window->queue != CurrentQueue(lock)) return 0;
    CollectTree(window, tree);
    for (HWND w : tree) {
      w->destroying = true;
      if (s.capture == w) lostCapture = w, s.capture = nullptr;
      if (s.focus == w) s.focus = nullptr;
      if (s.active == w) s.active = nullptr;
    }
    window->style &= ~WS_VISIBLE;
  }
  if (lostCapture) SendMessageW(lostCapture, WM_CAPTURECHANGED, 0, 0);
  for (HWND w : tree) SendMessageW(w, WM_DESTROY, 0, 0);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) SendMessageW(*it, WM_NCDESTROY, 0, 0);
  Lock lock(Sys().mutex);
  System& s = Sys();
  for (HWND w : tree) {
    RemoveTimersOfLocked(w);
    for (auto& q : s.queues) {
      std::erase_if(q->posted, [w](const MSG& m) { return m.hwnd == w; });
      std::erase_if(q->input, [w](const MSG& m) { return m.hwnd == w; });
    }
    std::erase(s.windows, w);
    std::erase(s.topLevel, w);
    for (HWND other : s.windows)
      if (other->owner == w) other->owner = nullptr;
  }
  if (window->parent) std::erase(window->parent->children, window);
  for (HWND w : tree) delete w;
  return 1;
}

BOOL IsWindow(HWND window) {
  Lock lock(Sys().mutex);
  return IsLiveLocked(window) ? 1 : 0;
}

HWND GetParent(HWND window) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return nullptr;
  return window->parent ? window->parent : window->owner;
}

HWND GetWindow(HWND window, UINT command) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return nullptr;
  if (command == GW_CHILD) return window->children.empty() ? nullptr : window->children.back();
  if (command != GW_HWNDNEXT) return nullptr;
  const auto& list = window->parent ? window->parent->children : Sys().topLevel;
  auto it = std::find(list.begin(), list.end(), window);
  return it == list.end() || it == list.begin() ? nullptr : *std::prev(it);
}

HWND GetAncestorRoot(HWND window) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return nullptr;
  while (window->parent) window = window->parent;
  return window;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_ID: return window->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: break;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) return 0;
  LONG_PTR v;
  std::memcpy(&v, window->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(window->proc);
      if (value) window->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_ID:
      old = window->id;
      window->id = value;
      return old;
    case GWL_STYLE:
      old = window->style;
      window->style = static_cast<DWORD>(value);
      return old;
    case GWL_EXSTYLE:
      old = window->exStyle;
      window->exStyle = static_cast<DWORD>(value);
      return old;
    case GWLP_USERDATA:
      old = window->userData;
      window->userData = value;
      return old;
    default: break;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) return 0;
  std::memcpy(&old, window->extra.data() + index, sizeof old);
  std::memcpy(window->extra.data() + index, &value, sizeof value);
  return old;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  bool moved = false, sized = false, shown = false, hidden = false;
  int w = 0, h = 0;
  {
    Lock lock(Sys().mutex);
    System& s = Sys();
    if (!IsLiveLocked(window)) return 0;
    if (!(flags & SWP_NOMOVE) && (window->x != x || window->y != y)) {
      window->x = x;
      window->y = y;
      moved = true;
    }
    if (!(flags & SWP_NOSIZE)) {
      cx = std::max(cx, 0);
      cy = std::max(cy, 0);
      if (window->width != cx || window->height != cy) {
        window->width = cx;
        window->height = cy;
        sized = true;
      }
    }
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)) {
      auto& list = window->parent ? window->parent->children : s.topLevel;
      std::erase(list, window);
      list.push_back(window);
    }
    if ((flags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE)) {
      window->style |= WS_VISIBLE;
      shown = true;
    }
    if ((flags & SWP_HIDEWINDOW) && (window->style & WS_VISIBLE)) {
      window->style &= ~WS_VISIBLE;
      hidden = true;
    }
    w = window->width;
    h = window->height;
    x = window->x;
    y = window->y;
    s.wake.notify_all();
  }
  if (shown || hidden) SendMessageW(window, WM_SHOWWINDOW, shown ? 1 : 0, 0);
  if (moved) SendMessageW(window, WM_MOVE, 0, MAKELPARAM(x, y));
  if (sized) SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
  return 1;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  BOOL ok = SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (ok && repaint) InvalidateRect(window, nullptr, 1);
  return ok;
}

BOOL ShowWindow(HWND window, int command) {
  bool wasVisible, topLevel;
  {
    Lock lock(Sys().mutex);
    if (!IsLiveLocked(window)) return 0;
    wasVisible = (window->style & WS_VISIBLE) != 0;
    topLevel = window->parent == nullptr;
  }
  bool show = command != SW_HIDE;
  if (show != wasVisible)
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  if (show && topLevel && (command == SW_SHOW || command == SW_SHOWNORMAL)) SetActiveWindow(window);
  return wasVisible ? 1 : 0;
}

BOOL IsWindowVisible(HWND window) {
  Lock lock(Sys().mutex);
  return IsLiveLocked(window) && VisibleLocked(window) ? 1 : 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return 0;
  bool wasDisabled = (window->style & WS_DISABLED) != 0;
  if (enable)
    window->style &= ~WS_DISABLED;
  else
    window->style |= WS_DISABLED;
  return wasDisabled ? 1 : 0;
}

BOOL IsWindowEnabled(HWND window) {
  Lock lock(Sys().mutex);
  return IsLiveLocked(window) && !(window->style & WS_DISABLED) ? 1 : 0;
}

BOOL GetWindowRect(HWND window, RECT* out) {
  Lock lock(Sys().mutex);
  if (!out || !IsLiveLocked(window)) return 0;
  POINT o = ScreenOriginLocked(window);
  *out = RECT{o.x, o.y, o.x + window->width, o.y + window->height};
  return 1;
}

BOOL GetClientRect(HWND window, RECT* out) {
  Lock lock(Sys().mutex);
  if (!out || !IsLiveLocked(window)) return 0;
  *out = RECT{0, 0, window->width, window->height};
  return 1;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Lock lock(Sys().mutex);
  if (!point || !IsLiveLocked(window)) return 0;
  POINT o = ScreenOriginLocked(window);
  point->x += o.x;
  point->y += o.y;
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Lock lock(Sys().mutex);
  if (!point || !IsLiveLocked(window)) return 0;
  POINT o = ScreenOriginLocked(window);
  point->x -= o.x;
  point->y -= o.y;
  return 1;
}

HWND WindowFromPoint(POINT screenPoint) {
  Lock lock(Sys().mutex);
  return WindowFromPointLocked(screenPoint);
}

HWND SetFocus(HWND window) {
  HWND old, before, root = nullptr;
  {
    Lock lock(Sys().mutex);
    if (window && !IsLiveLocked(window)) return nullptr;
    before = Sys().focus;
    if (window) {
      root = window;
      while (root->parent) root = root->parent;
      if (Sys().active == root) root = nullptr;
    }
  }
  if (root) SetActiveWindow(root);
  {
    Lock lock(Sys().mutex);
    if (window && !IsLiveLocked(window)) return nullptr;
    old = Sys().focus;
    if (old == window) return before;
    Sys().focus = window;
  }
  if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return before;
}

HWND GetFocus() {
  Lock lock(Sys().mutex);
  return Sys().focus;
}

HWND SetActiveWindow(HWND window) {
  HWND old;
  {
    Lock lock(Sys().mutex);
    if (window && !IsLiveLocked(window)) return nullptr;
    while (window && window->parent) window = window->parent;
    old = Sys().active;
    if (old == window) return old;
    Sys().active = window;
  }
  if (old) SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  if (window) SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old;
}

HWND GetActiveWindow() {
  Lock lock(Sys().mutex);
  return Sys().active;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL /*erase*/) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return 0;
  RECT r = rect ? *rect : RECT{0, 0, window->width, window->height};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, window->width);
  r.bottom = std::min<LONG>(r.bottom, window->height);
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  if (window->hasUpdate)
    UnionRect(window->update, r);
  else
    window->update = r;
  window->hasUpdate = true;
  Sys().wake.notify_all();
  return 1;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return 0;
  if (!window->hasUpdate) return 1;
  // One bounding rectangle: validating part of it only shrinks it when a whole side goes.
  if (rect) {
    RECT& u = window->update;
    bool coversX = rect->left <= u.left && rect->right >= u.right;
    bool coversY = rect->top <= u.top && rect->bottom >= u.bottom;
    if (coversX && coversY) {
      window->hasUpdate = false;
    } else if (coversX && rect->top <= u.top && rect->bottom > u.top) {
      u.top = rect->bottom;
    } else if (coversX && rect->bottom >= u.bottom && rect->top < u.bottom) {
      u.bottom = rect->top;
    } else if (coversY && rect->left <= u.left && rect->right > u.left) {
      u.left = rect->right;
    } else if (coversY && rect->right >= u.right && rect->left < u.right) {
      u.right = rect->left;
    }
    if (u.right <= u.left || u.bottom <= u.top) window->hasUpdate = false;
  } else {
    window->hasUpdate = false;
  }
  return 1;
}

BOOL GetUpdateRect(HWND window, RECT* out, BOOL /*erase*/) {
  Lock lock(Sys().mutex);
  if (!IsLiveLocked(window)) return 0;
  if (out) *out = window->hasUpdate ? window->update : RECT{};
  return window->hasUpdate ? 1 : 0;
}

BOOL UpdateWindow(HWND window) {
  {
    Lock lock(Sys().mutex);
    if (!IsLiveLocked(window)) return 0;
    if (!window->hasUpdate || !VisibleLocked(window)) return 1;
  }
  SendMessageW(window, WM_PAINT, 0, 0);
  return 1;
}

void* BeginPaint(HWND window, PAINTSTRUCT* ps) {
  Lock lock(Sys().mutex);
  if (!ps || !IsLiveLocked(window)) return nullptr;
  ps->rcPaint = window->hasUpdate ? window->update : RECT{};
  ps->fErase = 0;
  ps->hdc = window;  // a token; there is no device context
  window->hasUpdate = false;
  return ps->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return IsWindow(window); }

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      HWND parent;
      {
        Lock lock(Sys().mutex);
        parent = IsLiveLocked(window) ? window->parent : nullptr;
      }
      return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
    }
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND focus = GetFocus();
        bool inside = false;
        {
          Lock lock(Sys().mutex);
          for (HWND f = IsLiveLocked(focus) ? focus : nullptr; f; f = f->parent)
            if (f == window) inside = true;
        }
        if (!inside) SetFocus(window);
      }
      return 0;
    default: return 0;
  }
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return 0;
  *r = RECT{left, top, right, bottom};
  return 1;
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

}  // namespace win
