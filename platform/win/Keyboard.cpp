#include "win/Keyboard.h"

#include <cstring>
#include <mutex>

#include "win/Input.h"

namespace win {
namespace {

std::mutex gMutex;
KeyboardLayout gLayout = KeyboardLayout::US;
WideChar gPendingDead = 0;  // the spacing form of the pending accent, 0 when none

struct Pair {
  WideChar plain, shifted;
};

// The US layout's printable keys.
bool UsChars(UINT vk, Pair* out) {
  static const char* kDigitsShifted = ")!@#$%^&*(";
  if (vk >= 'A' && vk <= 'Z') {
    *out = Pair{WideChar(vk + 32), WideChar(vk)};
    return true;
  }
  if (vk >= '0' && vk <= '9') {
    *out = Pair{WideChar(vk), WideChar(kDigitsShifted[vk - '0'])};
    return true;
  }
  switch (vk) {
    case VK_SPACE: *out = {u' ', u' '}; return true;
    case VK_OEM_1: *out = {u';', u':'}; return true;
    case VK_OEM_PLUS: *out = {u'=', u'+'}; return true;
    case VK_OEM_COMMA: *out = {u',', u'<'}; return true;
    case VK_OEM_MINUS: *out = {u'-', u'_'}; return true;
    case VK_OEM_PERIOD: *out = {u'.', u'>'}; return true;
    case VK_OEM_2: *out = {u'/', u'?'}; return true;
    case VK_OEM_3: *out = {u'`', u'~'}; return true;
    case VK_OEM_4: *out = {u'[', u'{'}; return true;
    case VK_OEM_5: *out = {u'\\', u'|'}; return true;
    case VK_OEM_6: *out = {u']', u'}'}; return true;
    case VK_OEM_7: *out = {u'\'', u'"'}; return true;
    case VK_MULTIPLY: *out = {u'*', u'*'}; return true;
    case VK_ADD: *out = {u'+', u'+'}; return true;
    case VK_SUBTRACT: *out = {u'-', u'-'}; return true;
    case VK_DECIMAL: *out = {u'.', u'.'}; return true;
    case VK_DIVIDE: *out = {u'/', u'/'}; return true;
    case VK_RETURN: *out = {u'\r', u'\r'}; return true;
    case VK_BACK: *out = {u'\b', u'\b'}; return true;
    case VK_TAB: *out = {u'\t', u'\t'}; return true;
    case VK_ESCAPE: *out = {0x1B, 0x1B}; return true;
    default: break;
  }
  if (vk >= static_cast<UINT>(VK_NUMPAD0) && vk <= static_cast<UINT>(VK_NUMPAD0 + 9)) {
    WideChar d = WideChar(u'0' + (vk - VK_NUMPAD0));
    *out = {d, d};
    return true;
  }
  return false;
}

// US-International: the accent (spacing form) a dead key stands for, or 0.
WideChar DeadAccent(UINT vk, bool shift) {
  switch (vk) {
    case VK_OEM_7: return shift ? u'"' : u'\'';  // diaeresis, acute
    case VK_OEM_3: return shift ? u'~' : u'`';   // tilde, grave
    case '6': return shift ? u'^' : 0;           // circumflex
    default: return 0;
  }
}

WideChar Compose(WideChar accent, WideChar c) {
  struct Row {
    WideChar accent;
    const char16_t* from;
    const char16_t* to;
  };
  static const Row kRows[] = {
      {u'\'', u"aeiouyAEIOUYcC",
       u"\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E7\u00C7"},
      {u'`', u"aeiouAEIOU", u"\u00E0\u00E8\u00EC\u00F2\u00F9\u00C0\u00C8\u00CC\u00D2\u00D9"},
      {u'"', u"aeiouyAEIOU", u"\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF\u00C4\u00CB\u00CF\u00D6\u00DC"},
      {u'~', u"anoANO", u"\u00E3\u00F1\u00F5\u00C3\u00D1\u00D5"},
      {u'^', u"aeiouAEIOU", u"\u00E2\u00EA\u00EE\u00F4\u00FB\u00C2\u00CA\u00CE\u00D4\u00DB"},
  };
  if (c == u' ') return accent;
  for (const Row& r : kRows) {
    if (r.accent != accent) continue;
    for (size_t i = 0; r.from[i]; ++i)
      if (r.from[i] == c) return r.to[i];
  }
  return 0;
}

int Put(WideChar* buffer, int capacity, const WideChar* chars, int n) {
  for (int i = 0; i < n && i < capacity; ++i) buffer[i] = chars[i];
  return n;
}

}  // namespace

void SetKeyboardLayout(KeyboardLayout layout) {
  std::lock_guard lock(gMutex);
  gLayout = layout;
  gPendingDead = 0;
}

KeyboardLayout GetKeyboardLayout() {
  std::lock_guard lock(gMutex);
  return gLayout;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  if (mapType != MAPVK_VK_TO_VSC) return 0;
  static const uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (code >= 'A' && code <= 'Z') return kLetters[code - 'A'];
  if (code >= '1' && code <= '9') return 0x02 + (code - '1');
  switch (code) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_DECIMAL: return 0x53;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PLUS: return 0x0D;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_6: return 0x1B;
    case VK_OEM_1: return 0x27;
    case VK_OEM_7: return 0x28;
    case VK_OEM_3: return 0x29;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: return 0x35;
    default: return 0;
  }
}

