#include "qz7/editor/OutlineTiles.h"

#include <algorithm>

namespace qz7 {

namespace {

// Whether the segment meets the closed box (Liang-Barsky: the part of the segment's parameter
// range that lies on the box's side of all four edges is not empty).
bool SegmentMeetsBox(double x0, double y0, double x1, double y1, double left, double bottom,
                     double right, double top) {
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - bottom, top - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

OutlineTiles::OutlineTiles(std::vector<CG::Point> outline, double margin)
    : fMargin(std::max(0.0, margin)) {
  const size_t n = outline.size();
  fEdges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const CG::Point& a = outline[i];
    const CG::Point& b = outline[(i + 1) % n];
    fEdges.push_back({a.x, a.y, b.x, b.y});
  }
}

void OutlineTiles::StartRow(double y0, double y1) {
  fBottom = std::min(y0, y1) - fMargin;
  fTop = std::max(y0, y1) + fMargin;
  fRowEdges.clear();
  fCrossings.clear();
  const double middle = 0.5 * (y0 + y1);
  for (const Edge& e : fEdges) {
    if (std::max(e.y0, e.y1) >= fBottom && std::min(e.y0, e.y1) <= fTop) fRowEdges.push_back(&e);
    // Half-open in y, so a corner on the line counts once.
    const bool up = e.y0 <= middle && middle < e.y1;
    const bool down = e.y1 <= middle && middle < e.y0;
    if (up || down)
      fCrossings.emplace_back(e.x0 + (middle - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0), up ? 1 : -1);
  }
  std::sort(fCrossings.begin(), fCrossings.end());
}

OutlineTiles::Side OutlineTiles::BoxSide(double x0, double x1) const {
  const double left = std::min(x0, x1) - fMargin, right = std::max(x0, x1) + fMargin;
  for (const Edge* e : fRowEdges) {
    if (std::max(e->x0, e->x1) < left || std::min(e->x0, e->x1) > right) continue;
    if (SegmentMeetsBox(e->x0, e->y0, e->x1, e->y1, left, fBottom, right, fTop))
      return Side::kAcross;
  }
  // No edge in the box: all of it lies on the side of its middle. The winding number there
  // counts the crossings to its right.
  const double middle = 0.5 * (x0 + x1);
  int winding = 0;
  for (auto it = std::upper_bound(fCrossings.begin(), fCrossings.end(), std::make_pair(middle, 1));
       it != fCrossings.end(); ++it)
    winding += it->second;
  return winding != 0 ? Side::kInside : Side::kOutside;
}

}  // namespace qz7
