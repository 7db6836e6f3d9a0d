#include "qz7/editor/GraphPane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/util/ErrorHelpers.h"
#include "gui/event/EventUtils.h"
#include "gui/event/MouseDraggingHandler.h"
#include "gui/graphics/Context.h"
#include "gui/graphics/ContextWin.h"
#include "qz7/editor/OutlineTiles.h"

namespace qz7 {

namespace {

// Device pixels per drawing unit; 0 when the context does not say.
float DeviceScale(CG::Context& context) {
  auto* window = dynamic_cast<CG::ContextWin*>(&context);
  return window ? window->Target().GetDpi() / 96.0f : 0.0f;
}

bool Whole(float v) { return v == std::floor(v); }

// A clip switched on and off between draws, each time in a saved state of its own; `addPath`
// puts the clip's path in the context.
template <class AddPath>
class ClipSwitch {
 public:
  ClipSwitch(CG::Context& context, AddPath addPath) : fContext(context), fAddPath(addPath) {}
  ~ClipSwitch() { Set(false); }
  ClipSwitch(const ClipSwitch&) = delete;
  ClipSwitch& operator=(const ClipSwitch&) = delete;

  void Set(bool on) {
    if (on == fOn) return;
    fOn = on;
    if (!on) {
      fContext.RestoreState();
      return;
    }
    fContext.SaveState();
    fAddPath();
    fContext.ClipToPath();
  }

 private:
  CG::Context& fContext;
  AddPath fAddPath;
  bool fOn = false;
};

// Infinite values (a response with a zero) are drawn just beyond the edges, so a fill still
// reaches the bottom and a line leaves the pane.
float PixelY(const GraphPane& pane, float y) {
  const float py = pane.ToPixels(0.0, y).y;
  const float h = pane.PixelHeight();
  return std::clamp(py, -4.0f * h - 4.0f, 5.0f * h + 4.0f);
}

void SetStroke(CG::Context& context, const CG::Color& c, float width) {
  context.SetRGBStrokeColor(c.red, c.green, c.blue, c.alpha);
  context.SetLineWidth(width);
  context.SetLineJoin(1);
  context.SetLineCap(1);
}

// The line through the points as subpaths; a NaN (in x or y) ends a subpath.
void AddLine(CG::Context& context, const GraphPane& pane, const GraphData& data) {
  bool open = false;
  for (int i = 0; i < data.Count(); ++i) {
    const float x = data.X()[i];
    const float y = data.Y()[i];
    if (std::isnan(x) || std::isnan(y)) {
      open = false;
      continue;
    }
    const float px = pane.ToPixels(x, 0.0).x;
    const float py = PixelY(pane, y);
    if (open) {
      context.AddLineToPoint(px, py);
    } else {
      context.MoveToPoint(px, py);
      open = true;
    }
  }
}

class PointDragger final : public EventUtils::MouseDraggingHandler {
 public:
  PointDragger(GraphPane& pane, GraphControlPoint& point, CG::Point grab)
      : fPane(pane), fPoint(point), fGrab(grab) {}
  bool Move(QD::Point screenPoint, ModifierKeys::Modifiers) override {
    const CG::Point at = fPane.AxisValuesOf(fPane.WindowToLocal(screenPoint));
    const CG::Point px = fPane.ToPixels(at.x, at.y);
    const CG::Point v = fPane.FromPixels(px.x - fGrab.x, px.y - fGrab.y);
    fPoint.DragTo(v.x, v.y);
    fPane.Poll();
    return true;
  }

 private:
  GraphPane& fPane;
  GraphControlPoint& fPoint;
  CG::Point fGrab;  // press minus point, in pixels
};

}  // namespace

double GraphAxis::Normalize(double v) const {
  if (log) {
    if (!(v > 0.0)) return -std::numeric_limits<double>::infinity();
    return (std::log(v) - std::log(static_cast<double>(min))) /
           (std::log(static_cast<double>(max)) - std::log(static_cast<double>(min)));
  }
  return (v - min) / (static_cast<double>(max) - min);
}

double GraphAxis::Denormalize(double n) const {
  if (log) {
    const double lo = std::log(static_cast<double>(min));
    return std::exp(lo + n * (std::log(static_cast<double>(max)) - lo));
  }
  return min + n * (static_cast<double>(max) - min);
}

void GraphData::Compute(float a, float b, int count, const GraphDataFunc& f) {
  const auto n = static_cast<size_t>(std::max(0, count));
  fX.assign(n, 0.0f);
  fY.assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 1.0;
    fX[i] = static_cast<float>(a + t * (static_cast<double>(b) - a));
  }
  if (n > 0) fX.back() = b;
  Fill(f);
}

