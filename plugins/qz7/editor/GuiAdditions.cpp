#include "qz7/editor/GuiAdditions.h"

#include <algorithm>

namespace QD {

Rect CenterOn(const Rect& r, int h, int v) {
  const int width = r.Width();
  const int height = r.Height();
  const int left = h - width / 2;
  const int top = v - height / 2;
  return Rect(top, left, top + height, left + width);
}

Rect CenterIn(const Rect& r, const Rect& container) {
  const int width = r.Width();
  const int height = r.Height();
  const int top = container.top + (container.Height() - height) / 2;
  const int left = container.left + (container.Width() - width) / 2;
  return Rect(top, left, top + height, left + width);
}

Rect MoveTo(const Rect& r, int h, int v) { return Rect(v, h, v + r.Height(), h + r.Width()); }

bool ContainsStrictly(const Rect& r, const Point& p) {
  return r.left < p.h && p.h < r.right && r.top < p.v && p.v < r.bottom;
}

Rect Union(const Rect& a, const Rect& b) {
  return Rect(std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right));
}

}  // namespace QD
