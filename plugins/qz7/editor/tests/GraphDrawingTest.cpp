// The graph pane's tiled fill, which skips or leaves unclipped the tiles the outline's edge
// does not reach, against clipping every tile to the outline: the pixels must match exactly,
// at 96, 192 and 144 DPI and at whole and half-unit offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/RenderTarget.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/ContextWin.h"
#include "qz7/editor/GraphPane.h"
#include "qz7/editor/OutlineTiles.h"

namespace {

using qz7::GraphData;
using qz7::GraphPane;
using qz7::OutlineTiles;
using Side = OutlineTiles::Side;

// ---- which tiles the outline covers ---------------------------------------------------------

TEST(OutlineTilesTest, BoxesOutsideInsideAndAcross) {
  // A square 10..30, and a bow tie whose lobes wind in opposite senses (both filled by the
  // nonzero rule).
  const std::vector<CG::Point> square = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  const std::vector<CG::Point> bowTie = {{0, 0}, {20, 20}, {20, 0}, {0, 20}};
  const struct {
    const std::vector<CG::Point>* outline;
    double margin, x0, x1, y0, y1;
    Side side;
  } cases[] = {
      {&square, 0, 14, 20, 14, 20, Side::kInside},    // well inside
      {&square, 0, 0, 5, 0, 5, Side::kOutside},       // below and left of it
      {&square, 0, 35, 40, 14, 20, Side::kOutside},   // beside it, in the same row
      {&square, 0, 5, 15, 14, 20, Side::kAcross},     // over its left edge
      {&square, 0, 11, 29, 11, 29, Side::kInside},    // just inside
      {&square, 1.5, 11, 29, 11, 29, Side::kAcross},  // the margin reaches the edge
      {&square, 1.5, 0, 8.5, 14, 20, Side::kAcross},  // from outside, too
      {&square, 1.5, 0, 7, 14, 20, Side::kOutside},   // short of it
      {&square, 0, 0, 10, 14, 20, Side::kAcross},     // touching counts
      {&bowTie, 0, 1, 3, 8, 12, Side::kInside},       // the left lobe
      {&bowTie, 0, 17, 19, 8, 12, Side::kInside},     // the right one
      {&bowTie, 0, 8, 12, 1, 3, Side::kOutside},      // between the lobes, below the crossing
      {&bowTie, 0, 8, 12, 8, 12, Side::kAcross},      // over the crossing
  };
  for (const auto& c : cases) {
    OutlineTiles tiles(*c.outline, c.margin);
    tiles.StartRow(c.y0, c.y1);
    EXPECT_EQ(tiles.BoxSide(c.x0, c.x1), c.side)
        << c.x0 << ".." << c.x1 << " x " << c.y0 << ".." << c.y1 << " margin " << c.margin;
  }
}

// ---- pixels against the plain way --------------------------------------------------------------

constexpr int kWidth = 120, kHeight = 60;  // the graph, in drawing units

// A frame of `draw` into a window target at `dpi`, the graph moved by `offset` units.
std::vector<uint32_t> Render(float dpi, float offset,
                             const std::function<void(CG::Context&)>& draw) {
  const auto scale = dpi / 96.0f;
  std::shared_ptr<gfx::RenderTarget> target(gfx::RenderTarget::ForWindow(
      uint32_t(std::ceil((kWidth + 8) * scale)), uint32_t(std::ceil((kHeight + 8) * scale)), dpi));
  CG::ContextWin context(target);
  target->BeginDraw();
  const gfx::ColorF ground{0.1f, 0.12f, 0.1f, 1.0f};
  target->Clear(&ground);
  context.TranslateCTM(2.0f + offset, 2.0f + offset);
  draw(context);
  target->EndDraw();
  const gfx::Bitmap& bitmap = *target->GetBitmap();
  return {bitmap.Pixels(), bitmap.Pixels() + size_t(bitmap.Width()) * bitmap.Height()};
}

// A 6 x 6 translucent tile with a light diagonal, as the filter and envelope graphs use.
std::shared_ptr<CGIconSet> Hatch() {
  auto bitmap = CG::BitmapContext::Create(6, 6);
  bitmap->SetRGBFillColor(0.0f, 0.8f, 0.25f, 0.2f);
  bitmap->FillRect(CG::Rect(0, 0, 6, 6));
  bitmap->SetRGBFillColor(0.25f, 1.0f, 0.45f, 0.45f);
  for (int i = 0; i < 6; ++i) bitmap->FillRect(CG::Rect(float(i), float(i), 1, 1));
  return std::make_shared<CGIconSet>(bitmap->CreateImage());
}

struct Curve {
  std::string name;
  std::function<float(float)> y;  // of x in 0..1, in axis units (-1..1 spans the graph)
};

std::vector<Curve> Curves() {
  return {
      {"resonant",
       [](float x) {
         return 0.8f - 2.5f * x * x + 0.6f * std::exp(-300 * (x - 0.4f) * (x - 0.4f));
       }},
      {"sine", [](float x) { return 0.7f * std::sin(9.0f * x); }},
      // Below the bottom edge the outline crosses itself.
      {"dips below", [](float x) { return 3.5f * std::sin(6.0f * x); }},
      {"gap", [](float x) { return x > 0.3f && x < 0.45f ? NAN : 0.5f - x; }},
      {"flat top", [](float) { return 1.0f; }},
  };
}

void Fill(GraphData& data, const Curve& curve, int points) {
  data = GraphData(points);
  for (int i = 0; i < points; ++i) {
    data.X()[i] = float(i) / float(points - 1);
    data.Y()[i] = curve.y(data.X()[i]);
  }
}

void Frame(GraphPane& pane) {
  pane.SetFrame(QD::Rect(0, 0, kHeight, kWidth));
  pane.SetXMin(0.0f);
  pane.SetXMax(1.0f);
  pane.SetYMin(-1.0f);
  pane.SetYMax(1.0f);
}

constexpr CG::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const float kDpis[] = {96.0f, 192.0f, 144.0f};
const float kOffsets[] = {0.0f, 3.0f, 0.5f};

// The fill as drawn before: the outline as the clip, every tile drawn through it.
void PlainTiledFill(CG::Context& context, const GraphPane& pane, const GraphData& data,
                    const CGIconSet& pattern) {
  {
    CG::ContextStateSaver saver(context);
    context.BeginPath();
    bool first = true;
    float firstX = 0, lastX = 0;
    for (int i = 0; i < data.Count(); ++i) {
      if (std::isnan(data.X()[i]) || std::isnan(data.Y()[i])) continue;
      const CG::Point p = pane.ToPixels(data.X()[i], data.Y()[i]);
      if (first) {
        context.MoveToPoint(p.x, p.y);
        firstX = p.x;
        first = false;
      } else {
        context.AddLineToPoint(p.x, p.y);
      }
      lastX = p.x;
    }
    context.AddLineToPoint(lastX, -1.0f);
    context.AddLineToPoint(firstX, -1.0f);
    context.ClosePath();
    context.ClipToPath();
    for (float y = 0; y < pane.PixelHeight(); y += pattern.CellHeight())
      for (float x = 0; x < pane.PixelWidth(); x += pattern.CellWidth())
        pattern.DrawFrame(context, 0, CG::Rect(x, y, pattern.CellWidth(), pattern.CellHeight()));
  }
  qz7::LinePlotStyle(kGreen, 2.0f).Draw(context, pane, data);
}

TEST(GraphDrawingTest, TiledFillMatchesClippingEveryTile) {
  const std::shared_ptr<CGIconSet> hatch = Hatch();
  GraphPane pane;
  Frame(pane);
  const qz7::StrokedIconFilledPlotStyle style(hatch, kGreen, 2.0f);
  for (const Curve& curve : Curves()) {
    GraphData data;
    Fill(data, curve, 50);
    for (float dpi : kDpis) {
      for (float offset : kOffsets) {
        const auto plain =
            Render(dpi, offset, [&](CG::Context& c) { PlainTiledFill(c, pane, data, *hatch); });
        const auto quick = Render(dpi, offset, [&](CG::Context& c) { style.Draw(c, pane, data); });
        EXPECT_TRUE(plain == quick) << curve.name << " at " << dpi << " dpi, offset " << offset;
      }
    }
  }
}

}  // namespace
