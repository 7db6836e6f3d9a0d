#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gui/geometry/CGAffineTransform.h"
#include "gui/geometry/QDRect.h"
#include "gui/graphics/Color.h"
#include "gui/util/CodePageText.h"
#include "gui/util/com_ptr.h"
#include "win/Unknown.h"

TEST(QDGeometry, RectEdgesEmptinessAndIntersection) {
  QD::Rect r(10, 20, 30, 60);
  struct {
    int v, h;
    bool inside;
  } points[] = {{10, 20, true}, {30, 60, true}, {20, 40, true}, {31, 40, false}, {20, 19, false}};
  for (auto p : points)
    EXPECT_EQ(p.inside, r.Contains(QD::Point(int16_t(p.v), int16_t(p.h)))) << p.v << "," << p.h;

  EXPECT_FALSE(QD::Rect(0, 10, 5, 5).IsEmpty()) << "inverted is not empty";
  EXPECT_TRUE(QD::Rect(3, 3, 3, 9).IsEmpty());

  QD::Rect out(1, 2, 3, 4);
  EXPECT_FALSE(r.Intersect(QD::Rect(30, 20, 40, 60), out)) << "sharing the bottom edge";
  EXPECT_EQ(QD::Rect(), out);
  EXPECT_FALSE(r.Intersect(QD::Rect(0, 60, 50, 70), out)) << "sharing the right edge";
  EXPECT_TRUE(r.Intersect(QD::Rect(0, 50, 15, 100), out));
  EXPECT_EQ(QD::Rect(10, 50, 15, 60), out);

  CG::Rect cg = r.ToCGRect();
  EXPECT_EQ(CG::Rect(20, 30, 40, 20), cg);
  EXPECT_EQ(QD::Rect(13, 19, 33, 59), r + QD::Point(3, -1));
  EXPECT_EQ(r, (r + QD::Point(3, -1)) - QD::Point(3, -1));
  EXPECT_EQ(40, r.Width());
  EXPECT_EQ(20, r.Height());
}

TEST(QDGeometry, RectMovesByAPointAndColoursScaleCapped) {
  QD::Rect r(1, 2, 3, 4);
  r += QD::Point{10, -20};  // v, h
  EXPECT_EQ(QD::Rect(11, -18, 13, -16), r);
  struct Row {
    float factor;
    CG::Color want;
  } rows[] = {{0.5f, {0.5f, 0.2f, 0.0f, 0.25f}}, {3.0f, {1.0f, 1.0f, 0.0f, 0.25f}}};
  for (const Row& row : rows) {
    CG::Color c{1.0f, 0.4f, 0.0f, 0.25f};
    EXPECT_EQ(row.want, c.Scale(row.factor)) << row.factor;
  }
}

TEST(QDGeometry, PointOrderAndConversions) {
  QD::Point p;
  p.Set(5, 7);  // h first
  EXPECT_EQ(7, p.v);
  EXPECT_EQ(5, p.h);
  EXPECT_EQ(CG::Point(5, 7), p.ToCGPoint());
  EXPECT_TRUE(p != QD::Point(5, 7));
  QD::Point q = CG::Point(-1.7f, 2.9f).ToQDPoint();
  EXPECT_EQ(-1, q.h);
  EXPECT_EQ(2, q.v);
  EXPECT_FLOAT_EQ(5.0f, CG::Distance(CG::Point(1, 1), CG::Point(4, 5)));
}

TEST(CGAffineTransform, ComposesLikeTheFormulas) {
  CG::AffineTransform t;
  EXPECT_EQ(CG::Point(3, 4), t.Apply(CG::Point(3, 4)));
  t.Scale(2, 2);
  t.Translate(1, 0);
  EXPECT_EQ(CG::Point(2, 0), t.Apply(CG::Point(0, 0))) << "translation in the transform's own axes";

  CG::AffineTransform a(1, 2, 3, 4, 5, 6), b(7, 8, 9, 10, 11, 12);
  CG::AffineTransform ab = a.Concat(b);
  CG::Point p(0.5f, -2);
  CG::Point viaBoth = b.Apply(a.Apply(p));
  CG::Point viaProduct = ab.Apply(p);
  EXPECT_FLOAT_EQ(viaBoth.x, viaProduct.x) << "a first, then b";
  EXPECT_FLOAT_EQ(viaBoth.y, viaProduct.y);

  CG::AffineTransform r;
  r.Rotate(std::numbers::pi_v<float> / 2);
  CG::Point rotated = r.Apply(CG::Point(1, 0));
  EXPECT_NEAR(0, rotated.x, 1e-6);
  EXPECT_NEAR(1, rotated.y, 1e-6) << "a' = k*a + s*c, b' = k*b + s*d: counter-clockwise, y up";
}

TEST(CGAffineTransform, ApplyToRectBoundsTheCorners) {
  CG::AffineTransform id;
  EXPECT_EQ(CG::Rect(1, 2, 3, 4), id.ApplyToRect(CG::Rect(1, 2, 3, 4)));
  EXPECT_EQ(CG::Rect(1, 2, 3, 0), id.ApplyToRect(CG::Rect(1, 2, 3, 0)));
  EXPECT_EQ(CG::Rect(-2, 2, 3, 4), id.ApplyToRect(CG::Rect(1, 6, -3, -4))) << "normalised";
  CG::AffineTransform quarter;
  quarter.Rotate(std::numbers::pi_v<float> / 2);
  CG::Rect r = quarter.ApplyToRect(CG::Rect(0, 0, 10, 4));
  EXPECT_NEAR(-4, r.x, 1e-5);
  EXPECT_NEAR(0, r.y, 1e-5);
  EXPECT_NEAR(4, r.width, 1e-5);
  EXPECT_NEAR(10, r.height, 1e-5);
}

TEST(CodePageText, FixedFormsUseMacRomanAndTheSystemPage) {
  std::string narrow;
  EXPECT_EQ(1, WinUtils::WideToNarrowMacRoman(u"\u00E9", 1, narrow));
  EXPECT_EQ("\x8E", narrow);
  EXPECT_EQ(2, WinUtils::WideToNarrowSystem(u"\u00E9", 1, narrow));
  EXPECT_EQ("\xC3\xA9", narrow);
  WideString wide;
  EXPECT_EQ(1, WinUtils::NarrowToWideMacRoman("\xAA", 1, wide));
  EXPECT_EQ(u"\u2122", wide);
  EXPECT_EQ(1, WinUtils::NarrowToWideSystem("\xC3\xA9", 2, wide));
  EXPECT_EQ(u"\u00E9", wide);
}

namespace {
struct Counted : win::IUnknown {
  int refs = 1;
  win::HRESULT QueryInterface(const win::IID&, void**) override { return win::E_NOINTERFACE; }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
};
}  // namespace

TEST(ComPtr, ReleasesOnceAndCopiesAddReferences) {
  Counted c;
  {
    WinUtils::com_ptr<Counted> p(&c);
    {
      WinUtils::com_ptr<Counted> q = p;
      EXPECT_EQ(2, c.refs);
    }
    EXPECT_EQ(1, c.refs);
    WinUtils::com_ptr<Counted> moved = std::move(p);
    EXPECT_FALSE(p);  // NOLINT(bugprone-use-after-move): the moved-from state is under test
    EXPECT_EQ(1, c.refs);
  }
  EXPECT_EQ(0, c.refs);
}
