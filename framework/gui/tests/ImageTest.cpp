#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "DrawingTestSupport.h"
#include "TempDir.h"
#include "core/text/UtfConvert.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/ContextWin.h"

using CG::Rect;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::string BinaryDir() {
  const char* d = std::getenv("VEXA_BINARY_DIR");
  return d ? d : ".";
}

void SaveShot(const Shot& s, const std::string& path) {
  auto b = gfx::Bitmap::Create(uint32_t(s.width), uint32_t(s.height));
  std::copy(s.pixels.begin(), s.pixels.end(), b->Lock());
  b->Unlock();
  ASSERT_TRUE(b->SavePng(path));
}

// One knob frame: a grey disc with a white pointer turned by the frame number, in a
// 32 x 32 cell whose origin is (x, y).
void DrawKnobFrame(CG::Context& c, float x, float y, int frame, int count) {
  CG::ContextStateSaver saver(c);
  c.TranslateCTM(x + 16, y + 16);
  c.SetGrayFillColor(0.35f, 1);
  c.AddCircle(0, 0, 14, 0);
  c.FillPath();
  float angle = 1.25f * kPi - 1.5f * kPi * float(frame) / float(count - 1);
  c.SetGrayStrokeColor(1, 1);
  c.SetLineWidth(3);
  c.SetLineCap(1);
  c.MoveToPoint(0, 0);
  c.AddLineToPoint(12 * std::cos(angle), 12 * std::sin(angle));
  c.StrokePath();
}

}  // namespace

TEST(Images, IdentitiesCopiesAndEmptiness) {
  auto ctx = CG::BitmapContext::Create(3, 2);
  auto a = ctx->CreateImage();
  auto b = ctx->CreateImage();
  auto* wa = dynamic_cast<CG::ImageWin*>(a.get());
  auto* wb = dynamic_cast<CG::ImageWin*>(b.get());
  ASSERT_TRUE(wa && wb);
  EXPECT_NE(wa->Identity(), wb->Identity()) << "made at once, still apart";
  auto copy = a->Copy();
  auto* wc = dynamic_cast<CG::ImageWin*>(copy.get());
  EXPECT_NE(wa->Identity(), wc->Identity());
  EXPECT_EQ(wa->Source(), wc->Source()) << "the copy shares the pixels";
  EXPECT_EQ(3u, a->GetWidth());
  EXPECT_EQ(2.0f, a->GetSize().height);
  EXPECT_FALSE(a->IsEmpty());
  EXPECT_TRUE(CG::ImageWin(nullptr).IsEmpty());
}

TEST(Images, FilesDecodeOrThrow) {
  vexatest::TempDir dir("vexa_img");
  std::string path = dir.File("two.png");
  ASSERT_EQ(
      0, std::system(("convert -size 5x4 'xc:rgba(0,0,255,0.25)' PNG32:'" + path + "'").c_str()));
  auto image = CG::ImageWin::CreateFromFile(FromUtf8(path));
  EXPECT_EQ(5u, image->GetWidth());
  EXPECT_EQ(4u, image->GetHeight());
  auto other = CG::ImageWin::CreateFromFile(FromUtf8(path));
  EXPECT_NE(static_cast<CG::ImageWin&>(*image).Identity(),
            static_cast<CG::ImageWin&>(*other).Identity());
  try {
    CG::ImageWin::CreateFromFile(FromUtf8(dir.File("none.png")));
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("OS error", e.what());
  }
}

TEST(Images, HitTesterAsksForInkAtAPoint) {
  struct Case {
    CG::Point at;
    float threshold;
    bool expected;
  } cases[] = {{{5, 5}, 1.0f, true},  {{5, 5}, 0.01f, true}, {{12, 5}, 0.01f, false},
               {{12, 5}, 0.0f, true}, {{9, 9}, 1.0f, true},  {{10, 9}, 0.01f, false}};
  for (const Case& c : cases) {
    CG::PixelHitTester tester(c.at);
    tester.GetContext().FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(c.expected, tester.Test(c.threshold))
        << c.at.x << "," << c.at.y << " " << c.threshold;
  }
}

TEST(IconSets, GridGeometryAndTheMap) {
  auto ctx = CG::BitmapContext::Create(64, 80);
  std::shared_ptr<CG::Image> image = ctx->CreateImage();
  CGIconSet grid(image, 8, 61);
  EXPECT_EQ(8, grid.Rows());
  EXPECT_FLOAT_EQ(10.0f, grid.CellHeight());
  EXPECT_FLOAT_EQ(8.0f, grid.CellWidth());
  CGIconSet single(image);
  EXPECT_EQ(1, single.Count());
  EXPECT_FLOAT_EQ(80.0f, single.CellHeight());

  CGIconSetMap map;
  map.AddGrid(5, image, 8, 61);
  map.Add(2, image);
  auto first = map.Get(5);
  map.Add(5, image);
  EXPECT_EQ(first, map.Get(5)) << "the first set under an id stays";
  EXPECT_EQ(61, map.Get(5)->Count());
  EXPECT_EQ(1, map.Get(2)->Count());
  EXPECT_EQ(nullptr, map.Get(3));
}

