#pragma once
// Geometries: paths built through an open sink and immutable once closed, groups of
// geometries filled together, and transformed geometries. Curves are kept as cubic Beziers
// (quadratics are raised, elliptic arcs split into quarter-turn pieces), so every geometry
// maps exactly through an affine transform.
#include <memory>
#include <vector>

#include "gfx/Types.h"

typedef struct _cairo cairo_t;

namespace gfx {

class Geometry {
 public:
  virtual ~Geometry() = default;
  // Adds the geometry's figures to cairo's current path, mapped through `m`.
  virtual void AppendTo(cairo_t* cr, const Matrix3x2& m) const = 0;
  virtual FillMode GetFillMode() const = 0;
  // Tight bounds of the figures (curves by their extremes); all zero when empty.
  RectF GetBounds() const;
  bool IsEmpty() const;
};

struct ArcSegment {
  PointF point;                // the end
  SizeF size;                  // the radii
  float rotationAngle = 0.0f;  // degrees
  SweepDirection sweep = SweepDirection::Clockwise;
  ArcSize arcSize = ArcSize::Small;
};

class PathGeometry : public Geometry {
 public:
  // Sink operations; only while the sink is open (a new geometry's sink is open).
  void SetFillMode(FillMode mode);
  void BeginFigure(PointF start, FigureBegin begin);
  void AddLine(PointF p);
  void AddBezier(PointF c1, PointF c2, PointF end);
  void AddQuadraticBezier(PointF c, PointF end);
  void AddArc(const ArcSegment& arc);  // endpoint form, as SVG's elliptical arc
  void EndFigure(FigureEnd end);
  void Close();  // ends the sink; the geometry never changes again
  bool IsOpen() const { return fOpen; }
  // Copies this geometry's figures into another geometry's open sink.
  void Stream(PathGeometry& into) const;

  int FigureCount() const { return static_cast<int>(fFigures.size()); }
  int SegmentCount() const;

  void AppendTo(cairo_t* cr, const Matrix3x2& m) const override;
  FillMode GetFillMode() const override { return fFillMode; }

 private:
  struct Segment {
    bool cubic;
    PointF p[3];
  };
  struct Figure {
    PointF start;
    bool filled = true;
    bool closed = false;
    std::vector<Segment> segments;
  };
  PointF Current() const;
  bool fOpen = true;
  bool fInFigure = false;
  FillMode fFillMode = FillMode::Alternate;
  std::vector<Figure> fFigures;
};

class GeometryGroup : public Geometry {
 public:
  GeometryGroup(FillMode mode, std::vector<std::shared_ptr<const Geometry>> members)
      : fMode(mode), fMembers(std::move(members)) {}
  const std::vector<std::shared_ptr<const Geometry>>& Members() const { return fMembers; }
  void AppendTo(cairo_t* cr, const Matrix3x2& m) const override;
  FillMode GetFillMode() const override { return fMode; }

 private:
  FillMode fMode;
  std::vector<std::shared_ptr<const Geometry>> fMembers;
};

class TransformedGeometry : public Geometry {
 public:
  TransformedGeometry(std::shared_ptr<const Geometry> source, const Matrix3x2& m)
      : fSource(std::move(source)), fMatrix(m) {}
  void AppendTo(cairo_t* cr, const Matrix3x2& m) const override;
  FillMode GetFillMode() const override { return fSource->GetFillMode(); }

 private:
  std::shared_ptr<const Geometry> fSource;
  Matrix3x2 fMatrix;
};

// Product of two matrices: `first` applied first, then `second`.
Matrix3x2 Multiply(const Matrix3x2& first, const Matrix3x2& second);

}  // namespace gfx
