#include "qz7/editor/ArcSlider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/event/EventUtils.h"
#include "gui/graphics/Context.h"
#include "qz7/editor/GuiAdditions.h"

namespace qz7 {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// The thumb last clicked without a drag and when (performance-counter ticks); shared by
// every arc slider thumb, editor thread only.
const ArcSliderThumb* gLastClickedThumb = nullptr;
int64_t gLastClickTicks = 0;

bool FineWanted(bool allowed, ModifierKeys::Modifiers m) { return allowed && m.Command(); }

}  // namespace

// Thumb.

bool ArcSliderThumb::Contains(const QD::Point& p) const { return GetOuterRect().Contains(p); }

bool ArcSliderThumb::MouseDown(const QD::Point& p, ModifierKeys::Modifiers modifiers) {
  if (!QD::ContainsStrictly(GetHitRect(), p)) return false;
  fPane.BroadcastDragBegan(modifiers);
  const QD::Point current = GetCurrentPoint();
  Track(p, p - current, modifiers);
  fPane.BroadcastDragEnded(modifiers);
  return true;
}

void ArcSliderThumb::Track(const QD::Point& p, const QD::Point& grabOffset,
                           ModifierKeys::Modifiers modifiers) {
  EventUtils::BeginMouseTracking();
  bool moved = false;
  ModifierKeys::Modifiers last = modifiers;
  {
    Handler handler(*this, p, grabOffset, modifiers);
    handler.SetReportKeyChanges(true);
    handler.Track();
    moved = handler.Moved();
    last = handler.GetModifiers();
  }
  EventUtils::EndMouseTracking();
  fDirection = 0;
  if (moved || !fPane.DoubleClickResets()) return;
  const int64_t now = GetTicks();
  if (gLastClickedThumb == this) {
    if (TicksToNanoseconds(now - gLastClickTicks) <= GetDoubleClickInterval())
      fPane.SetToDefault(last);
    else
      gLastClickTicks = now;
  } else {
    gLastClickedThumb = this;
    gLastClickTicks = now;
  }
}

ArcSliderThumb::Handler::Handler(ArcSliderThumb& thumb, const QD::Point& press,
                                 const QD::Point& grabOffset, ModifierKeys::Modifiers modifiers)
    : fPane(thumb.GetPane()),
      fThumb(thumb),
      fGrabOffset(grabOffset),
      fModifiers(modifiers),
      fLastPosition(thumb.PositionForPoint(thumb.GetCurrentPoint())),
      fFineAllowed(fPane.FineAllowed()) {
  fFine = FineWanted(fFineAllowed, modifiers);
  if (fFine) Anchor(fPane.LocalToWindowPoint(press));
}

void ArcSliderThumb::Handler::Anchor(const QD::Point& windowPoint) {
  if (fFine)
    HideCursorAt(windowPoint);
  else
    ShowCursorAt();
}

bool ArcSliderThumb::Handler::MoveRelative(int32_t dx, int32_t, ModifierKeys::Modifiers m) {
  if (dx != 0) {
    fPane.StepBy(dx, m);
    fMoved = true;
  }
  fPane.Poll();
  return true;
}

bool ArcSliderThumb::Handler::Move(QD::Point screenPoint, ModifierKeys::Modifiers m) {
  const QD::Point p = fPane.WindowToLocal(screenPoint) - fGrabOffset;
  const double position = std::clamp(fThumb.PositionForPoint(p), 0.0, 1.0);
  if (!(position == fLastPosition)) {
    const bool rising = position > fLastPosition;
    const bool reverse = fPane.GetSweep() < 0.0f;
    fThumb.fDirection = rising == reverse ? 1 : -1;
    fPane.SetPosition(position, m);
    fMoved = true;
    fLastPosition = position;
  }
  fPane.Poll();
  return true;
}

void ArcSliderThumb::Handler::ModifiersChanged(ModifierKeys::Modifiers m) {
  fModifiers = m;
  const bool fine = FineWanted(fFineAllowed, m);
  if (fine == fFine) return;
  fFine = fine;
  // Re-anchor where the mouse stands for the thumb now, so the value does not jump.
  Anchor(fPane.LocalToWindowPoint(fThumb.GetCurrentPoint() + fGrabOffset));
  if (!fFine) fLastPosition = fThumb.PositionForPoint(fThumb.GetCurrentPoint());
}

