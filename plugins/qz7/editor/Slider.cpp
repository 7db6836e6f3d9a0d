#include "qz7/editor/Slider.h"

#include <algorithm>
#include <cmath>

#include "gui/event/EventUtils.h"
#include "gui/event/MouseDraggingHandler.h"
#include "gui/graphics/Context.h"

namespace qz7 {

namespace {

QD::Point Centre(const QD::Rect& r) {
  QD::Point c;
  c.Set(r.left + r.Width() / 2, r.top + r.Height() / 2);
  return c;
}

// Follows the mouse after a press, the grab offset kept between pointer and thumb centre.
// With Command held the value moves by the fine step per pixel, and the grab is taken anew
// after each move so that letting go of Command does not jump.
class SliderHandler final : public EventUtils::MouseDraggingHandler {
 public:
  SliderHandler(SliderPane& pane, const QD::Point& press, const QD::Point& grabOffset)
      : fPane(pane), fLast(press), fGrabOffset(grabOffset) {}
  bool Move(QD::Point screenPoint, ModifierKeys::Modifiers m) override {
    const QD::Point p = fPane.WindowToLocal(screenPoint);
    if (m.Command()) {
      const int pixels = fPane.IsHorizontal() ? p.h - fLast.h : fLast.v - p.v;
      if (pixels != 0) fPane.TrackTo(fPane.TrackedValue() + pixels * fPane.GetFineStep(), m);
      fGrabOffset = p - Centre(fPane.GetThumbRect());
    } else {
      fPane.TrackTo(fPane.ValueAtPosition(fPane.PositionOfPoint(p - fGrabOffset)), m);
    }
    fLast = p;
    fPane.Poll();
    return true;
  }

