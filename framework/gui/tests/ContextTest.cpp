#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "DrawingTestSupport.h"
#include "gfx/StrokeStyle.h"
#include "gui/graphics/ContextWin.h"
#include "gui/text/TextDrawer.h"

using CG::ContextWin;
using CG::Rect;

namespace {

std::shared_ptr<ContextWin> Make(uint32_t w, uint32_t h) {
  return std::static_pointer_cast<ContextWin>(CG::BitmapContext::Create(w, h));
}

// Rows (device, top first) with ink in column x.
std::vector<int> InkedRows(const Shot& s, int x) {
  std::vector<int> rows;
  for (int y = 0; y < s.height; ++y)
    if (s.Alpha(x, y) > 127) rows.push_back(y);
  return rows;
}

int InkedCount(const Shot& s) {
  int n = 0;
  for (uint32_t p : s.pixels) n += (p >> 24) > 127;
  return n;
}

}  // namespace

TEST(ContextWin, OriginIsBottomLeftAndYGoesUp) {
  auto c = Make(20, 100);
  EXPECT_TRUE(c->IsSameContext(*c));
  EXPECT_FALSE(c->IsSameContext(*Make(1, 1)));
  EXPECT_EQ(nullptr, c->GetNativeHandle());
  c->FillRect(Rect(0, 0, 10, 10));
  Shot s = Snap(*c);
  std::vector<int> expected;
  for (int y = 90; y < 100; ++y) expected.push_back(y);
  EXPECT_EQ(expected, InkedRows(s, 5));
  EXPECT_TRUE(InkedRows(s, 10).empty());
  EXPECT_EQ(0xFF000000u, s.At(0, 99)) << "opaque black by default";
}

TEST(ContextWin, DashesFollowTheLineWidthOnlyWhenCustom) {
  auto c = Make(10, 10);
  float dashes[] = {4, 2};
  c->SetLineWidth(2);
  c->SetLineDash(0, dashes, 2);
  auto style = c->CurrentStrokeStyle();
  ASSERT_NE(nullptr, style);
  EXPECT_EQ((std::vector<float>{2, 1}), style->Dashes());
  c->SetLineWidth(4);
  auto rebuilt = c->CurrentStrokeStyle();
  EXPECT_NE(style, rebuilt);
  EXPECT_EQ((std::vector<float>{1, 0.5f}), rebuilt->Dashes());

  c->SetLineDash(0, nullptr, 0);
  auto solid = c->CurrentStrokeStyle();
  c->SetLineWidth(7);
  EXPECT_EQ(solid, c->CurrentStrokeStyle()) << "a solid style is not rebuilt for a width";

  // A width of 0 cannot divide the dashes: the old style stays.
  c->SetLineDash(0, dashes, 2);
  auto before = c->CurrentStrokeStyle();
  c->SetLineWidth(0);
  EXPECT_EQ(before, c->CurrentStrokeStyle());
}

TEST(ContextWin, CapAndJoinNumbering) {
  struct Case {
    int cap;
    gfx::CapStyle expected;
  } caps[] = {{1, gfx::CapStyle::Round},
              {2, gfx::CapStyle::Square},
              {0, gfx::CapStyle::Flat},
              {9, gfx::CapStyle::Flat}};
  auto c = Make(1, 1);
  for (const Case& k : caps) {
    c->SetLineCap(k.cap);
    auto p = c->CurrentStrokeStyle()->Properties();
    EXPECT_EQ(k.expected, p.startCap);
    EXPECT_EQ(k.expected, p.endCap);
    EXPECT_EQ(k.expected, p.dashCap);
  }
  struct Join {
    int join;
    gfx::LineJoin expected;
  } joins[] = {{0, gfx::LineJoin::Miter},
               {1, gfx::LineJoin::Round},
               {2, gfx::LineJoin::Bevel},
               {5, gfx::LineJoin::Miter}};
  for (const Join& j : joins) {
    c->SetLineJoin(j.join);
    EXPECT_EQ(j.expected, c->CurrentStrokeStyle()->Properties().lineJoin);
  }
  EXPECT_FLOAT_EQ(1.0f, c->CurrentStrokeStyle()->Properties().miterLimit) << "the default";
}