QD::Point StandardArcSliderThumb::GetCurrentPoint() const {
  const CG::Point c = fPane.PointForPosition(fPane.GetPosition());
  QD::Point p;
  p.Set(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
  return p;
}

QD::Rect StandardArcSliderThumb::GetHitRect() const {
  const QD::Point c = GetCurrentPoint();
  return QD::CenterOn(QD::Rect(0, 0, fSize, fSize), c.h, c.v);
}

double StandardArcSliderThumb::PositionForPoint(const QD::Point& p) const {
  return fPane.PositionOfPoint(p);
}

// Pane.

ArcSliderPane::ArcSliderPane(const ArcGeometry& geometry, std::shared_ptr<ControlScale> scale)
    : fGeometry(geometry), fScale(std::move(scale)) {
  const float width = fGeometry.outerRadius - fGeometry.innerRadius;
  fThumb = std::make_unique<StandardArcSliderThumb>(*this, static_cast<int>(width) + 6);
  fValue = fDefault = fScale->GetMin();
}

void ArcSliderPane::SetValue(double value, Modifiers modifiers) {
  fScale->Clamp(value);
  if (value == fValue && modifiers.IsNone()) return;
  fValue = value;
  Redraw();
  BroadcastValue(modifiers);
}

void ArcSliderPane::BroadcastValue(Modifiers modifiers) {
  BroadcastMessage(&ArcSliderListener::ValueChanged, this, modifiers);
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
}

void ArcSliderPane::SetPosition(double position, Modifiers modifiers) {
  SetValue(fScale->PositionToValue(std::clamp(position, 0.0, 1.0)), modifiers);
}

void ArcSliderPane::StepBy(int pixels, Modifiers modifiers) {
  if (pixels == 0) return;
  SetValue(fScale->FineStepBy(fValue, pixels), modifiers);
}

void ArcSliderPane::SetToDefault(Modifiers modifiers) { SetValue(fDefault, modifiers); }

void ArcSliderPane::SetRange(double minimum, double maximum) {
  fScale->SetRange(minimum, maximum);
  fScale->Clamp(fValue);
  fScale->Clamp(fDefault);
  Invalidate();
}

void ArcSliderPane::SetDefault(double value) {
  fScale->Clamp(value);
  fDefault = value;
}

void ArcSliderPane::BroadcastDragBegan(Modifiers modifiers) {
  BroadcastMessage(&ArcSliderListener::DragBegan, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
}

void ArcSliderPane::BroadcastDragEnded(Modifiers modifiers) {
  BroadcastMessage(&ArcSliderListener::DragEnded, this, modifiers);
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
}

CG::Point ArcSliderPane::GetCenter() const {
  const QD::Rect& f = GetFrame();
  return CG::Point(f.left + f.Width() / 2.0f, f.top + f.Height() / 2.0f);
}

double ArcSliderPane::PositionOfPoint(const QD::Point& p) const {
  const CG::Point c = GetCenter();
  const double angle = std::atan2(p.v - c.y, p.h - c.x) / kRadiansPerDegree;
  const double sweep = std::fabs(fGeometry.sweep);
  if (sweep == 0.0) return 0.0;
  double along = fGeometry.sweep >= 0 ? angle - fGeometry.startAngle : fGeometry.startAngle - angle;
  along = std::fmod(along, 360.0);
  if (along < 0) along += 360.0;
  if (along > sweep) return along - sweep < 360.0 - along ? 1.0 : 0.0;  // the nearer end
  return along / sweep;
}

CG::Point ArcSliderPane::PointForPosition(double position) const {
  const CG::Point c = GetCenter();
  const double angle = (position * fGeometry.sweep + fGeometry.startAngle) * kRadiansPerDegree;
  const double r = (fGeometry.innerRadius + fGeometry.outerRadius) / 2.0;
  return CG::Point(static_cast<float>(c.x + r * std::cos(angle)),
                   static_cast<float>(c.y + r * std::sin(angle)));
}

void ArcSliderPane::DrawArc(CG::Context& context, double from, double to, float radius, float width,
                            const CG::Color& color) {
  if (to < from) std::swap(from, to);
  const CG::Point c = GetCenter();
  const int steps = std::max(2, static_cast<int>((to - from) * std::fabs(fGeometry.sweep) / 3.0));
  context.BeginPath();
  for (int i = 0; i <= steps; ++i) {
    const double pos = from + (to - from) * i / steps;
    const double a = (pos * fGeometry.sweep + fGeometry.startAngle) * kRadiansPerDegree;
    // The context stands at the pane's bottom-left corner with y up.
    const auto x = static_cast<float>(c.x + radius * std::cos(a)) - GetFrame().left;
    const auto y = GetFrame().bottom - static_cast<float>(c.y + radius * std::sin(a));
    if (i == 0)
      context.MoveToPoint(x, y);
    else
      context.AddLineToPoint(x, y);
  }
  context.SetLineWidth(width);
  context.SetLineCap(1);
  context.SetRGBStrokeColor(color.red, color.green, color.blue, color.alpha);
  context.StrokePath();
}

void ArcSliderPane::Draw(CG::Context& context, const QD::Rect&) {
  CG::ContextStateSaver saver(context);
  const float mid = (fGeometry.innerRadius + fGeometry.outerRadius) / 2.0f;
  const float width = fGeometry.outerRadius - fGeometry.innerRadius;
  DrawArc(context, 0.0, 1.0, mid, width, fTrackColor);
  const double pos = GetPosition();
  if (!std::isnan(pos) && pos > 0.0) DrawArc(context, 0.0, pos, mid, width * 0.6f, fValueColor);
  const QD::Point t = fThumb->GetCurrentPoint();
  context.BeginPath();
  context.AddCircle(static_cast<float>(t.h - GetFrame().left),
                    static_cast<float>(GetFrame().bottom - t.v), width / 2.0f + 2.0f, 0);
  context.SetRGBFillColor(0.92f, 0.93f, 0.95f, 1.0f);
  context.SetRGBStrokeColor(0.1f, 0.1f, 0.12f, 1.0f);
  context.SetLineWidth(1.0f);
  context.FillAndStrokePath();
}

bool ArcSliderPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (!IsEnabled()) return true;
  return fThumb->MouseDown(p, modifiers);
}

}  // namespace qz7
