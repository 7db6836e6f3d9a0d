#pragma once
// The editor's small additions to the toolkit: modifier-word tests, 16-bit rectangle
// arithmetic, the fixed colours and a few drawing helpers. Every rectangle result is
// truncated to 16 bits.
#include <cstdint>
#include <memory>

#include "gui/event/ModifierKeys.h"
#include "gui/geometry/QDRect.h"
#include "gui/graphics/Color.h"
#include "gui/graphics/Context.h"
#include "gui/graphics/Image.h"

namespace qz7 {

inline bool HasControlModifier(ModifierKeys::Modifiers m) { return (m.Word() & 0x1000) != 0; }
inline bool HasOptionModifier(ModifierKeys::Modifiers m) { return (m.Word() & 0x800) != 0; }
inline bool HasShiftModifier(ModifierKeys::Modifiers m) { return (m.Word() & 0x200) != 0; }
inline bool IsCommandModifierOnly(ModifierKeys::Modifiers m) { return m.Word() == 0x100; }
inline bool IsOptionModifierOnly(ModifierKeys::Modifiers m) { return m.Word() == 0x800; }

// An image drawn at its own stored size wherever it is put.
class IconImage {
 public:
  IconImage(std::shared_ptr<CG::Image> image, float width, float height);
  // Into (p.x, p.y, width, height).
  void DrawAt(CG::Context& context, const CG::Point& p) const;

 private:
  std::shared_ptr<CG::Image> fImage;
  float fWidth, fHeight;
};

}  // namespace qz7

namespace QD {

// Same size, centred on (h, v); halves truncate toward zero.
Rect CenterOn(const Rect& r, int h, int v);
// Same size, centred in the container; a larger rectangle sticks out equally on both sides.
Rect CenterIn(const Rect& r, const Rect& container);
// Same size with its top-left corner at (h, v).
Rect MoveTo(const Rect& r, int h, int v);
// Points on an edge are outside (Rect::Contains counts them inside).
bool ContainsStrictly(const Rect& r, const Point& p);
// The smallest rectangle holding both.
Rect Union(const Rect& a, const Rect& b);

}  // namespace QD

namespace CG {

inline Color BlackColor() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
inline Color DarkGrayColor() { return {0.125f, 0.125f, 0.125f, 1.0f}; }
inline Color GrayColor() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
inline Color LightGrayColor() { return {0.9f, 0.9f, 0.9f, 1.0f}; }
inline Color GreenColor() { return {0.0f, 1.0f, 0.0f, 1.0f}; }

// The hover mark over a control: a faint white fill and a half-white hairline outline.
void DrawHighlight(Context& context, const Rect& r);

}  // namespace CG
