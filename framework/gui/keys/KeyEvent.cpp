#include "gui/keys/KeyEvent.h"

#include "win/Keyboard.h"

namespace {

// Flushes a dead key left pending in the layout, so the next press starts clean.
void ClearPendingDeadKey() {
  const uint8_t none[256] = {};
  WideChar buffer[16];
  const win::UINT scan = win::MapVirtualKeyW(win::VK_DECIMAL, win::MAPVK_VK_TO_VSC);
  while (win::ToUnicode(win::VK_DECIMAL, scan, none, buffer, 16, 0) < 0) {
  }
}

struct DeadKeyGuard {
  DeadKeyGuard() { ClearPendingDeadKey(); }
  ~DeadKeyGuard() { ClearPendingDeadKey(); }
};

}  // namespace

TranslatedKey TranslateVirtualKey(int virtualKey, ModifierKeys::Modifiers modifiers) {
  DeadKeyGuard guard;
  TranslatedKey out;
  if (virtualKey < 0 || virtualKey > 255) return out;
  const win::UINT vk = static_cast<win::UINT>(virtualKey);
  const win::UINT scan = win::MapVirtualKeyW(vk, win::MAPVK_VK_TO_VSC);
  uint8_t state[256] = {};
  state[vk] = 0x80;
  if (modifiers.Shift()) state[win::VK_SHIFT] = 0x80;
  if (modifiers.Command()) state[win::VK_CONTROL] = 0x80;
  if (modifiers.Control()) state[win::VK_LWIN] = 0x80;
  if (modifiers.Option()) state[win::VK_MENU] = 0x80;
  if (modifiers.CapsLock()) state[win::VK_CAPITAL] = 0x01;
  WideChar buffer[16];
  const int n = win::ToUnicode(vk, scan, state, buffer, 16, 0);
  if (n > 0) out.characters.assign(buffer, buffer + std::min(n, 16));
  out.deadKey = n < 0;
  return out;
}

int32_t GetKeyCode(int vk) {
  switch (vk) {
    case win::VK_SPACE: return 1;
    case win::VK_TAB: return 2;
    case win::VK_RETURN: return 3;
    case win::VK_ESCAPE: return 5;
    case win::VK_BACK: return 6;
    case win::VK_DELETE: return 7;
    case win::VK_CLEAR: return 8;
    case win::VK_INSERT: return 9;
    case win::VK_HELP: return 10;
    case win::VK_LEFT: return 11;
    case win::VK_RIGHT: return 12;
    case win::VK_UP: return 13;
    case win::VK_DOWN: return 14;
    case win::VK_PRIOR: return 15;
    case win::VK_NEXT: return 16;
    case win::VK_HOME: return 17;
    case win::VK_END: return 18;
    case win::VK_CONTROL:
    case win::VK_LCONTROL: return 20;
    case win::VK_SHIFT:
    case win::VK_LSHIFT: return 21;
    case win::VK_LWIN: return 22;
    case win::VK_MENU:
    case win::VK_LMENU: return 23;
    case win::VK_RCONTROL: return 24;
    case win::VK_RSHIFT: return 25;
    case win::VK_RWIN: return 26;
    case win::VK_RMENU: return 27;
    default: break;
  }
  if (vk >= win::VK_F1 && vk <= win::VK_F1 + 15) return vk - 84;
  if (vk >= '0' && vk <= '9') return vk - 4;
  if (vk >= win::VK_NUMPAD0 && vk <= win::VK_NUMPAD0 + 9) return vk - win::VK_NUMPAD0 + 44;
  if (vk >= 'A' && vk <= 'Z') return vk - 11;
  return 0;
}

int32_t WinKeyActionInterpreter::GetAction(const KeyEvent& event) const {
  const uint32_t word = event.modifiers.Word();
  const uint32_t cmdShiftBits = word & (ModifierKeys::kCommand | ModifierKeys::kShift |
                                        ModifierKeys::kControl | ModifierKeys::kOption);
  const int32_t k = event.keyCode;
  if (word == 0) {
    switch (k) {
      case 3:
      case 4: return 9;
      case 5: return 10;
      case 6: return 31;
      case 7: return 32;
      case 11: return 11;
      case 12: return 12;
      case 13: return 13;
      case 14: return 14;
      case 17: return 17;
      case 18: return 18;
      default: return 0;
    }
  }
  if (word == ModifierKeys::kCommand) {
    switch (k) {
      case 6: return 33;
      case 7: return 34;
      case 11: return 15;
      case 12: return 16;
      case 17: return 19;
      case 18: return 20;
      case 54: return 4;
      case 56: return 2;
      case 75: return 3;
      case 77: return 1;
      case 79: return 5;
      default: return 0;
    }
  }
  if (cmdShiftBits == (ModifierKeys::kCommand | ModifierKeys::kShift)) {
    switch (k) {
      case 11: return 25;
      case 12: return 26;
      case 17: return 29;
      case 18: return 30;
      case 79: return 6;
      default: return 0;
    }
  }
  if (word == ModifierKeys::kShift) {
    switch (k) {
      case 11: return 21;
      case 12: return 22;
      case 13: return 23;
      case 14: return 24;
      case 17: return 27;
      case 18: return 28;
      default: return 0;
    }
  }
  return 0;
}

std::shared_ptr<const KeyActionInterpreter> GetKeyActionInterpreter() {
  static const std::shared_ptr<const KeyActionInterpreter> interpreter =
      std::make_shared<WinKeyActionInterpreter>();
  return interpreter;
}
