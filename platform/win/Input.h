#pragma once
// Mouse capture, the cursor, key and button state, and the injection of user input for
// tests. Injected input is routed like the original platform's: mouse messages go to the
// capture window or the window under the cursor (client coordinates), wheel messages to
// the focus window (screen coordinates), keys to the focus window. The state a thread reads
// with GetKeyState changes as it takes the input messages; GetAsyncKeyState changes at once.
#include "win/Types.h"

namespace win {

HWND SetCapture(HWND window);  // returns the previous capture window
BOOL ReleaseCapture();         // sends WM_CAPTURECHANGED to the window that had it
HWND GetCapture();

// Moving the cursor produces a mouse move, as a real move would.
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* out);
// The display counter starts at 0; the cursor shows while it is not negative.
int ShowCursor(BOOL show);
HCURSOR LoadCursorW(HINSTANCE instance, const WideChar* name);  // a token for the class record
inline const WideChar* const IDC_ARROW = reinterpret_cast<const WideChar*>(32512);

SHORT GetKeyState(int virtualKey);  // high bit: down, low bit: toggled
SHORT GetAsyncKeyState(int virtualKey);

// Test input. Buttons: 0 left, 1 right, 2 middle.
void InjectMouseMove(int screenX, int screenY);
void InjectMouseButton(int button, bool down);
void InjectMouseWheel(int delta, bool vertical = true);
void InjectKey(int virtualKey, bool down);
// Waits until the thread has taken every input message it was sent (and every posted or sent
// one) and blocks waiting for more, in whichever message loop it runs, as a user waits for
// the screen to answer before the next move. 0, or WAIT_TIMEOUT, or WAIT_FAILED when no live
// thread has the id.
DWORD WaitForThreadInputIdle(DWORD threadId, DWORD milliseconds);

// Cursor display counter, for tests.
int GetCursorDisplayCount();

}  // namespace win