TEST(ContextWin, SquareCapsReachPastTheEnd) {
  for (int cap : {0, 2}) {
    auto c = Make(30, 10);
    c->SetLineWidth(4);
    c->SetLineCap(cap);
    c->MoveToPoint(10, 5);
    c->AddLineToPoint(20, 5);
    c->StrokePath();
    Shot s = Snap(*c);
    EXPECT_EQ(cap == 2, s.Alpha(21, 5) > 127) << cap;
    EXPECT_EQ(cap == 2, s.Alpha(8, 5) > 127) << cap;
  }
}

TEST(ContextWin, ClipsAreScopedByTheStateStack) {
  auto c = Make(20, 20);
  c->SaveState();
  c->ClipToRect(Rect(0, 0, 10, 10));
  c->AddRect(Rect(0, 0, 5, 5));
  c->ClipToPath();
  EXPECT_EQ(2u, c->ClipStackSize());
  EXPECT_EQ(2, c->Target().ClipDepth());
  c->FillRect(Rect(0, 0, 20, 20));
  c->RestoreState();
  EXPECT_EQ(0u, c->ClipStackSize());
  EXPECT_EQ(0, c->Target().ClipDepth());
  EXPECT_EQ(1u, c->LayerPoolSize());
  Shot s = Snap(*c);
  EXPECT_EQ(25, InkedCount(s));
  EXPECT_EQ(255u, s.Alpha(0, 19));
  EXPECT_EQ(0u, s.Alpha(5, 14));

  c->RestoreState();  // no matching save
  EXPECT_EQ(1u, c->StateDepth());

  // A layer from the pool is used again; an empty path clips everything.
  c->SaveState();
  c->ClipToPath();
  EXPECT_EQ(0u, c->LayerPoolSize());
  c->SetRGBFillColor(1, 0, 0, 1);
  c->FillRect(Rect(0, 0, 20, 20));
  c->RestoreState();
  EXPECT_EQ(25, InkedCount(Snap(*c)));
  EXPECT_EQ(0xFF000000u, Snap(*c).At(0, 19)) << "nothing red got through";

  // A rotated CTM clips to the bounds of the rotated rectangle.
  auto r = Make(40, 40);
  r->TranslateCTM(20, 20);
  r->RotateCTM(std::numbers::pi_v<float> / 4);
  r->ClipToRect(Rect(-5, -5, 10, 10));
  r->RotateCTM(-std::numbers::pi_v<float> / 4);
  r->FillRect(Rect(-20, -20, 40, 40));
  Shot rs = Snap(*r);
  EXPECT_EQ(255u, rs.Alpha(20 - 6, 20));  // inside the 14.1-wide box, outside the square
  EXPECT_EQ(0u, rs.Alpha(20 - 9, 20));
}

TEST(ContextWin, EmptyPathsFillAndStrokeNothing) {
  auto c = Make(10, 10);
  c->FillAndStrokePath();
  EXPECT_TRUE(c->IsPathEmpty());
  c->MoveToPoint(1, 1);
  c->FillAndStrokePath();
  EXPECT_EQ(CG::Rect(), c->GetPathBoundingBox()) << "a bare move has no extent";
  c->FillPath();
  EXPECT_TRUE(c->IsPathEmpty());
  c->AddRect(Rect(1, 1, 2, 2));
  EXPECT_EQ(Rect(1, 7, 2, 2), c->GetPathBoundingBox()) << "device units, y down";
  c->FillPath();
  EXPECT_TRUE(c->IsPathEmpty());
  EXPECT_EQ(4, InkedCount(Snap(*c)));
}

