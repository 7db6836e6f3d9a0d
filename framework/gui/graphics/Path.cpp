#include "gui/graphics/Path.h"

#include <algorithm>
#include <cmath>

#include "gfx/Geometry.h"

namespace CG {

namespace {

constexpr double kPeriod = 6.28318530717958;
constexpr double kPi = 3.14159265358979;
constexpr double kDegreesPerRadian = 1.0 / 0.017453292519943278;

gfx::PointF ToF(const Point& p) { return gfx::PointF{p.x, p.y}; }

gfx::Matrix3x2 ToMatrix(const AffineTransform& t) {
  return gfx::Matrix3x2{t.a, t.b, t.c, t.d, t.tx, t.ty};
}

}  // namespace

const AffineTransform Path::kIdentity;

float NormalizeAngle(float angle) {
  double x = angle;
  if (x < 0)
    x += std::ceil(-x / kPeriod) * kPeriod;
  else if (x > kPeriod)
    x -= std::floor(x / kPeriod) * kPeriod;
  return static_cast<float>(x);
}

struct Path::Data {
  std::shared_ptr<const gfx::Geometry> group;
  std::shared_ptr<gfx::PathGeometry> path;
  bool sinkOpen = false;
  Point current;
  Point figureStart;
  FigureState state = kEmpty;

  gfx::PathGeometry& OpenSink() {
    if (!sinkOpen) {
      auto fresh = std::make_shared<gfx::PathGeometry>();
      if (path) path->Stream(*fresh);  // a finished geometry is never changed: copy it on
      path = std::move(fresh);
      sinkOpen = true;
    }
    if (state != kFigureOpen) {
      path->SetFillMode(gfx::FillMode::Winding);
      path->BeginFigure(ToF(current), gfx::FigureBegin::Filled);
      figureStart = current;
      state = kFigureOpen;
    }
    return *path;
  }

