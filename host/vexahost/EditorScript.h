#pragma once
// The events script of `vexahost editor`: one event a line, '#' starts a comment. What each
// line may say is kEditorScriptHelp, which the command's help prints.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "win/Types.h"

namespace vexahost {

struct EditorEvent {
  enum Kind { Move, Button, Wheel, Key, Wait, Set, MenuAnswer } kind;
  int x = 0, y = 0;         // Move
  int button = 0;           // Button: 0 left, 1 right
  bool down = false;        // Button, Key
  int delta = 0;            // Wheel
  bool vertical = true;     // Wheel
  int virtualKey = 0;       // Key
  int milliseconds = 0;     // Wait
  int32_t id = 0;           // Set
  double value = 0;         // Set
  std::vector<int> open{};  // MenuAnswer: submenus opened in turn
  int choose = -1;          // MenuAnswer: the item chosen, -1 to dismiss
  int line = 0;             // in the script, from 1
};

extern const char kEditorScriptHelp[];

// Throws CommandError naming the line of the first bad event.
std::vector<EditorEvent> ParseEditorScript(const std::string& text);

// Where played events go: the editor window's screen origin, the GUI thread that serves it,
// and the host's window, which takes each `set` as `setMessage` with the event's address.
struct EventTarget {
  int windowX = 0, windowY = 0;
  win::DWORD guiThread = 0;
  win::HWND hostWindow = nullptr;
  win::UINT setMessage = 0;
};

// Plays the events from a thread other than the GUI thread, as a user would: each one once
// the GUI thread has taken the one before and waits for more (a slow machine makes the
// script slower, never different). Sets `done` at the end.
void PlayEditorEvents(const std::vector<EditorEvent>& events, const EventTarget& target,
                      std::atomic<bool>& done);

}  // namespace vexahost
