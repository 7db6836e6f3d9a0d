#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/RenderTarget.h"

using namespace gfx;

namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }
const SolidColorBrush kBlack{ColorF{0, 0, 0, 1}, 1.0f};

std::shared_ptr<PathGeometry> Arc(PointF from, ArcSegment arc) {
  auto g = std::make_shared<PathGeometry>();
  g->BeginFigure(from, FigureBegin::Filled);
  g->AddArc(arc);
  g->EndFigure(FigureEnd::Open);
  g->Close();
  return g;
}

}  // namespace

TEST(Geometry, EndpointArcsPickTheirCentreFromSweepAndSize) {
  struct Case {
    SweepDirection sweep;
    ArcSize size;
    RectF bounds;
  } cases[] = {
      {SweepDirection::Clockwise, ArcSize::Small, {0, 0, 10, 10}},
      {SweepDirection::Clockwise, ArcSize::Large, {0, 0, 20, 20}},
      {SweepDirection::CounterClockwise, ArcSize::Large, {-10, -10, 10, 10}},
  };
  for (const Case& c : cases) {
    auto g = Arc({10, 0}, ArcSegment{{0, 10}, {10, 10}, 0, c.sweep, c.size});
    RectF b = g->GetBounds();
    EXPECT_NEAR(c.bounds.left, b.left, 0.01);
    EXPECT_NEAR(c.bounds.top, b.top, 0.01);
    EXPECT_NEAR(c.bounds.right, b.right, 0.01);
    EXPECT_NEAR(c.bounds.bottom, b.bottom, 0.01);
  }
  // Radii too small for the two end points grow until they fit: a half circle.
  auto g = Arc({0, 0}, ArcSegment{{20, 0}, {1, 1}, 0, SweepDirection::Clockwise, ArcSize::Small});
  EXPECT_NEAR(-10, g->GetBounds().top, 0.01) << "clockwise on screen goes over the top";
}

TEST(Geometry, StreamingAndGroupsAndTransforms) {
  auto a = std::make_shared<PathGeometry>();
  a->BeginFigure({0, 0}, FigureBegin::Filled);
  a->AddLine({10, 0});
  a->AddQuadraticBezier({10, 10}, {0, 10});
  a->EndFigure(FigureEnd::Closed);
  a->Close();
  a->AddLine({99, 99});  // closed: ignored
  EXPECT_EQ(2, a->SegmentCount());
  auto b = std::make_shared<PathGeometry>();
  a->Stream(*b);
  b->BeginFigure({20, 20}, FigureBegin::Filled);
  b->AddLine({30, 30});
  b->Close();
  EXPECT_EQ(2, b->FigureCount());
  EXPECT_EQ(1, a->FigureCount());
  Matrix3x2 shift{2, 0, 0, 2, 5, 5};
  GeometryGroup group(FillMode::Winding, {a, std::make_shared<TransformedGeometry>(b, shift)});
  RectF r = group.GetBounds();
  EXPECT_FLOAT_EQ(0, r.left);
  EXPECT_FLOAT_EQ(65, r.right);
  EXPECT_TRUE(PathGeometry().IsEmpty());
}

TEST(RenderTarget, DashesAndOffsetCountInStrokeWidths) {
  auto bitmap = Bitmap::Create(40, 10);
  auto rt = RenderTarget::ForBitmap(bitmap);
  StrokeStyleProperties p;
  p.dashStyle = DashStyle::Custom;
  float dashes[] = {2, 1};
  auto style = StrokeStyle::Create(p, dashes, 2);
  ASSERT_NE(nullptr, style);
  auto line = std::make_shared<PathGeometry>();
  line->BeginFigure({0, 5}, FigureBegin::Hollow);
  line->AddLine({40, 5});
  line->Close();
  rt->BeginDraw();
  rt->DrawGeometry(*line, kBlack, 2, style.get());
  rt->EndDraw();
  // On for 4 pixels, off for 2.
  std::string row;
  for (uint32_t x = 0; x < 12; ++x) row += Alpha(bitmap->PixelAt(x, 4)) > 128 ? '#' : '.';
  EXPECT_EQ("####..####..", row);

  EXPECT_EQ(nullptr, StrokeStyle::Create(p, nullptr, 0)) << "custom without dashes";
  float bad[] = {1, -1};
  EXPECT_EQ(nullptr, StrokeStyle::Create(p, bad, 2));
}

TEST(RenderTarget, MiterLimitIsARatioToHalfTheWidth) {
  // A right-angle corner: the miter is 1.414 widths long, 2.83 half-widths.
  for (float limit : {3.0f, 2.0f}) {
    auto bitmap = Bitmap::Create(40, 40);
    auto rt = RenderTarget::ForBitmap(bitmap);
    StrokeStyleProperties p;
    p.miterLimit = limit;
    auto style = StrokeStyle::Create(p, nullptr, 0);
    auto corner = std::make_shared<PathGeometry>();
    corner->BeginFigure({10, 30}, FigureBegin::Hollow);
    corner->AddLine({30, 30});
    corner->AddLine({30, 10});
    corner->Close();
    rt->DrawGeometry(*corner, kBlack, 8, style.get());
    rt->EndDraw();
    // The outer corner pixel near (33.5, 33.5) is inked only by a miter.
    EXPECT_EQ(limit == 3.0f, Alpha(bitmap->PixelAt(33, 33)) > 128) << limit;
  }
}