  void CloseSink() {
    if (!sinkOpen) return;
    if (state == kFigureOpen) {
      path->EndFigure(gfx::FigureEnd::Open);
      state = kFigureEnded;
    }
    path->Close();
    sinkOpen = false;
  }
};

Path::Path() : fData(std::make_unique<Data>()) {}
Path::~Path() = default;

Path::Path(const Path& source) : fData(std::make_unique<Data>()) { *this = source; }

Path& Path::operator=(const Path& source) {
  if (this == &source) return *this;
  source.fData->CloseSink();
  Data& d = *fData;
  d.group = source.fData->group;
  d.path = source.fData->path;
  d.sinkOpen = false;
  d.current = source.fData->current;
  d.figureStart = source.fData->figureStart;
  d.state = source.fData->state;
  return *this;
}

void Path::MoveToPoint(const AffineTransform& t, float x, float y) {
  Data& d = *fData;
  if (d.state == kFigureOpen) {
    d.path->EndFigure(gfx::FigureEnd::Open);
    d.state = kFigureEnded;
  } else {
    d.state = kPointSet;
  }
  d.figureStart = d.current = t.Apply(Point(x, y));
}

void Path::AddLineToPoint(const AffineTransform& t, float x, float y) {
  Point p = t.Apply(Point(x, y));
  fData->OpenSink().AddLine(ToF(p));
  fData->current = p;
}

void Path::AddLines(const AffineTransform& t, const Point* points, int count) {
  if (!points || count <= 0) return;
  MoveToPoint(t, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) AddLineToPoint(t, points[i].x, points[i].y);
}

void Path::AddCurveToPoint(const AffineTransform& t, float c1x, float c1y, float c2x, float c2y,
                           float x, float y) {
  Point end = t.Apply(Point(x, y));
  fData->OpenSink().AddBezier(ToF(t.Apply(Point(c1x, c1y))), ToF(t.Apply(Point(c2x, c2y))),
                              ToF(end));
  fData->current = end;
}

void Path::AddQuadCurveToPoint(const AffineTransform& t, float cx, float cy, float x, float y) {
  Point end = t.Apply(Point(x, y));
  fData->OpenSink().AddQuadraticBezier(ToF(t.Apply(Point(cx, cy))), ToF(end));
  fData->current = end;
}

void Path::CloseSubpath() {
  Data& d = *fData;
  if (d.state != kFigureOpen) return;
  d.path->EndFigure(gfx::FigureEnd::Closed);
  d.state = kFigureEnded;
  d.current = d.figureStart;
}

void Path::AddRect(const AffineTransform& t, const Rect& r) {
  const float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
  const float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
  MoveToPoint(t, x0, y0);
  if (r.width == 0 || r.height == 0) return;
  AddLineToPoint(t, x1, y0);
  AddLineToPoint(t, x1, y1);
  AddLineToPoint(t, x0, y1);
  CloseSubpath();
}

void Path::AddRects(const AffineTransform& t, const Rect* rects, int count) {
  for (int i = 0; rects && i < count; ++i) AddRect(t, rects[i]);
}

void Path::AddArc(const AffineTransform& t, float cx, float cy, float radius, float startAngle,
                  float endAngle, int clockwise) {
  AddEllipticArc(t, cx, cy, radius, radius, startAngle, endAngle, clockwise);
}

void Path::AddEllipticArc(const AffineTransform& t, float cx, float cy, float rx, float ry,
                          float startAngle, float endAngle, int clockwise) {
  if (startAngle == endAngle) return;
  Data& d = *fData;
  float s = NormalizeAngle(startAngle);
  float e = NormalizeAngle(endAngle);
  const double tolerance = kPeriod * 0.001;
  bool full = false;
  if (std::fabs(double(e) - s) < tolerance &&
      std::fabs(double(endAngle) - startAngle) > tolerance) {
    full = true;
    e = static_cast<float>(clockwise == 1 ? s - 0.99 * kPeriod : s + 0.99 * kPeriod);
  }
  const Point o = t.Apply(Point(cx, cy));
  const Point px = t.Apply(Point(cx + rx, cy));
  const Point py = t.Apply(Point(cx, cy + ry));
  const float width = Distance(o, px), height = Distance(o, py);
  const bool flips = o.y > py.y;

  const Point start = t.Apply(Point(cx + std::cos(s) * rx, cy + std::sin(s) * ry));
  if (d.state == kEmpty) {
    MoveToPoint(start.x, start.y);
  } else {
    d.OpenSink().AddLine(ToF(start));
    d.current = start;
  }
  const Point end = t.Apply(Point(cx + std::cos(e) * rx, cy + std::sin(e) * ry));
  bool large;
  if (full) {
    large = true;
  } else {
    bool longWay = e >= s ? (double(e) - s >= kPi) : (double(s) - e < kPi);
    large = longWay ? (clockwise == 0) : (clockwise == 1);
  }
  const bool sweepClockwise = flips ? (clockwise != 0) : (clockwise != 1);
  gfx::ArcSegment arc;
  arc.point = ToF(end);
  arc.size = gfx::SizeF{width, height};
  arc.rotationAngle = 0;
  arc.sweep =
      sweepClockwise ? gfx::SweepDirection::Clockwise : gfx::SweepDirection::CounterClockwise;
  arc.arcSize = large ? gfx::ArcSize::Large : gfx::ArcSize::Small;
  d.OpenSink().AddArc(arc);
  if (full) {
    d.path->AddLine(ToF(start));
    d.current = start;
  } else {
    d.current = end;
  }
}

void Path::AddEllipse(const AffineTransform& t, float cx, float cy, float rx, float ry,
                      int direction) {
  Data& d = *fData;
  gfx::PathGeometry& sink = d.OpenSink();
  const Point o = t.Apply(Point(cx, cy));
  const Point px = t.Apply(Point(cx + rx, cy));
  const Point py = t.Apply(Point(cx, cy + ry));
  const float width = Distance(o, px), height = Distance(o, py);
  const double rotation = std::atan2(double(px.y) - o.y, double(px.x) - o.x) * kDegreesPerRadian;
  double turn = 0.99 * kPeriod;
  int dir = direction;
  if (o.y > py.y) {
    turn = -turn;
    dir = direction != 1 ? 1 : 0;
  }
  const Point q = t.Apply(Point(static_cast<float>(cx + std::cos(turn) * rx),
                                static_cast<float>(cy + std::sin(turn) * ry)));
  const Point from = dir == 1 ? px : q;
  const Point to = dir == 1 ? q : px;
  sink.EndFigure(gfx::FigureEnd::Open);
  sink.BeginFigure(ToF(from), gfx::FigureBegin::Filled);
  gfx::ArcSegment arc;
  arc.point = ToF(to);
  arc.size = gfx::SizeF{width, height};
  arc.rotationAngle = static_cast<float>(rotation);
  arc.sweep = dir != 0 ? gfx::SweepDirection::Clockwise : gfx::SweepDirection::CounterClockwise;
  arc.arcSize = gfx::ArcSize::Large;
  sink.AddArc(arc);
  sink.EndFigure(gfx::FigureEnd::Closed);
  sink.BeginFigure(ToF(from), gfx::FigureBegin::Filled);
  d.figureStart = d.current = from;
  d.state = kFigureOpen;
}

void Path::AddCircle(const AffineTransform& t, float cx, float cy, float radius, int direction) {
  AddEllipse(t, cx, cy, radius, radius, direction);
}

void Path::AddPath(const AffineTransform& t, const Path& other) {
  if (other.IsEmpty()) return;
  Data& d = *fData;
  Data& o = *other.fData;
  d.CloseSink();
  o.CloseSink();
  std::vector<std::shared_ptr<const gfx::Geometry>> members;
  if (d.group) members.push_back(d.group);
  if (d.path) members.push_back(d.path);
  const gfx::Matrix3x2 m = ToMatrix(t);
  if (o.group) members.push_back(std::make_shared<gfx::TransformedGeometry>(o.group, m));
  if (o.path) members.push_back(std::make_shared<gfx::TransformedGeometry>(o.path, m));
  d.group = std::make_shared<gfx::GeometryGroup>(gfx::FillMode::Winding, std::move(members));
  d.path.reset();
  d.state = o.state;
}

void Path::Reset() { *fData = Data(); }

bool Path::IsEmpty() const {
  const Data& d = *fData;
  return !d.group && (!d.path || d.state == kEmpty);
}

std::shared_ptr<const gfx::Geometry> Path::GetGeometry() const {
  Data& d = *fData;
  if (d.group) {
    if (d.path) {
      d.CloseSink();
      std::vector<std::shared_ptr<const gfx::Geometry>> members;
      if (auto g = std::dynamic_pointer_cast<const gfx::GeometryGroup>(d.group))
        members = g->Members();
      else
        members.push_back(d.group);
      members.push_back(d.path);
      d.group = std::make_shared<gfx::GeometryGroup>(gfx::FillMode::Winding, std::move(members));
      // Merged once: a later segment starts a new path geometry, so no figure counts twice.
      d.path.reset();
    }
    return d.group;
  }
  d.CloseSink();
  return d.path;
}

Rect Path::GetBoundingBox() const {
  if (IsEmpty()) return Rect();
  auto g = GetGeometry();
  if (!g) return Rect();
  gfx::RectF b = g->GetBounds();
  return Rect(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

Point Path::CurrentPoint() const { return fData->current; }
Path::FigureState Path::State() const { return fData->state; }

}  // namespace CG
