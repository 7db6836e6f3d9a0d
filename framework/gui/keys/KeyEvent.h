#pragma once
// A key press as the panes see it: the characters the key types under its modifiers, a
// neutral key code, the modifier word, the virtual key, and the editing action the key
// combination stands for.
#include <cstdint>
#include <memory>

#include "gui/event/ModifierKeys.h"
#include "win/WideString.h"

struct KeyEvent {
  KeyEvent(WideString characters, int32_t keyCode, ModifierKeys::Modifiers modifiers, bool deadKey,
           int32_t virtualKey)
      : characters(std::move(characters)),
        keyCode(keyCode),
        modifiers(modifiers),
        virtualKey(virtualKey),
        deadKey(deadKey) {}

  // The key interpreter's action code for this event.
  bool IsAction(int32_t code) const { return action == code; }

  int32_t action = 0;
  WideString characters;
  int32_t keyCode = 0;
  ModifierKeys::Modifiers modifiers;
  int32_t virtualKey = 0;
  bool deadKey = false;
};

// Key codes.
namespace KeyCodes {
constexpr int32_t kSpace = 1, kTab = 2, kReturn = 3, kEnter = 4, kEscape = 5, kBackspace = 6,
                  kDelete = 7, kLeft = 11, kRight = 12, kUp = 13, kDown = 14, kHome = 17, kEnd = 18;
}

struct TranslatedKey {
  WideString characters;
  bool deadKey = false;
};

// What the key types with exactly these modifiers (not the keyboard's own state). Leaves no
// dead key pending for the next press.
TranslatedKey TranslateVirtualKey(int virtualKey, ModifierKeys::Modifiers modifiers);
int32_t GetKeyCode(int virtualKey);

class KeyActionInterpreter {
 public:
  virtual ~KeyActionInterpreter() = default;
  virtual int32_t GetAction(const KeyEvent&) const { return 0; }
};

// Cursor movement, selection, clipboard and undo actions of the usual key combinations.
class WinKeyActionInterpreter : public KeyActionInterpreter {
 public:
  int32_t GetAction(const KeyEvent& event) const override;
};

std::shared_ptr<const KeyActionInterpreter> GetKeyActionInterpreter();
