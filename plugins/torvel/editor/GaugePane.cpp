#include "GaugePane.h"

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

float RoundHalfAway(double v) {
  return static_cast<float>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

}  // namespace

double GaugeZeroAngle() {
  static const double kAngle = 145.0 * 3.14159265358979323846 / 180.0;
  return kAngle;
}

NeedleGaugeDrawer::NeedleGaugeDrawer(double length, double lineWidth, double trailAlpha, int images,
                                     CG::Point pivotOffset, double zeroAngle)
    : fImages(std::clamp(images, 1, kMaxImages)),
      fZeroAngle(zeroAngle),
      fPivotOffset(pivotOffset),
      fLength(length),
      fLineWidth(lineWidth),
      fTrailAlphaPerImage(trailAlpha / std::clamp(images, 1, kMaxImages)) {}

void NeedleGaugeDrawer::SetFrame(const QD::Rect& frame) {
  fWidth = static_cast<float>(frame.right - frame.left);
  fHeight = static_cast<float>(frame.bottom - frame.top);
  const float x = 0, y = 0;
  fPivot.x = x + 0.5f * fWidth + fPivotOffset.x;
  fPivot.y = (fHeight >= 0 ? y : y + fHeight) + fPivotOffset.y;
}

bool NeedleGaugeDrawer::SetAngles(const float* values, int count, int newest) {
  if (!values || count <= 0) return false;
  newest = ((newest % count) + count) % count;
  float lo = values[0], hi = values[0];
  bool newestMoved = false, olderMoved = false;
  for (int i = 0; i < fImages; ++i) {
    const float a = values[((newest + count - i) % count + count) % count];
    const float theta = static_cast<float>(fZeroAngle - a);
    Tip tip;
    tip.x = fPivot.x + RoundHalfAway(static_cast<double>(std::cos(theta)) * fLength);
    tip.y = fPivot.y + RoundHalfAway(static_cast<double>(std::sin(theta)) * fLength);
    const bool moved = !(tip == fTips[i]);
    fTips[i] = tip;
    (i == 0 ? newestMoved : olderMoved) |= moved;
    if (a > hi)
      hi = a;
    else if (a < lo)
      lo = a;
  }
  const float before = fSpread;
  fSpread = hi - lo;
  const bool wasShown = fShown;
  fShown = true;
  if (!wasShown) return true;
  const bool trailBefore = double(before) > kTrailSpread, trailNow = double(fSpread) > kTrailSpread;
  if (trailBefore != trailNow) return true;
  return trailNow ? (newestMoved || olderMoved) : newestMoved;
}

void NeedleGaugeDrawer::Line(CG::Context& context, float x0, float y0, float x1, float y1,
                             float width, const CG::Color& color) const {
  CG::ContextStateSaver saver(context);
  context.BeginPath();
  context.MoveToPoint(x0, y0);
  context.AddLineToPoint(x1, y1);
  context.SetLineWidth(width);
  context.SetRGBStrokeColor(color.red, color.green, color.blue, color.alpha);
  context.StrokePath();
}

void NeedleGaugeDrawer::Draw(CG::Context& context, const QD::Rect&) {
  if (!fShown) return;
  const float width = static_cast<float>(fLineWidth);
  if (double(fSpread) > kTrailSpread) {
    CG::Color faint = fColor;
    faint.alpha = static_cast<float>(fColor.alpha * fTrailAlphaPerImage);
    for (int i = 0; i < fImages; ++i)
      Line(context, fPivot.x, fPivot.y, fTips[i].x, fTips[i].y, width, faint);
    return;
  }
  Line(context, fPivot.x, fPivot.y - 7, fTips[0].x, fTips[0].y - 7, width + 1,
       CG::Color{0, 0, 0, 0.1f});
  Line(context, fPivot.x, fPivot.y, fTips[0].x, fTips[0].y, width, fColor);
}

GaugePane::GaugePane(std::unique_ptr<QD::Rect> frame, std::unique_ptr<GaugeDrawer> drawer)
    : fFrameCopy(frame ? std::move(frame) : std::make_unique<QD::Rect>()),
      fDrawer(std::move(drawer)) {}

void GaugePane::SetAngles(const float* values, int count, int newest) {
  if (fDrawer && fDrawer->SetAngles(values, count, newest)) Invalidate();
}

void GaugePane::FrameWillChange(const QD::Rect& frame) {
  *fFrameCopy = frame;
  if (fDrawer) fDrawer->FrameWillChange(*fFrameCopy, *fFrameCopy, this);
}

void GaugePane::Draw(CG::Context& context, const QD::Rect&) {
  CG::ContextStateSaver saver(context);
  DrawGauge(context, *fFrameCopy);
}

void GaugePane::DrawGauge(CG::Context& context, const QD::Rect& frame) {
  if (fDrawer) fDrawer->Draw(context, frame);
}

}  // namespace torvel