TEST(ContextWin, PathStrokesIgnoreTheScaleButRectangleStrokesFollowIt) {
  auto c = Make(60, 60);
  c->ScaleCTM(4, 4);
  c->SetLineWidth(1);
  c->MoveToPoint(2, 5.125f);
  c->AddLineToPoint(12, 5.125f);
  c->StrokePath();  // device line width 1 on pixel edges: one row
  Shot s = Snap(*c);
  EXPECT_EQ(1u, InkedRows(s, 20).size());

  auto r = Make(60, 60);
  r->ScaleCTM(4, 4);
  r->SetLineWidth(1);
  r->StrokeRect(Rect(2, 2, 10, 10));  // edges 4 device pixels wide
  Shot rs = Snap(*r);
  EXPECT_EQ(4u, InkedRows(rs, 30).size() / 2);

  auto w = Make(60, 60);
  w->StrokeRectWithWidth(Rect(10.5f, 10.5f, 20, 20), 3);
  EXPECT_EQ(6u, InkedRows(Snap(*w), 20).size()) << "two edges of 3";
}

TEST(ContextWin, PixelsWrittenThroughALockStayUnderLaterDrawing) {
  auto c = Make(4, 4);
  {
    CG::Pixels p = c->LockPixels();
    CG::Pixels q = c->LockPixels();
    p.Data()[0] = 0xFF00FF00;  // top-left, opaque green
    p.Data()[15] = 0xFF0000FF;
  }
  c->SetRGBFillColor(1, 0, 0, 0.5f);
  c->FillRect(Rect(0, 2, 4, 2));  // the top half
  Shot s = Snap(*c);
  EXPECT_EQ(255u, s.Alpha(0, 0));
  EXPECT_NEAR(128, int(s.Red(0, 0)), 1);
  EXPECT_NEAR(127, int(s.Green(0, 0)), 1) << "green under half red";
  EXPECT_EQ(0xFF0000FFu, s.At(3, 3)) << "untouched bottom";

  auto image = c->CreateImage();
  c->ClearRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(0u, Snap(*c).At(3, 3));
  EXPECT_EQ(4u, image->GetWidth()) << "the snapshot keeps its own pixels";
}

TEST(ContextWin, StatePointAndFlagAreSavedWithTheState) {
  auto c = Make(1, 1);
  c->SetStatePoint(CG::Point(3, 4));
  c->SaveState();
  c->SetStatePoint(5, 6);
  c->SetStateFlag(false);
  EXPECT_EQ(CG::Point(5, 6), c->GetStatePoint());
  c->RestoreState();
  EXPECT_EQ(CG::Point(3, 4), c->GetStatePoint());
  {
    CG::ContextStateSaver saver(*c);
    c->TranslateCTM(5, 5);
    EXPECT_EQ(2u, c->StateDepth());
    saver.Restore();
    EXPECT_EQ(1u, c->StateDepth());
  }
  EXPECT_EQ(1u, c->StateDepth()) << "the saver restores once";
}

TEST(ContextWin, AlphaDimsFillsAndImagesCacheByIdentity) {
  auto c = Make(4, 4);
  c->SetAlpha(0.5f);
  c->SetGrayFillColor(1, 1);
  c->FillRect(Rect(0, 0, 4, 4));
  EXPECT_NEAR(128, int(Snap(*c).Alpha(1, 1)), 1);

  auto src = Make(2, 2);
  src->SetRGBFillColor(0, 0, 1, 1);
  src->FillRect(Rect(0, 0, 2, 1));  // bottom row blue
  auto image = src->CreateImage();
  auto d = Make(4, 4);
  d->DrawImage(Rect(0, 0, 4, 4), *image, true);
  d->DrawImage(Rect(0, 0, 4, 4), *image, true);
  d->DrawImage(Rect(0, 0, 4, 4), *image->Copy(), false);
  EXPECT_EQ(1u, d->CachedBitmapCount());
  Shot s = Snap(*d);
  EXPECT_EQ(0xFF0000FFu, s.At(0, 3)) << "drawn upright: the bottom row at the bottom";
  EXPECT_EQ(0u, s.Alpha(0, 0));

  CG::ImageWin empty(nullptr);
  d->DrawImage(Rect(0, 0, 4, 4), empty, true);
  EXPECT_EQ(1u, d->CachedBitmapCount()) << "an empty image makes no bitmap";
}