TEST(IconSets, AKnobStripDrawsTheRequestedFrame) {
  constexpr int kCount = 16, kColumns = 4, kCell = 32;
  auto strip = CG::BitmapContext::Create(kColumns * kCell, kCount / kColumns * kCell);
  const int rows = kCount / kColumns;
  for (int n = 0; n < kCount; ++n) {
    // Row 0 is the top of the image, which is the highest y.
    const int row = n / kColumns, column = n % kColumns;
    const float x = float(column * kCell), y = float((rows - 1 - row) * kCell);
    DrawKnobFrame(*strip, x, y, n, kCount);
  }
  Shot stripShot = Snap(*strip);
  vexatest::TempDir dir("vexa_img");
  const std::string path = dir.File("knob.png");
  SaveShot(stripShot, path);
  SaveShot(stripShot, BinaryDir() + "/knob_strip.rendered.png");

  CGIconSet set(CG::ImageWin::CreateFromFile(FromUtf8(path)), kColumns, kCount);
  struct Case {
    int asked, shown;
  } cases[] = {{0, 0}, {6, 6}, {15, 15}, {99, 15}, {-3, 0}};
  for (const Case& c : cases) {
    auto out = CG::BitmapContext::Create(kCell, kCell);
    set.Draw(*out, c.asked);
    Shot s = Snap(*out);
    int x0 = c.shown % kColumns * kCell, y0 = c.shown / kColumns * kCell;  // image rows, top first
    int off = 0;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        for (int ch = 0; ch < 32; ch += 8)
          off += std::abs(int((s.At(x, y) >> ch) & 0xFF) -
                          int((stripShot.At(x0 + x, y0 + y) >> ch) & 0xFF)) > 2;
    EXPECT_EQ(0, off) << "asked " << c.asked;
  }
  // Twice the cell size: the frame scaled by 2.
  auto big = CG::BitmapContext::Create(2 * kCell, 2 * kCell);
  set.DrawFrame(*big, 0, Rect(0, 0, 2 * kCell, 2 * kCell));
  Shot b = Snap(*big);
  EXPECT_NEAR(int(stripShot.Alpha(16, 16)), int(b.Alpha(32, 32)), 8);
  EXPECT_EQ(0u, b.Alpha(1, 1)) << "no neighbouring frame leaks in";
}

TEST(GoldenScene, MatchesTheReference) {
  auto c = CG::BitmapContext::Create(96, 64);
  // Background with a clipped circle of texture, an alpha rectangle, an arc, dashes.
  c->SetRGBFillColor(0.95f, 0.93f, 0.85f, 1);
  c->FillRect(Rect(0, 0, 96, 64));

  auto tex = CG::BitmapContext::Create(8, 8);
  for (int i = 0; i < 8; ++i) {
    tex->SetRGBFillColor(i % 2 ? 0.1f : 0.9f, 0.3f, i % 2 ? 0.8f : 0.2f, 1);
    tex->FillRect(Rect(float(i), 0, 1, 8));
  }
  auto image = tex->CreateImage();
  {
    CG::ContextStateSaver saver(*c);
    c->AddCircle(24, 32, 18, 0);
    c->ClipToPath();
    c->DrawImage(Rect(6, 14, 36, 36), *image, true);
  }
  c->SetRGBFillColor(0.1f, 0.5f, 0.2f, 1);
  c->SetAlpha(0.5f);
  c->FillRect(Rect(30, 8, 40, 24));
  c->SetAlpha(1);
  c->SetRGBStrokeColor(0.7f, 0.1f, 0.1f, 1);
  c->SetLineWidth(3);
  c->SetLineCap(1);
  c->AddArc(70, 40, 16, 0, kPi * 1.25f, 0);
  c->StrokePath();
  float dashes[] = {6, 3};
  c->SetLineDash(0, dashes, 2);
  c->SetLineWidth(2);
  c->SetLineCap(0);
  c->SetRGBStrokeColor(0.1f, 0.1f, 0.4f, 1);
  c->MoveToPoint(4, 4);
  c->AddCurveToPoint(30, 60, 60, -10, 92, 40);
  c->StrokePath();
  c->SetLineDash(0, nullptr, 0);
  c->SetLineJoin(2);
  c->SetRGBStrokeColor(0, 0, 0, 0.8f);
  c->StrokeRect(Rect(2.5f, 2.5f, 91, 59));
  Shot s = Snap(*c);
  ExpectMatchesGolden(s, "framework/gui/tests/testdata/golden_scene.png", 3, 40,
                      BinaryDir() + "/golden_scene.rendered.png");
}