void GraphData::ComputeLogSpaced(float a, float b, int count, const GraphDataFunc& f) {
  const auto n = static_cast<size_t>(std::max(0, count));
  fX.assign(n, 0.0f);
  fY.assign(n, 0.0f);
  const double la = std::log10(static_cast<double>(a));
  const double lb = std::log10(static_cast<double>(b));
  for (size_t i = 0; i < n; ++i) {
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 1.0;
    fX[i] = static_cast<float>(std::pow(10.0, la + t * (lb - la)));
  }
  if (n > 0) fX.back() = b;
  Fill(f);
}

void GraphData::Fill(const GraphDataFunc& f) {
  for (size_t i = 0; i < fX.size(); ++i) fY[i] = f.Value(fX[i]);
}

namespace {

// The pattern's first frame tiled over (0, 0, w, h) from the bottom left, clipped to the
// outline. Clipping each tile to the outline costs far more than drawing it, and a tile whose
// pixels the outline's edge does not reach sees the clip as all or nothing: such tiles are
// skipped or drawn without it, with the same pixels. Without the clip a tile covers the same
// pixels only when its corners fall on device pixels; otherwise tiles inside keep the clip too.
void FillTiles(CG::Context& context, const CGIconSet& pattern,
               const std::vector<CG::Point>& outline, float w, float h) {
  const float cw = pattern.CellWidth();
  const float ch = pattern.CellHeight();
  if (!(cw >= 1.0f && ch >= 1.0f)) return;
  const float scale = DeviceScale(context);
  const CG::AffineTransform t = context.GetCTM();
  const bool upright = scale > 0.0f && t.b == 0.0f && t.c == 0.0f && std::fabs(t.a) == 1.0f &&
                       std::fabs(t.d) == 1.0f;
  const bool onPixels = upright && Whole(scale) && Whole(t.tx * scale) && Whole(t.ty * scale) &&
                        Whole(cw * scale) && Whole(ch * scale);
  // A device pixel, and a little for the rounding of the outline on its way to the device.
  OutlineTiles tiles(outline, upright ? 1.0 / scale + 1.0 / 64.0 : 0.0);
  ClipSwitch clip(context, [&] {
    context.BeginPath();
    context.MoveToPoint(outline.front().x, outline.front().y);
    for (size_t i = 1; i < outline.size(); ++i) context.AddLineToPoint(outline[i].x, outline[i].y);
    context.ClosePath();
  });
  for (float y = 0.0f; y < h; y += ch) {
    tiles.StartRow(y, y + ch);
    for (float x = 0.0f; x < w; x += cw) {
      const OutlineTiles::Side side =
          upright ? tiles.BoxSide(x, x + cw) : OutlineTiles::Side::kAcross;
      if (side == OutlineTiles::Side::kOutside) continue;
      clip.Set(side == OutlineTiles::Side::kAcross || !onPixels);
      pattern.DrawFrame(context, 0, CG::Rect(x, y, cw, ch));
    }
  }
}

}  // namespace

void LinePlotStyle::Draw(CG::Context& context, const GraphPane& pane, const GraphData& data) const {
  CG::ContextStateSaver saver(context);
  if (fClipToY) {
    const float y0 = pane.ToPixels(0.0, pane.GetYAxis().min).y;
    const float y1 = pane.ToPixels(0.0, pane.GetYAxis().max).y;
    context.ClipToRect(CG::Rect(0, std::min(y0, y1), pane.PixelWidth(), std::fabs(y1 - y0)));
  }
  SetStroke(context, fColour, fWidth);
  context.SetLineDash(0.0f, fDash.empty() ? nullptr : fDash.data(), static_cast<int>(fDash.size()));
  context.BeginPath();
  AddLine(context, pane, data);
  context.StrokePath();
}

