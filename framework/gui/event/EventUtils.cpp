#include "gui/event/EventUtils.h"

#include "win/Clock.h"
#include "win/Input.h"
#include "win/SystemSettings.h"

namespace {
// GUI thread only.
bool gMouseTracking = false;
win::HWND gCaptureWindow = nullptr;

bool Down(int vk) { return (win::GetKeyState(vk) & 0x8000) != 0; }

int64_t Frequency() {
  int64_t f = 0;
  win::QueryPerformanceFrequency(&f);
  return f;
}
}  // namespace

ModifierKeys::Modifiers GetModifierKeys() {
  ModifierKeys::Modifiers m;
  m.SetShift(Down(win::VK_SHIFT));
  m.SetCommand(Down(win::VK_CONTROL));
  m.SetOption(Down(win::VK_MENU));
  return m;
}

win::HWND SwapCaptureWindow(win::HWND window) {
  win::HWND old = gCaptureWindow;
  gCaptureWindow = window;
  return old;
}

void RestoreCaptureWindow(win::HWND window) { gCaptureWindow = window; }

win::HWND GetCaptureWindow() { return gCaptureWindow; }

int64_t GetTicks() {
  int64_t t = 0;
  win::QueryPerformanceCounter(&t);
  return t;
}

double TicksToNanoseconds(int64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(Frequency()) * 1e9;
}

int64_t NanosecondsToTicks(double nanoseconds) {
  return static_cast<int64_t>(nanoseconds * 1e-9 * static_cast<double>(Frequency()));
}

double GetDoubleClickInterval() { return static_cast<double>(win::GetDoubleClickTime()) * 1e6; }

namespace EventUtils {
void BeginMouseTracking() { gMouseTracking = true; }
void EndMouseTracking() { gMouseTracking = false; }
bool IsMouseTracking() { return gMouseTracking; }
}  // namespace EventUtils