 private:
  SliderPane& fPane;
  QD::Point fLast;
  QD::Point fGrabOffset;
};

}  // namespace

ThermometerTrack::ThermometerTrack(std::shared_ptr<CGIconSet> icons, int emptyFrame, int fullFrame,
                                   int size)
    : fIcons(std::move(icons)), fEmpty(emptyFrame), fFull(fullFrame), fSize(size) {}

void ThermometerTrack::Draw(CG::Context& context, const SliderPane& slider, float reach) {
  const auto w = static_cast<float>(slider.GetFrame().Width());
  const auto h = static_cast<float>(slider.GetFrame().Height());
  const auto size = static_cast<float>(fSize);
  const bool horizontal = slider.IsHorizontal();
  const CG::Rect bar =
      horizontal ? CG::Rect(0, (h - size) / 2, w, size) : CG::Rect((w - size) / 2, 0, size, h);
  fIcons->DrawFrame(context, fEmpty, bar);
  if (reach <= 0) return;
  CG::ContextStateSaver saver(context);
  context.ClipToRect(horizontal ? CG::Rect(0, 0, reach, h) : CG::Rect(0, 0, w, reach));
  fIcons->DrawFrame(context, fFull, bar);
}

SliderPane::SliderPane(std::unique_ptr<SliderThumb> thumb, std::unique_ptr<SliderTrack> track,
                       std::shared_ptr<ControlScale> scale, bool snap, bool trackClickSets)
    : fThumb(std::move(thumb)),
      fTrack(std::move(track)),
      fScale(std::move(scale)),
      fValue(fScale->GetMin()),
      fDefault(fScale->GetMin()),
      fStep(fScale->GetStep()),
      fFineStep(fScale->GetFineStep()),
      fSnap(snap),
      fTrackClickSets(trackClickSets) {}

void SliderPane::SetSteps(double step, double fineStep) {
  fStep = step;
  fFineStep = fineStep;
}

double SliderPane::Constrain(double value) const {
  fScale->Clamp(value);
  if (fSnap && fStep > 0 && std::isfinite(value)) {
    value = std::round(value / fStep) * fStep;
    fScale->Clamp(value);
  }
  return value;
}

double SliderPane::ValueAtPosition(double position) const {
  return Constrain(fScale->PositionToValue(std::clamp(position, 0.0, 1.0)));
}

void SliderPane::SetValue(double value, Modifiers modifiers) {
  value = Constrain(value);
  if (value == fValue && modifiers.IsNone()) return;
  fValue = value;
  Redraw();
  BroadcastValue(modifiers);
}

void SliderPane::BroadcastValue(Modifiers modifiers) {
  BroadcastMessage(&SliderListener::ValueChanged, this, modifiers);
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
}

void SliderPane::BroadcastDragBegan(Modifiers modifiers) {
  BroadcastMessage(&SliderListener::DragBegan, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
}

void SliderPane::BroadcastDragEnded(Modifiers modifiers) {
  BroadcastMessage(&SliderListener::DragEnded, this, modifiers);
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
}

void SliderPane::SetRange(double minimum, double maximum) {
  fScale->SetRange(minimum, maximum);
  fValue = Constrain(fValue);
  fDefault = Constrain(fDefault);
  Invalidate();
}

void SliderPane::SetDefault(double value) { fDefault = Constrain(value); }

int SliderPane::TravelLength() const {
  const QD::Rect& f = GetFrame();
  return IsHorizontal() ? f.Width() - fThumb->Width() : f.Height() - fThumb->Height();
}

double SliderPane::PositionOfPoint(const QD::Point& p) const {
  const int travel = TravelLength();
  if (travel <= 0) return 0.0;
  const QD::Rect& f = GetFrame();
  const double along = IsHorizontal() ? p.h - (f.left + fThumb->Width() / 2.0)
                                      : (f.bottom - fThumb->Height() / 2.0) - p.v;
  return std::clamp(along / travel, 0.0, 1.0);
}

int SliderPane::OffsetOfValue(double value) const {
  double position = fScale->ValueToPosition(value);
  if (!std::isfinite(position)) position = 0.0;
  return static_cast<int>(
      std::lround(std::clamp(position, 0.0, 1.0) * std::max(0, TravelLength())));
}

QD::Rect SliderPane::GetThumbRect() const {
  const QD::Rect& f = GetFrame();
  const int offset = OffsetOfValue(fValue);
  const int tw = fThumb->Width(), th = fThumb->Height();
  if (IsHorizontal()) {
    const int top = f.top + (f.Height() - th) / 2;
    return QD::Rect(top, f.left + offset, top + th, f.left + offset + tw);
  }
  const int left = f.left + (f.Width() - tw) / 2;
  return QD::Rect(f.bottom - offset - th, left, f.bottom - offset, left + tw);
}

void SliderPane::Draw(CG::Context& context, const QD::Rect&) {
  CG::ContextStateSaver saver(context);
  const QD::Rect& f = GetFrame();
  const QD::Rect t = GetThumbRect();
  // The value reaches the thumb's far edge, so the highest value fills the whole travel.
  const auto reach = static_cast<float>(IsHorizontal() ? t.right - f.left : f.bottom - t.top);
  if (fTrack) fTrack->Draw(context, *this, reach);
  fThumb->Draw(context, CG::Rect(static_cast<float>(t.left - f.left),
                                 static_cast<float>(f.bottom - t.bottom),
                                 static_cast<float>(t.Width()), static_cast<float>(t.Height())));
}

bool SliderPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (!IsEnabled()) return true;
  const QD::Rect thumb = GetThumbRect();
  BroadcastDragBegan(modifiers);
  const QD::Point centre = Centre(thumb);
  if (thumb.Contains(p)) {
    Track(p, p - centre);
  } else if (fTrackClickSets) {
    TrackTo(ValueAtPosition(PositionOfPoint(p)), modifiers);
    Track(p, QD::Point());
  } else {
    const bool up = IsHorizontal() ? p.h > centre.h : p.v < centre.v;
    TrackTo(TrackedValue() + (up ? fStep : -fStep), modifiers);
  }
  BroadcastDragEnded(modifiers);
  return true;
}

void SliderPane::Track(const QD::Point& press, const QD::Point& grabOffset) {
  EventUtils::BeginMouseTracking();
  {
    SliderHandler handler(*this, press, grabOffset);
    handler.Track();
  }
  EventUtils::EndMouseTracking();
}

}  // namespace qz7
