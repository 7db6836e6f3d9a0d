#pragma once
// Keyboard layouts: virtual keys to scan codes and to the characters they type, with dead
// keys that wait for the next key. Two layouts exist: US, and US-International, whose
// apostrophe, grave, Shift+6, Shift+apostrophe and Shift+grave keys are dead keys (acute,
// grave, circumflex, diaeresis, tilde). The pending dead key belongs to the process.
#include <cstdint>

#include "win/Types.h"

namespace win {

constexpr UINT MAPVK_VK_TO_VSC = 0;

constexpr int VK_CLEAR = 0x0C;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_HELP = 0x2F;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"

enum class KeyboardLayout { US, USInternational };
void SetKeyboardLayout(KeyboardLayout layout);  // also forgets a pending dead key
KeyboardLayout GetKeyboardLayout();

UINT MapVirtualKeyW(UINT code, UINT mapType);
// Characters the key types with the given key state (0x80: down, 0x01: toggled). Returns
// the count written (up to `capacity`), 0 for none, or -1 for a dead key, which is then
// pending: the next call composes with it (one character), or writes the accent's spacing
// form before its own character (two) when they do not compose.
int ToUnicode(UINT virtualKey, UINT scanCode, const uint8_t* keyState, WideChar* buffer,
              int capacity, UINT flags);
// The calling thread's key state as GetKeyState sees it, 256 bytes.
BOOL GetKeyboardState(uint8_t* keyState);

}  // namespace win