TEST(RenderTarget, ClearIgnoresTheTransformButKeepsInsideClipsAndLayers) {
  auto bitmap = Bitmap::Create(20, 20);
  auto rt = RenderTarget::ForBitmap(bitmap);
  rt->SetTransform(Matrix3x2{2, 0, 0, 2, 0, 0});
  rt->PushAxisAlignedClip(RectF{0, 0, 5, 5});  // 10 x 10 pixels
  ColorF red{1, 0, 0, 1};
  rt->Clear(&red);
  rt->PopAxisAlignedClip();
  EXPECT_EQ(0xFFFF0000u, bitmap->PixelAt(9, 9));
  EXPECT_EQ(0u, bitmap->PixelAt(10, 10));

  auto circle = std::make_shared<PathGeometry>();
  circle->BeginFigure({10, 0}, FigureBegin::Filled);
  circle->AddArc({{0, 10}, {10, 10}, 0, SweepDirection::Clockwise, ArcSize::Small});
  circle->AddLine({0, 0});
  circle->EndFigure(FigureEnd::Closed);
  circle->Close();
  rt->SetTransform(Matrix3x2{});
  rt->PushLayer(RectF{0, 0, 20, 20}, circle.get());
  EXPECT_EQ(1, rt->ClipDepth());
  rt->FillRectangle(RectF{0, 0, 20, 20}, SolidColorBrush{ColorF{0, 0, 1, 1}, 0.5f});
  rt->PopLayer();
  EXPECT_EQ(0, rt->ClipDepth());
  EXPECT_EQ(0xFFFF0000u, bitmap->PixelAt(9, 9)) << "outside the quarter disc";
  uint32_t inside = bitmap->PixelAt(2, 2);
  EXPECT_NEAR(0xFF, Alpha(inside), 1) << "half blue over red";
  EXPECT_NEAR(0x80, inside & 0xFF, 2);
  EXPECT_EQ(0u, bitmap->PixelAt(15, 15));
}

TEST(RenderTarget, WindowTargetsScaleByDpiAndReportLoss) {
  auto rt = RenderTarget::ForWindow(40, 40, 192);
  ASSERT_NE(nullptr, rt);
  EXPECT_FLOAT_EQ(20, rt->GetSize().width);
  rt->BeginDraw();
  rt->FillRectangle(RectF{0, 0, 10, 10}, kBlack);
  EXPECT_EQ(S_OK, rt->EndDraw());
  EXPECT_EQ(255u, Alpha(rt->GetBitmap()->PixelAt(19, 19)));
  EXPECT_EQ(0u, Alpha(rt->GetBitmap()->PixelAt(20, 20)));
  rt->SimulateLoss();
  rt->BeginDraw();
  rt->FillRectangle(RectF{0, 0, 20, 20}, kBlack);
  EXPECT_EQ(D2DERR_RECREATE_TARGET, rt->EndDraw());
  EXPECT_EQ(0u, Alpha(rt->GetBitmap()->PixelAt(30, 30))) << "nothing drawn on a lost target";
}

TEST(Bitmap, PngDecodesToPremultipliedPixels) {
  auto dir = std::filesystem::temp_directory_path() / ("vexa_gfx_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "half_red.png").string();
  // ImageMagick writes the file: an independent encoder.
  std::string cmd = "convert -size 3x2 'xc:rgba(255,0,0,0.5)' PNG32:'" + path + "'";
  ASSERT_EQ(0, std::system(cmd.c_str()));
  auto b = Bitmap::LoadPng(path);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(3u, b->Width());
  EXPECT_EQ(2u, b->Height());
  uint32_t p = b->PixelAt(2, 1);
  EXPECT_NEAR(128, int(Alpha(p)), 1);
  EXPECT_NEAR(128, int((p >> 16) & 0xFF), 1) << "red premultiplied by alpha";
  EXPECT_EQ(0u, p & 0xFFFF);

  // Scaled drawing: twice the size, linear filtering of a flat colour stays flat.
  auto dst = Bitmap::Create(6, 4);
  auto rt = RenderTarget::ForBitmap(dst);
  rt->DrawBitmap(*b, RectF{0, 0, 6, 4}, 1.0f, RectF{0, 0, 3, 2});
  rt->EndDraw();
  EXPECT_EQ(p, dst->PixelAt(5, 3));
  EXPECT_EQ(p, dst->PixelAt(0, 0));

  EXPECT_EQ(nullptr, Bitmap::LoadPng((dir / "missing.png").string()));
  std::string junk = (dir / "junk.png").string();
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not a png", f);
  std::fclose(f);
  EXPECT_EQ(nullptr, Bitmap::LoadPng(junk));
  std::filesystem::remove_all(dir);
}