void StrokedIconFilledPlotStyle::Draw(CG::Context& context, const GraphPane& pane,
                                      const GraphData& data) const {
  const float w = pane.PixelWidth();
  const float h = pane.PixelHeight();
  if (fPattern) {
    // The polygon under the finite points, closed along the bottom edge.
    std::vector<CG::Point> outline;
    for (int i = 0; i < data.Count(); ++i) {
      const float x = data.X()[i];
      const float y = data.Y()[i];
      if (std::isnan(x) || std::isnan(y)) continue;
      outline.emplace_back(pane.ToPixels(x, 0.0).x, PixelY(pane, y));
    }
    if (!outline.empty()) {
      const float firstX = outline.front().x, lastX = outline.back().x;
      outline.emplace_back(lastX, -1.0f);
      outline.emplace_back(firstX, -1.0f);
      FillTiles(context, *fPattern, outline, w, h);
    }
  }
  CG::ContextStateSaver saver(context);
  SetStroke(context, fColour, fWidth);
  context.SetLineDash(0.0f, nullptr, 0);
  context.BeginPath();
  AddLine(context, pane, data);
  context.StrokePath();
}

void SolidGraphBkgd::Draw(CG::Context& context, const CG::Rect& area) const {
  context.SetRGBFillColor(fColour.red, fColour.green, fColour.blue, fColour.alpha);
  context.FillRect(area);
}

void IconGraphBkgd::Draw(CG::Context& context, const CG::Rect& area) const {
  if (fIcons) fIcons->DrawFrame(context, fFrame, area);
}

GraphPane::~GraphPane() {
  for (auto& item : fItems)
    if (item->point) item->point->SetPane(nullptr);
}

void GraphPane::AddData(GraphData* data, std::unique_ptr<GraphPlotStyle> style) {
  auto item = std::make_unique<Item>();
  item->data = data;
  item->style = std::move(style);
  fItems.push_back(std::move(item));
  Invalidate();
}

GraphControlPoint* GraphPane::AddControlPoint(std::unique_ptr<GraphControlPoint> point) {
  auto item = std::make_unique<Item>();
  GraphControlPoint* raw = point.get();
  item->point = std::move(point);
  fItems.push_back(std::move(item));
  raw->SetPane(this);
  return raw;
}

GraphPane::Item* GraphPane::Find(const GraphData* data) const {
  for (const auto& item : fItems)
    if (item->data == data && data != nullptr) return item.get();
  return nullptr;
}

void GraphPane::SetDataVisible(const GraphData* data, bool on) {
  Item* item = Find(data);
  if (item == nullptr || item->visible == on) return;
  item->visible = on;
  Invalidate();
}

bool GraphPane::IsDataVisible(const GraphData* data) const {
  const Item* item = Find(data);
  return item != nullptr && item->visible;
}

void GraphPane::InvalidateData(const GraphData* data) {
  if (Find(data) != nullptr) Invalidate();
}

void GraphPane::RedrawIfVisible() {
  if (IsVisible()) Redraw();
}

CG::Point GraphPane::ToPixels(double x, double y) const {
  return CG::Point(static_cast<float>(fX.Normalize(x) * PixelWidth()),
                   static_cast<float>(fY.Normalize(y) * PixelHeight()));
}

CG::Point GraphPane::FromPixels(double px, double py) const {
  const double w = PixelWidth() > 0.0f ? PixelWidth() : 1.0;
  const double h = PixelHeight() > 0.0f ? PixelHeight() : 1.0;
  return CG::Point(static_cast<float>(fX.Denormalize(px / w)),
                   static_cast<float>(fY.Denormalize(py / h)));
}

CG::Point GraphPane::AxisValuesOf(const QD::Point& p) const {
  const QD::Rect& f = GetFrame();
  return FromPixels(p.h - f.left + 0.5, f.bottom - p.v - 0.5);
}

void GraphPane::GetVisibleLimits(float& xmin, float& xmax, float& ymin, float& ymax) const {
  xmin = std::min(fX.min, fX.max);
  xmax = std::max(fX.min, fX.max);
  ymin = std::min(fY.min, fY.max);
  ymax = std::max(fY.min, fY.max);
}

