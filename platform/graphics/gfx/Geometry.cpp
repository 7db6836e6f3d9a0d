#include "gfx/Geometry.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace gfx {
namespace {

constexpr double kPi = std::numbers::pi;

double VectorAngle(double ux, double uy, double vx, double vy) {
  double a = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  return a;
}

void PathPoint(cairo_t* cr, const Matrix3x2& m, PointF p, bool move) {
  PointF q = m.Apply(p);
  if (move)
    cairo_move_to(cr, q.x, q.y);
  else
    cairo_line_to(cr, q.x, q.y);
}

// A scratch context for measuring paths.
cairo_t* Scratch() {
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  return cairo_create(surface);
}

}  // namespace

Matrix3x2 Multiply(const Matrix3x2& a, const Matrix3x2& b) {
  Matrix3x2 r;
  r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
  r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
  r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
  r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
  r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
  r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
  return r;
}

RectF Geometry::GetBounds() const {
  cairo_t* cr = Scratch();
  AppendTo(cr, Matrix3x2{});
  RectF r;
  if (cairo_has_current_point(cr)) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    r = RectF{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
              static_cast<float>(y2)};
  }
  cairo_destroy(cr);
  return r;
}

bool Geometry::IsEmpty() const {
  cairo_t* cr = Scratch();
  AppendTo(cr, Matrix3x2{});
  bool empty = !cairo_has_current_point(cr);
  cairo_destroy(cr);
  return empty;
}

void PathGeometry::SetFillMode(FillMode mode) {
  if (fOpen) fFillMode = mode;
}

void PathGeometry::BeginFigure(PointF start, FigureBegin begin) {
  if (!fOpen) return;
  if (fInFigure) EndFigure(FigureEnd::Open);
  Figure f;
  f.start = start;
  f.filled = begin == FigureBegin::Filled;
  fFigures.push_back(std::move(f));
  fInFigure = true;
}

PointF PathGeometry::Current() const {
  const Figure& f = fFigures.back();
  if (f.segments.empty()) return f.start;
  const Segment& s = f.segments.back();
  return s.cubic ? s.p[2] : s.p[0];
}

void PathGeometry::AddLine(PointF p) {
  if (!fOpen || !fInFigure) return;
  fFigures.back().segments.push_back(Segment{false, {p, {}, {}}});
}

void PathGeometry::AddBezier(PointF c1, PointF c2, PointF end) {
  if (!fOpen || !fInFigure) return;
  fFigures.back().segments.push_back(Segment{true, {c1, c2, end}});
}

void PathGeometry::AddQuadraticBezier(PointF c, PointF end) {
  if (!fOpen || !fInFigure) return;
  PointF p0 = Current();
  PointF c1{p0.x + 2.0f / 3.0f * (c.x - p0.x), p0.y + 2.0f / 3.0f * (c.y - p0.y)};
  PointF c2{end.x + 2.0f / 3.0f * (c.x - end.x), end.y + 2.0f / 3.0f * (c.y - end.y)};
  AddBezier(c1, c2, end);
}

void PathGeometry::AddArc(const ArcSegment& arc) {
  if (!fOpen || !fInFigure) return;
  // Endpoint to centre parameterisation, as for SVG's elliptical arcs. A clockwise sweep
  // on a y-down screen is the direction of growing angles.
  const PointF p1 = Current(), p2 = arc.point;
  double rx = std::fabs(arc.size.width), ry = std::fabs(arc.size.height);
  if (p1 == p2) return;
  if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
    AddLine(p2);
    return;
  }
  const double phi = arc.rotationAngle * kPi / 180.0;
  const double cphi = std::cos(phi), sphi = std::sin(phi);
  const double hx = (p1.x - p2.x) / 2.0, hy = (p1.y - p2.y) / 2.0;
  const double x1 = cphi * hx + sphi * hy;
  const double y1 = -sphi * hx + cphi * hy;
  const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const bool large = arc.arcSize == ArcSize::Large;
  const bool sweep = arc.sweep == SweepDirection::Clockwise;
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
  if (large == sweep) coef = -coef;
  const double cxp = coef * rx * y1 / ry;
  const double cyp = -coef * ry * x1 / rx;
  const double cx = cphi * cxp - sphi * cyp + (p1.x + p2.x) / 2.0;
  const double cy = sphi * cxp + cphi * cyp + (p1.y + p2.y) / 2.0;
  const double t1 = VectorAngle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
  double dt = VectorAngle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
  if (!sweep && dt > 0) dt -= 2 * kPi;
  if (sweep && dt < 0) dt += 2 * kPi;

  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / (kPi / 2) - 1e-9)));
  const double step = dt / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  auto map = [&](double ux, double uy) {
    return PointF{static_cast<float>(cx + rx * cphi * ux - ry * sphi * uy),
                  static_cast<float>(cy + rx * sphi * ux + ry * cphi * uy)};
  };
  for (int i = 0; i < pieces; ++i) {
    const double a = t1 + step * i, b = a + step;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    PointF end = (i == pieces - 1) ? p2 : map(cb, sb);
    AddBezier(map(ca - k * sa, sa + k * ca), map(cb + k * sb, sb - k * cb), end);
  }
}

void PathGeometry::EndFigure(FigureEnd end) {
  if (!fOpen || !fInFigure) return;
  fFigures.back().closed = end == FigureEnd::Closed;
  fInFigure = false;
}

void PathGeometry::Close() {
  if (fInFigure) EndFigure(FigureEnd::Open);
  fOpen = false;
}

void PathGeometry::Stream(PathGeometry& into) const {
  if (!into.fOpen) return;
  if (into.fInFigure) into.EndFigure(FigureEnd::Open);
  into.fFillMode = fFillMode;
  for (const Figure& f : fFigures) into.fFigures.push_back(f);
}

int PathGeometry::SegmentCount() const {
  int n = 0;
  for (const Figure& f : fFigures) n += static_cast<int>(f.segments.size());
  return n;
}

void PathGeometry::AppendTo(cairo_t* cr, const Matrix3x2& m) const {
  for (const Figure& f : fFigures) {
    PathPoint(cr, m, f.start, true);
    for (const Segment& s : f.segments) {
      if (!s.cubic) {
        PathPoint(cr, m, s.p[0], false);
        continue;
      }
      PointF a = m.Apply(s.p[0]), b = m.Apply(s.p[1]), c = m.Apply(s.p[2]);
      cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y);
    }
    if (f.closed) cairo_close_path(cr);
  }
}

void GeometryGroup::AppendTo(cairo_t* cr, const Matrix3x2& m) const {
  for (const auto& g : fMembers)
    if (g) g->AppendTo(cr, m);
}

void TransformedGeometry::AppendTo(cairo_t* cr, const Matrix3x2& m) const {
  fSource->AppendTo(cr, Multiply(fMatrix, m));
}

}  // namespace gfx
