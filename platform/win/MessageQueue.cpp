#include "win/MessageQueue.h"

#include <algorithm>

#include "win/Clock.h"
#include "win/Input.h"
#include "win/Keyboard.h"
#include "win/detail/System.h"

namespace win {
namespace detail {

void PostLocked(Queue& q, const MSG& msg) {
  q.posted.push_back(msg);
  Sys().wake.notify_all();
}

void ServeSentLocked(Lock& lock, Queue& q) {
  while (!q.sent.empty()) {
    SentItem* item = q.sent.front();
    q.sent.pop_front();
    lock.unlock();
    LRESULT r = CallProc(item->msg.hwnd, item->msg.message, item->msg.wParam, item->msg.lParam);
    lock.lock();
    item->result = r;
    item->done = true;
    Sys().wake.notify_all();
  }
}

namespace {

bool InRange(UINT message, UINT lo, UINT hi) {
  return (lo == 0 && hi == 0) || (message >= lo && message <= hi);
}

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  return (!filter || m.hwnd == filter) && InRange(m.message, lo, hi);
}

// The thread's key state follows the input messages it takes.
void ApplyInputState(Queue& q, const MSG& m) {
  auto press = [&](int vk, bool down) {
    uint8_t& k = q.keys[static_cast<size_t>(vk) & 0xFF];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = static_cast<uint8_t>(down ? (k | 0x80) : (k & ~0x80));
  };
  switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: press(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: press(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: press(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: press(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: press(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: press(VK_MBUTTON, false); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: press(static_cast<int>(m.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: press(static_cast<int>(m.wParam), false); break;
    default: break;
  }
}

bool TakeLocked(Queue& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  for (auto* list : {&q.posted, &q.input}) {
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const MSG& m) { return Matches(m, filter, lo, hi); });
    if (it != list->end()) {
      *out = *it;
      if (remove) {
        if (list == &q.input) ApplyInputState(q, *it);
        list->erase(it);
      }
      return true;
    }
  }
  if (q.quitPending && InRange(WM_QUIT, lo, hi)) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(q.quitCode);
    out->time = GetTickCount();
    if (remove) q.quitPending = false;
    return true;
  }
  HWND paint = nullptr;
  if (InRange(WM_PAINT, lo, hi) && HasPaintLocked(q, &paint) && (!filter || paint == filter)) {
    *out = MSG{};
    out->hwnd = paint;
    out->message = WM_PAINT;
    out->time = GetTickCount();
    return true;  // stays until the window is validated
  }
  if (InRange(WM_TIMER, lo, hi)) {
    int64_t now = NowUs();
    ThreadTimer* due = nullptr;
    for (ThreadTimer& t : q.timers)
      if (t.dueUs <= now && (!filter || t.window == filter) && (!due || t.dueUs < due->dueUs))
        due = &t;
    if (due) {
      *out = MSG{};
      out->hwnd = due->window;
      out->message = WM_TIMER;
      out->wParam = due->id;
      out->lParam = reinterpret_cast<LPARAM>(due->proc);
      out->time = GetTickCount();
      if (remove) due->dueUs = now + due->periodUs;
      return true;
    }
  }
  return false;
}

// The thread is about to block (nothing ready) or has something to do. Whoever waits for it
// to take its input hears of the change to blocking; the waiters share one condition.
bool NoteWaitLocked(Queue& q, bool ready) {
  if (!ready && !q.waitingForMessages) {
    q.waitingForMessages = true;
    Sys().wake.notify_all();
  }
  if (ready) q.waitingForMessages = false;
  return ready;
}

bool HasInputLocked(const Queue& q, DWORD mask) {
  if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && (!q.posted.empty() || q.quitPending))
    return true;
  if ((mask & (QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON)) && !q.input.empty()) return true;
  if ((mask & QS_SENDMESSAGE) && !q.sent.empty()) return true;
  if ((mask & QS_PAINT) && HasPaintLocked(q, nullptr)) return true;
  if (mask & QS_TIMER) {
    int64_t now = NowUs();
    for (const ThreadTimer& t : q.timers)
      if (t.dueUs <= now) return true;
  }
  return false;
}

Event* EventOfLocked(HANDLE h) {
  auto& objs = Sys().objects;
  auto* obj = static_cast<KernelObject*>(h);
  if (std::find(objs.begin(), objs.end(), obj) == objs.end()) return nullptr;
  return dynamic_cast<Event*>(obj);
}

int64_t DeadlineFor(DWORD ms) {
  return ms == INFINITE ? kNever : NowUs() + static_cast<int64_t>(ms) * 1000;
}

}  // namespace
}  // namespace detail

using namespace detail;

DWORD GetCurrentThreadId() {
  Lock lock(Sys().mutex);
  return CurrentQueue(lock)->threadId;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Lock lock(Sys().mutex);
  std::shared_ptr<Queue> q = window ? QueueOfLocked(window) : CurrentQueue(lock);
  if (!q || !q->alive) return 0;
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = Sys().cursor;
  PostLocked(*q, m);
  return 1;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Lock lock(Sys().mutex);
  for (auto& q : Sys().queues)
    if (q->threadId == threadId && q->alive) {
      MSG m;
      m.message = message;
      m.wParam = wParam;
      m.lParam = lParam;
      m.time = GetTickCount();
      m.pt = Sys().cursor;
      PostLocked(*q, m);
      return 1;
    }
  return 0;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Lock lock(Sys().mutex);
  std::shared_ptr<Queue> target = QueueOfLocked(window);
  if (!target) return 0;
  std::shared_ptr<Queue> self = CurrentQueue(lock);
  if (target == self) {
    WNDPROC proc = window->proc;
    lock.unlock();
    return proc ? proc(window, message, wParam, lParam) : 0;
  }
  if (!target->alive) return 0;
  SentItem item;
  item.msg.hwnd = window;
  item.msg.message = message;
  item.msg.wParam = wParam;
  item.msg.lParam = lParam;
  target->sent.push_back(&item);
  Sys().wake.notify_all();
  // Serve what others send to us meanwhile, or two threads sending to each other would
  // wait for ever.
  for (;;) {
    ServeSentLocked(lock, *self);
    if (item.done) break;
    Sys().wake.wait(lock);
  }
  return item.result;
}

void PostQuitMessage(int exitCode) {
  Lock lock(Sys().mutex);
  auto q = CurrentQueue(lock);
  q->quitPending = true;
  q->quitCode = exitCode;
  Sys().wake.notify_all();
}

BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return 0;
  Lock lock(Sys().mutex);
  auto q = CurrentQueue(lock);
  ServeSentLocked(lock, *q);
  return TakeLocked(*q, msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? 1 : 0;
}

BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  Lock lock(Sys().mutex);
  if (window && !IsLiveLocked(window)) return -1;
  auto q = CurrentQueue(lock);
  WaitLocked(lock, kNever, q.get(), [&] {
    ServeSentLocked(lock, *q);
    return NoteWaitLocked(*q, TakeLocked(*q, msg, window, filterMin, filterMax, true));
  });
  q->waitingForMessages = false;
  return msg->message == WM_QUIT ? 0 : 1;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
  uint8_t state[256];
  GetKeyboardState(state);
  WideChar chars[8];
  const UINT vk = static_cast<UINT>(msg->wParam);
  int n = ToUnicode(vk, MapVirtualKeyW(vk, MAPVK_VK_TO_VSC), state, chars, 8, 0);
  if (n == 0) return 0;
  const bool sys = msg->message == WM_SYSKEYDOWN;
  if (n < 0) {
    PostMessageW(msg->hwnd, sys ? WM_SYSDEADCHAR : WM_DEADCHAR, 0, msg->lParam);
    return 1;
  }
  for (int i = 0; i < n && i < 8; ++i)
    PostMessageW(msg->hwnd, sys ? WM_SYSCHAR : WM_CHAR, chars[i], msg->lParam);
  return 1;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, const WideChar*) {
  Lock lock(Sys().mutex);
  auto* e = new Event;
  e->manualReset = manualReset != 0;
  e->signaled = initialState != 0;
  Sys().objects.push_back(e);
  return e;
}

BOOL SetEvent(HANDLE event) {
  Lock lock(Sys().mutex);
  Event* e = EventOfLocked(event);
  if (!e) return 0;
  e->signaled = true;
  Sys().wake.notify_all();
  return 1;
}

BOOL ResetEvent(HANDLE event) {
  Lock lock(Sys().mutex);
  Event* e = EventOfLocked(event);
  if (!e) return 0;
  e->signaled = false;
  return 1;
}

BOOL CloseHandle(HANDLE handle) {
  Lock lock(Sys().mutex);
  auto& objs = Sys().objects;
  auto it = std::find(objs.begin(), objs.end(), static_cast<KernelObject*>(handle));
  if (it == objs.end()) return 0;
  delete *it;
  objs.erase(it);
  return 1;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  Lock lock(Sys().mutex);
  if (!EventOfLocked(handle)) return WAIT_FAILED;
  bool got = WaitLocked(lock, DeadlineFor(milliseconds), nullptr, [&] {
    Event* e = EventOfLocked(handle);
    if (!e) return true;
    if (!e->signaled) return false;
    if (!e->manualReset) e->signaled = false;
    return true;
  });
  if (!EventOfLocked(handle)) return WAIT_FAILED;
  return got ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wakeMask, DWORD /*flags*/) {
  Lock lock(Sys().mutex);
  if (count && !handles) return WAIT_FAILED;
  for (DWORD i = 0; i < count; ++i)
    if (!EventOfLocked(handles[i])) return WAIT_FAILED;
  auto q = CurrentQueue(lock);
  DWORD result = WAIT_TIMEOUT;
  WaitLocked(lock, DeadlineFor(milliseconds), (wakeMask & QS_TIMER) ? q.get() : nullptr, [&] {
    for (DWORD i = 0; i < count; ++i) {
      Event* e = EventOfLocked(handles[i]);
      if (e && e->signaled) {
        if (!e->manualReset) e->signaled = false;
        result = WAIT_OBJECT_0 + i;
        return NoteWaitLocked(*q, true);
      }
    }
    if (HasInputLocked(*q, wakeMask)) {
      result = WAIT_OBJECT_0 + count;
      return NoteWaitLocked(*q, true);
    }
    return NoteWaitLocked(*q, false);
  });
  q->waitingForMessages = false;
  return result;
}

}  // namespace win