int ToUnicode(UINT vk, UINT scanCode, const uint8_t* keyState, WideChar* buffer, int capacity,
              UINT) {
  if (!keyState || !buffer || capacity <= 0 || vk > 255) return 0;
  if (scanCode & 0x8000) return 0;  // a key release types nothing
  auto down = [&](int k) { return (keyState[k] & 0x80) != 0; };
  const bool shift = down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT);
  const bool ctrl = down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL);
  const bool alt = down(VK_MENU) || down(VK_LMENU) || down(VK_RMENU);
  const bool caps = (keyState[VK_CAPITAL] & 0x01) != 0;
  std::lock_guard lock(gMutex);

  if (ctrl && !alt) {
    // Control characters: letters give 1..26; a few punctuation keys give the rest.
    WideChar c = 0;
    if (vk >= 'A' && vk <= 'Z')
      c = WideChar(vk - 'A' + 1);
    else if (vk == VK_OEM_4)
      c = 0x1B;
    else if (vk == VK_OEM_5)
      c = 0x1C;
    else if (vk == VK_OEM_6)
      c = 0x1D;
    else if (vk == VK_RETURN)
      c = 0x0A;
    else if (vk == VK_BACK)
      c = 0x7F;
    else if (vk == VK_SPACE)
      c = u' ';
    if (!c) return 0;
    gPendingDead = 0;
    return Put(buffer, capacity, &c, 1);
  }
  if (gLayout == KeyboardLayout::USInternational) {
    if (WideChar accent = DeadAccent(vk, shift)) {
      if (gPendingDead) {
        // Two dead keys: the first accent, then the second as typed.
        WideChar out[2] = {gPendingDead, accent};
        gPendingDead = 0;
        return Put(buffer, capacity, out, 2);
      }
      gPendingDead = accent;
      return -1;
    }
  }
  Pair p;
  if (!UsChars(vk, &p)) return 0;
  WideChar c = shift ? p.shifted : p.plain;
  if (vk >= 'A' && vk <= 'Z' && caps) c = (c == p.plain) ? p.shifted : p.plain;
  if (gPendingDead) {
    WideChar accent = gPendingDead;
    gPendingDead = 0;
    if (WideChar composed = Compose(accent, c)) return Put(buffer, capacity, &composed, 1);
    WideChar out[2] = {accent, c};
    return Put(buffer, capacity, out, 2);
  }
  return Put(buffer, capacity, &c, 1);
}

BOOL GetKeyboardState(uint8_t* keyState) {
  if (!keyState) return 0;
  for (int vk = 0; vk < 256; ++vk) {
    SHORT s = GetKeyState(vk);
    keyState[vk] = static_cast<uint8_t>(((s & 0x8000) ? 0x80 : 0) | (s & 0x01));
  }
  return 1;
}

}  // namespace win
