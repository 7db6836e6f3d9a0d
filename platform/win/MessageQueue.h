#pragma once
// One message queue per thread: post from any thread, send (across threads it waits for
// the answer while still serving messages sent to the caller), peek/get/translate/dispatch,
// the quit request, and waiting for input, events or a timeout. Retrieval order: messages
// sent from other threads are served first, then posted messages, then input, then the
// quit request, then WM_PAINT for a window needing it, then a due WM_TIMER.
#include "win/Types.h"

namespace win {

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_ALLINPUT = 0x04FF;
constexpr DWORD MWMO_INPUTAVAILABLE = 0x0004;

// A number for the calling thread, unique for the life of the process (never 0).
DWORD GetCurrentThreadId();

// Posting fails (FALSE) for a window that no longer exists. A null window posts to the
// calling thread's own queue.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Asks for WM_QUIT with the exit code once the posted messages are taken; it can be asked
// for again after it was taken.
void PostQuitMessage(int exitCode);

// Filters: a null window takes messages of every window and thread messages; a range of
// 0, 0 takes every message.
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message; FALSE (0) for WM_QUIT, -1 for a bad window filter.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Posts WM_CHAR (or WM_SYSCHAR) for each character a key message types on the current
// layout, or WM_DEADCHAR for a dead key. Returns whether it posted anything.
BOOL TranslateMessage(const MSG* msg);
// Calls the window's procedure, or a timer message's procedure when lParam holds one.
LRESULT DispatchMessageW(const MSG* msg);

// Events.
HANDLE CreateEventW(void* attributes, BOOL manualReset, BOOL initialState, const WideChar* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Waits until one of the events is signalled (WAIT_OBJECT_0 + index; an auto-reset event is
// reset), the queue holds something the wake mask asks for (WAIT_OBJECT_0 + count), or the
// time is up (WAIT_TIMEOUT). Messages already seen count as input, as with
// MWMO_INPUTAVAILABLE.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wakeMask, DWORD flags);

}  // namespace win
