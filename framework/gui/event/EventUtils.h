#pragma once
// Keyboard state, the mouse-tracking flag and window, and high-resolution time.
#include <cstdint>

#include "gui/event/ModifierKeys.h"
#include "win/Types.h"

// From the keyboard state now: Shift -> Shift, Ctrl -> Command, Alt -> Option.
ModifierKeys::Modifiers GetModifierKeys();

// The window a drag loop captures the mouse for; the window procedure installs it for the
// duration of every button press.
win::HWND SwapCaptureWindow(win::HWND window);  // returns the previous one
void RestoreCaptureWindow(win::HWND window);
win::HWND GetCaptureWindow();

int64_t GetTicks();
double TicksToNanoseconds(int64_t ticks);
int64_t NanosecondsToTicks(double nanoseconds);
double GetDoubleClickInterval();  // nanoseconds

namespace EventUtils {

// Set by panes for the whole of a drag; hover and help tags wait while it is set.
void BeginMouseTracking();
void EndMouseTracking();
bool IsMouseTracking();

}  // namespace EventUtils
