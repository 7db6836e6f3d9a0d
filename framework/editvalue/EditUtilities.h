#pragma once
// Small services of text editing and drawing that the edit-value widgets need beyond the
// toolkit: tests of the key actions they react to, the caret blink interval, the warning
// beep, an edge-wise rectangle inset and their default colour.
#include <cstdint>

#include "gui/geometry/CGRect.h"
#include "gui/graphics/Color.h"

// The action code the key-action interpreter gives a key event (0: none).
namespace KeyAction {

constexpr int32_t kCut = 1, kCopy = 2, kPaste = 3, kSelectAll = 4, kUndo = 5, kEnter = 9,
                  kEscape = 10;

inline bool Is(int32_t action, int32_t code) { return action == code; }
inline bool IsEnter(int32_t action) { return action == kEnter; }
inline bool IsEscape(int32_t action) { return action == kEscape; }
inline bool IsCopy(int32_t action) { return action == kCopy; }
inline bool IsCut(int32_t action) { return action == kCut; }
inline bool IsPaste(int32_t action) { return action == kPaste; }
inline bool IsSelectAll(int32_t action) { return action == kSelectAll; }
inline bool IsUndo(int32_t action) { return action == kUndo; }

}  // namespace KeyAction

// The system's caret blink time in nanoseconds (500 ms when the system says 0).
double GetCaretBlinkInterval();

// The system's warning sound, for rejected input.
void PlatformBeep();

namespace CG {

// Each edge moved inwards by its amount (outwards when negative), whichever way the
// rectangle's width and height point.
Rect InsetRect(const Rect& rect, float left, float top, float right, float bottom);

}  // namespace CG

// Opaque cyan.
CG::Color MakeCyanColor();
