#pragma once
// The toolkit's vector path: moves, lines, curves, arcs, ellipses, rectangles and closes,
// built into a graphics geometry. Every adding operation has a form that first maps its
// points through a transform (the drawing context passes its current one). Angles are in
// radians. Copies share finished geometry and grow independently.
#include <memory>

#include "gui/geometry/CGAffineTransform.h"

namespace gfx {
class Geometry;
}

namespace CG {

class Path {
 public:
  enum FigureState { kEmpty = 0, kPointSet = 1, kFigureOpen = 2, kFigureEnded = 3 };

  Path();
  ~Path();
  // Closes the source's open figure (as open) first, then shares its geometry.
  Path(const Path& source);
  Path& operator=(const Path& source);

  void MoveToPoint(float x, float y) { MoveToPoint(kIdentity, x, y); }
  void MoveToPoint(const AffineTransform& t, float x, float y);
  void AddLineToPoint(float x, float y) { AddLineToPoint(kIdentity, x, y); }
  void AddLineToPoint(const AffineTransform& t, float x, float y);
  void AddLines(const Point* points, int count) { AddLines(kIdentity, points, count); }
  void AddLines(const AffineTransform& t, const Point* points, int count);
  void AddCurveToPoint(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    AddCurveToPoint(kIdentity, c1x, c1y, c2x, c2y, x, y);
  }
  void AddCurveToPoint(const AffineTransform& t, float c1x, float c1y, float c2x, float c2y,
                       float x, float y);
  void AddQuadCurveToPoint(float cx, float cy, float x, float y) {
    AddQuadCurveToPoint(kIdentity, cx, cy, x, y);
  }
  void AddQuadCurveToPoint(const AffineTransform& t, float cx, float cy, float x, float y);
  void CloseSubpath();
  void AddRect(const Rect& r) { AddRect(kIdentity, r); }
  void AddRect(const AffineTransform& t, const Rect& r);
  void AddRects(const AffineTransform& t, const Rect* rects, int count);
  void AddArc(float cx, float cy, float radius, float startAngle, float endAngle, int clockwise) {
    AddArc(kIdentity, cx, cy, radius, startAngle, endAngle, clockwise);
  }
  void AddArc(const AffineTransform& t, float cx, float cy, float radius, float startAngle,
              float endAngle, int clockwise);
  void AddEllipticArc(const AffineTransform& t, float cx, float cy, float rx, float ry,
                      float startAngle, float endAngle, int clockwise);
  void AddEllipse(const AffineTransform& t, float cx, float cy, float rx, float ry, int direction);
  void AddCircle(const AffineTransform& t, float cx, float cy, float radius, int direction);
  // The other path mapped through `t` is joined to this one (filled together, winding).
  // Closes both paths' open figures.
  void AddPath(const AffineTransform& t, const Path& other);
  void AddPath(const Path& other) { AddPath(kIdentity, other); }

  void Reset();
  bool IsEmpty() const;
  // The finished geometry for filling, stroking and clipping; null for a path that never
  // had a segment.
  std::shared_ptr<const gfx::Geometry> GetGeometry() const;
  // (left, top, width, height) of the geometry; all zero for an empty path.
  Rect GetBoundingBox() const;

  Point CurrentPoint() const;
  FigureState State() const;

  static const AffineTransform kIdentity;

 private:
  struct Data;
  std::unique_ptr<Data> fData;
};

// Angles into [0, period], the period being two pi to 14 decimals.
float NormalizeAngle(float angle);

}  // namespace CG
