#include <gtest/gtest.h>

#include <numbers>

#include "gfx/Geometry.h"
#include "gui/graphics/Path.h"

using CG::Path;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

void ExpectRect(const CG::Rect& expected, const CG::Rect& got, float tol = 0.02f) {
  EXPECT_NEAR(expected.x, got.x, tol);
  EXPECT_NEAR(expected.y, got.y, tol);
  EXPECT_NEAR(expected.width, got.width, tol);
  EXPECT_NEAR(expected.height, got.height, tol);
}
}  // namespace

TEST(Path, LinesStartAtTheCurrentPoint) {
  Path p;
  EXPECT_TRUE(p.IsEmpty());
  ExpectRect(CG::Rect(), p.GetBoundingBox());
  p.AddLineToPoint(10, 5);
  EXPECT_FALSE(p.IsEmpty());
  ExpectRect(CG::Rect(0, 0, 10, 5), p.GetBoundingBox());  // a new path starts at (0, 0)

  Path q;
  q.CloseSubpath();
  EXPECT_EQ(Path::kEmpty, q.State()) << "nothing to close";
  q.MoveToPoint(1, 1);
  q.AddLineToPoint(5, 1);
  q.MoveToPoint(20, 20);  // the first figure stays open
  EXPECT_EQ(Path::kFigureEnded, q.State());
  q.AddLineToPoint(20, 30);
  q.CloseSubpath();
  EXPECT_EQ(CG::Point(20, 20), q.CurrentPoint()) << "close returns to the figure start";
  auto g = std::dynamic_pointer_cast<const gfx::PathGeometry>(q.GetGeometry());
  ASSERT_NE(nullptr, g);
  EXPECT_EQ(2, g->FigureCount());
}

TEST(Path, RectanglesNormaliseAndZeroSizeOnlyMoves) {
  Path a, b;
  a.AddRect(CG::Rect(10, 10, -4, 6));
  b.AddRect(CG::Rect(6, 10, 4, 6));
  ExpectRect(b.GetBoundingBox(), a.GetBoundingBox());
  ExpectRect(CG::Rect(6, 10, 4, 6), a.GetBoundingBox());
  Path flat;
  flat.AddRect(CG::Rect(1, 2, 5, 0));
  EXPECT_EQ(Path::kPointSet, flat.State());
  EXPECT_TRUE(flat.IsEmpty());
  EXPECT_EQ(CG::Point(1, 2), flat.CurrentPoint());
}

TEST(Path, ArcsFullTurnsAndJoiningLines) {
  Path none;
  none.AddArc(0, 0, 10, 1, 1, 0);
  EXPECT_TRUE(none.IsEmpty());

  Path full;
  full.AddArc(0, 0, 10, 0, 2 * kPi, 0);
  EXPECT_NEAR(10, full.CurrentPoint().x, 1e-4) << "ends back at the start";
  EXPECT_NEAR(0, full.CurrentPoint().y, 1e-4);
  ExpectRect(CG::Rect(-10, -10, 20, 20), full.GetBoundingBox());
  auto g = std::dynamic_pointer_cast<const gfx::PathGeometry>(full.GetGeometry());
  ASSERT_NE(nullptr, g);
  EXPECT_EQ(1, g->FigureCount());

  Path joined;
  joined.MoveToPoint(-30, 0);
  joined.AddArc(0, 0, 10, 0, kPi / 2, 0);
  ExpectRect(CG::Rect(-30, 0, 40, 10), joined.GetBoundingBox());  // a line to the start first
  EXPECT_NEAR(0, joined.CurrentPoint().x, 1e-4);
  EXPECT_NEAR(10, joined.CurrentPoint().y, 1e-4);

  // Clockwise 1 goes the other way round: through negative y.
  Path other;
  other.AddArc(0, 0, 10, 0, kPi / 2, 1);
  EXPECT_NEAR(-10, other.GetBoundingBox().y, 0.02);

  // Through a y-flipping transform the same arc mirrors.
  CG::AffineTransform flip;
  flip.Translate(0, 100);
  flip.Scale(1, -1);
  Path flipped;
  flipped.AddArc(flip, 0, 0, 10, 0, kPi / 2, 0);
  ExpectRect(CG::Rect(0, 90, 10, 10), flipped.GetBoundingBox());

  EXPECT_FLOAT_EQ(0.5f, CG::NormalizeAngle(0.5f));
  EXPECT_NEAR(6.28318530717958 - 1, CG::NormalizeAngle(-1.0f), 1e-6);
}

TEST(Path, EllipsesAreClosedFiguresWithAnOpenOneAfter) {
  Path p;
  CG::AffineTransform id;
  p.AddEllipse(id, 50, 50, 20, 10, 0);
  ExpectRect(CG::Rect(30, 40, 40, 20), p.GetBoundingBox(), 0.05f);
  EXPECT_EQ(Path::kFigureEnded, p.State()) << "GetGeometry ended the trailing figure";
  Path circle;
  circle.AddCircle(id, 0, 0, 5, 1);
  EXPECT_EQ(Path::kFigureOpen, circle.State());
  EXPECT_EQ(CG::Point(5, 0), circle.CurrentPoint());
}

TEST(Path, CopiesGrowIndependently) {
  Path a;
  a.MoveToPoint(0, 0);
  a.AddLineToPoint(10, 0);
  Path b(a);
  b.AddLineToPoint(10, 50);
  a.AddLineToPoint(0, -5);
  ExpectRect(CG::Rect(0, 0, 10, 50), b.GetBoundingBox());
  ExpectRect(CG::Rect(0, -5, 10, 5), a.GetBoundingBox());

  Path joined;
  joined.AddRect(CG::Rect(0, 0, 1, 1));
  CG::AffineTransform shift;
  shift.Translate(100, 0);
  joined.AddPath(shift, b);
  ExpectRect(CG::Rect(0, 0, 110, 50), joined.GetBoundingBox());
  joined.AddLineToPoint(0, 80);  // a new geometry joins the group
  ExpectRect(CG::Rect(0, 0, 110, 80), joined.GetBoundingBox());
  Path empty;
  joined.AddPath(shift, empty);
  ExpectRect(CG::Rect(0, 0, 110, 80), joined.GetBoundingBox());
  joined.Reset();
  EXPECT_TRUE(joined.IsEmpty());
}
