#include "qz7/editor/GuiAdditions.h"

#include <algorithm>
#include <stdexcept>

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

namespace qz7 {

IconImage::IconImage(std::shared_ptr<CG::Image> image, float width, float height)
    : fImage(std::move(image)), fWidth(width), fHeight(height) {
  if (!fImage) throw std::invalid_argument("icon image");
}

void IconImage::DrawAt(CG::Context& context, const CG::Point& p) const {
  context.DrawImage(CG::Rect(p.x, p.y, fWidth, fHeight), *fImage, false);
}

}  // namespace qz7

namespace CG {

void DrawHighlight(Context& context, const Rect& r) {
  context.SetStateFlag(false);
  context.SetRGBFillColor(1.0f, 1.0f, 1.0f, 0.1f);
  context.FillRect(r);
  context.SetRGBStrokeColor(1.0f, 1.0f, 1.0f, 0.5f);
  context.StrokeRectWithWidth(r, 0.5f);
}

}  // namespace CG