TEST(ContextWin, PixelBuffersDrawUprightAndOpaque) {
  auto c = Make(6, 6);
  uint32_t px[4] = {0x00FF0000, 0x00FF0000, 0x0000FF00, 0x0000FF00};  // top row red, bottom green
  c->DrawPixelBuffer(CG::Point(1, 1), CG::PixelBuffer{2, 2, px});
  Shot s = Snap(*c);
  EXPECT_EQ(0xFFFF0000u, s.At(1, 3));
  EXPECT_EQ(0xFF00FF00u, s.At(1, 4));
}

TEST(ContextWin, WindowTargetsWorkInDipsAndRecoverFromLoss) {
  auto target = std::shared_ptr<gfx::RenderTarget>(gfx::RenderTarget::ForWindow(40, 40, 192));
  ContextWin c(target);
  EXPECT_EQ(20, c.Width());
  target->BeginDraw();
  c.FillRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(gfx::S_OK, target->EndDraw());
  EXPECT_EQ(255u, target->GetBitmap()->PixelAt(0, 39) >> 24);
  EXPECT_EQ(255u, target->GetBitmap()->PixelAt(9, 30) >> 24);
  EXPECT_EQ(0u, target->GetBitmap()->PixelAt(10, 29) >> 24);
  target->SimulateLoss();
  target->BeginDraw();
  c.FillRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(gfx::D2DERR_RECREATE_TARGET, target->EndDraw());
  EXPECT_THROW(c.LockPixels(), std::runtime_error) << "a window context has no pixels";
}

TEST(GraphicsFactories, CountedAcquireAndRelease) {
  int before = CG::GraphicsFactoriesCount();
  {
    CG::WinGraphicsClient a, b;
    EXPECT_EQ(before + 2, CG::GraphicsFactoriesCount());
  }
  EXPECT_EQ(before, CG::GraphicsFactoriesCount());
}

TEST(ContextWin, ADegenerateTransformDrawsNothingAndDrawingGoesOn) {
  const float nan = std::nanf("");
  auto image = Make(2, 2)->CreateImage();
  auto text = Text::TextDrawer::CreateWithStyle(nullptr);
  text->SetWidth(10);
  text->SetHeight(10);
  text->SetText(u"ab");
  struct Case {
    const char* name;
    std::function<void(ContextWin&)> draw;
  } cases[] = {
      {"fill at scale 0",
       [](ContextWin& c) {
         c.ScaleCTM(0, 1);
         c.FillRect(Rect(0, 0, 10, 10));
       }},
      {"stroke at scale 0",
       [](ContextWin& c) {
         c.ScaleCTM(1, 0);
         c.StrokeRect(Rect(2, 2, 5, 5));
       }},
      {"fill at infinite scale",
       [](ContextWin& c) {
         c.ScaleCTM(INFINITY, 1);
         c.FillRect(Rect(0, 0, 10, 10));
       }},
      {"fill turned by nan",
       [nan](ContextWin& c) {
         c.RotateCTM(nan);
         c.FillRect(Rect(0, 0, 10, 10));
       }},
      {"text at scale 0",
       [&text](ContextWin& c) {
         c.ScaleCTM(0, 0);
         text->Draw(c);
       }},
      {"image moved by nan",
       [&image, nan](ContextWin& c) {
         c.TranslateCTM(nan, 0);
         c.DrawImage(Rect(0, 0, 5, 5), *image, false);
       }},
  };
  for (const Case& k : cases) {
    auto c = Make(20, 20);
    c->SaveState();
    k.draw(*c);
    c->RestoreState();
    c->FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(100, InkedCount(Snap(*c))) << k.name;
    EXPECT_EQ(gfx::S_OK, c->Target().EndDraw()) << k.name;
  }
}
