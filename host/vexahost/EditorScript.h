#pragma once
// The events script of `vexahost editor`: one event a line, '#' starts a comment.
//   move X Y                  the mouse to window pixel (X, Y)
//   down [left|right]         press a button (left when not named)
//   up [left|right]           release it
//   click X Y [left|right]    move, press, release
//   drag X1 Y1 X2 Y2 [STEPS]  move, press, STEPS moves (default 10), release
//   wheel DELTA [h]           the wheel at the mouse (120 is one notch; h: horizontal)
//   key NAME [down|up]        a key (both when neither is named): a letter, a digit, shift,
//                             control, alt, tab, return, escape, space, left, right, up, down
//   wait MS                   let the editor run (at most 60000)
//   set ID VALUE              the host changes a parameter
//   menu [I ...] J|dismiss    how the user answers the next popup menu: open submenu I (and
//                             so on), then choose item J, or dismiss it
#include <cstdint>
#include <string>
#include <vector>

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
};

// Throws CommandError naming the line of the first bad event.
std::vector<EditorEvent> ParseEditorScript(const std::string& text);

}  // namespace vexahost