GraphControlPoint* GraphPane::HitPoint(const QD::Point& p) const {
  const QD::Rect& f = GetFrame();
  const CG::Point pixel(static_cast<float>(p.h - f.left) + 0.5f,
                        static_cast<float>(f.bottom - p.v) - 0.5f);
  for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) {
    GraphControlPoint* point = (*it)->point.get();
    if (point != nullptr && point->IsVisible() && point->Hit(pixel)) return point;
  }
  return nullptr;
}

void GraphPane::Draw(CG::Context& context, const QD::Rect&) {
  const CG::Rect all(0, 0, PixelWidth(), PixelHeight());
  if (fBackground) {
    CG::ContextStateSaver saver(context);
    fBackground->Draw(context, all);
  }
  {
    CG::ContextStateSaver saver(context);
    if (!fPlotClip.IsEmpty()) {
      context.SetPath(fPlotClip);
      context.ClipToPath();
    }
    for (const auto& item : fItems) {
      if (item->point) {
        if (item->point->IsVisible()) {
          CG::ContextStateSaver inner(context);
          item->point->Draw(context);
        }
      } else if (item->visible && item->data != nullptr && item->style) {
        item->style->Draw(context, *this, *item->data);
      }
    }
  }
  if (fForeground) {
    CG::ContextStateSaver saver(context);
    fForeground->Draw(context, all);
  }
}

bool GraphPane::SelfMouseDown(const QD::Point& p, Modifiers) {
  if (!IsEnabled()) return false;
  GraphControlPoint* point = HitPoint(p);
  if (point == nullptr) return false;
  const CG::Point at = AxisValuesOf(p);
  const CG::Point pressPx = ToPixels(at.x, at.y);
  const CG::Point pointPx = ToPixels(point->GetX(), point->GetY());
  point->BeginDrag();
  EventUtils::BeginMouseTracking();
  {
    PointDragger dragger(*this, *point, CG::Point(pressPx.x - pointPx.x, pressPx.y - pointPx.y));
    dragger.Track();
  }
  EventUtils::EndMouseTracking();
  point->EndDrag();
  return true;
}

bool GraphPane::GetHelpTag(const QD::Point& p, HelpTagRequest& request) {
  const GraphControlPoint* point = HitPoint(p);
  if (point == nullptr || point->GetHelpTag() == nullptr)
    return PluginSubpane::GetHelpTag(p, request);
  if (!GetPaneHelpText(&request.text, point->GetHelpTag(), request.expanded)) return false;
  // The point's square in the parent's coordinates (y down).
  const CG::Rect r = point->GetDrawRect();
  const QD::Rect& f = GetFrame();
  const QD::Rect square(static_cast<int16_t>(f.bottom - std::ceil(r.y + r.height)),
                        static_cast<int16_t>(f.left + std::floor(r.x)),
                        static_cast<int16_t>(f.bottom - std::floor(r.y)),
                        static_cast<int16_t>(f.left + std::ceil(r.x + r.width)));
  request.hotRect = LocalToWindowRect(square);
  return true;
}

CG::Rect SquareGraphControlPoint::GetDrawRect() const {
  const GraphPane* pane = GetPane();
  if (pane == nullptr) return CG::Rect();
  const CG::Point px = pane->ToPixels(GetX(), GetY());
  const float y = fWholeYCorner ? std::floor(px.y - 1.5f) : std::floor(px.y) - 1.5f;
  return CG::Rect(std::floor(px.x) - 1.5f, y, 4.0f, 4.0f);
}

bool SquareGraphControlPoint::Hit(const CG::Point& pixel) const {
  const CG::Rect r = GetDrawRect();
  const auto m = static_cast<float>(fHitMargin);
  return r.width > 0.0f && pixel.x >= r.x - m && pixel.x <= r.x + r.width + m &&
         pixel.y >= r.y - m && pixel.y <= r.y + r.height + m;
}

void SquareGraphControlPoint::Draw(CG::Context& context) const {
  context.SetRGBFillColor(1.0f, 1.0f, 1.0f, 1.0f);
  context.FillRect(GetDrawRect());
}

}  // namespace qz7
