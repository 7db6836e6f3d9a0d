#include "gui/controls/KnobPane.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "gui/event/EventUtils.h"

namespace {

// The knob last clicked without moving, and when (performance-counter ticks). Compared by
// identity only; GUI thread.
const KnobPane* gLastClickedKnob = nullptr;
int64_t gLastClickTicks = 0;

}  // namespace

KnobPane::KnobPane(std::shared_ptr<KnobDrawer> drawer, std::shared_ptr<ControlScale> scale)
    : fValue(std::numeric_limits<double>::quiet_NaN()),
      fDefault(std::numeric_limits<double>::quiet_NaN()),
      fDrawer(std::move(drawer)),
      fScale(std::move(scale)) {
  UpdateDragStep();
  fValue = fDefault = fScale->GetMin();
  if (fDrawer) fDrawer->SetPosition(fScale->ValueToPosition(fValue), true, false);
}

void KnobPane::UpdateDrawer() {
  if (fDrawer) fDrawer->SetPosition(fScale->ValueToPosition(fValue), IsEnabledAndUsable(), false);
}

void KnobPane::BroadcastBegin(Modifiers modifiers) {
  BroadcastMessage(&KnobListener::TurnBegan, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
}

void KnobPane::BroadcastValue(Modifiers modifiers) {
  BroadcastMessage(&KnobListener::ValueChanged, this, modifiers);
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
}

void KnobPane::BroadcastEnd(Modifiers modifiers) {
  BroadcastMessage(&KnobListener::TurnEnded, this, modifiers);
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
}

void KnobPane::SetValue(double value, Modifiers modifiers) {
  fScale->Clamp(value);
  if (value == fValue && modifiers.IsNone()) return;
  fValue = value;
  if (fDrawer && fDrawer->SetPosition(fScale->ValueToPosition(value), IsEnabledAndUsable(), false))
    Redraw();
  BroadcastValue(modifiers);
}

void KnobPane::UpdateDragStep() {
  if (fScale->IsDiscrete()) {
    fDiscrete = true;
    // The integer part of 100 / range, at least 1. An empty (or NaN) range keeps 100 rather
    // than dividing by zero; a tiny one stops at the largest int.
    const double range = fScale->GetMax() - fScale->GetMin();
    const double pixels = range != 0 && !std::isnan(range) ? 100.0 / range : 100.0;
    fPixelsPerStep =
        pixels >= double(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(std::max(pixels, 0.0)));
  } else {
    fDiscrete = false;
    fPixelsPerStep = 1;
  }
}

void KnobPane::EnabledChanged() { UpdateDrawer(); }

void KnobPane::Draw(CG::Context& context, const QD::Rect& area) {
  if (fDrawer) fDrawer->Draw(context, area);
}

bool KnobPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (!IsEnabled()) return true;
  if (!fDrawer || !fDrawer->HitTest(GetFrame(), IsEnabledAndUsable(), IsMouseOver(), p))
    return false;
  bool moved = false;
  fDragRemainder = 0;
  EventUtils::BeginMouseTracking();
  BroadcastBegin(modifiers);
  {
    Handler handler(*this, &moved);
    handler.HideCursorAt(LocalToWindowPoint(p));
    handler.SetReportKeyChanges(true);
    handler.Track();
    BroadcastEnd(modifiers);
  }  // the cursor comes back at the press point
  EventUtils::EndMouseTracking();

  if (!moved && fResetOnDoubleClick) {
    const int64_t now = GetTicks();
    if (gLastClickedKnob == this &&
        TicksToNanoseconds(now - gLastClickTicks) <= GetDoubleClickInterval()) {
      BroadcastBegin(modifiers);
      SetValue(fDefault, modifiers);
      BroadcastEnd(modifiers);
    } else {
      gLastClickedKnob = this;
      gLastClickTicks = now;
    }
  } else {
    Redraw();
    gLastClickedKnob = nullptr;
  }
  return true;
}

bool KnobPane::DragStep(int dx, int dy) {
  Poll();
  const int delta = dx - dy;
  if ((delta >= 0) != (fDragRemainder >= 0)) fDragRemainder = 0;
  const int total = delta + fDragRemainder;
  const int steps = total / fPixelsPerStep;
  fDragRemainder = total - steps * fPixelsPerStep;
  if (steps == 0) return false;
  const Modifiers now = GetModifierKeys();
  ApplySteps(steps, now.Command(), now);
  return true;
}

void KnobPane::ApplySteps(int stepsIn, bool fine, Modifiers modifiers) {
  // A 16-bit count: only the low 16 bits of the steps are kept.
  const int steps = static_cast<int16_t>(static_cast<uint16_t>(stepsIn));
  if (steps == 0) return;
  double value;
  if (!fDragInPositionSpace) {
    value = fine ? fScale->FineStepBy(fValue, steps) : fScale->StepBy(fValue, steps);
  } else if (!fDiscrete) {
    double p = fScale->ValueToPosition(fValue) + steps * (fine ? 0.001 : 0.01);
    p = std::isnan(p) ? 1.0 : std::clamp(p, 0.0, 1.0);
    value = fScale->PositionToValue(p);
  } else {
    value = fValue + steps;
    fScale->Clamp(value);
  }
  SetValue(value, modifiers);
}

void KnobPane::WheelGestureBegin(Modifiers modifiers) { BroadcastBegin(modifiers); }

void KnobPane::WheelStep(const QD::Point&, int delta, bool, Modifiers modifiers) {
  const int steps = fDiscrete ? (delta > 0) - (delta < 0) : delta;
  ApplySteps(steps, modifiers.Command(), modifiers);
}

void KnobPane::WheelGestureEnd() { BroadcastEnd(Modifiers()); }

void KnobPane::SetRange(double minimum, double maximum) {
  const double old = fValue;
  fScale->SetRange(minimum, maximum);
  fScale->Clamp(fValue);
  UpdateDrawer();
  UpdateDragStep();
  Invalidate();
  if (fValue != old || std::isnan(old)) BroadcastValue(Modifiers());
}

void KnobPane::SetDefault(double value) {
  fScale->Clamp(value);
  fDefault = value;
}

void KnobPane::SetDrawer(std::shared_ptr<KnobDrawer> drawer) {
  fDrawer = std::move(drawer);
  UpdateDrawer();
  Invalidate();
}

bool KnobPane::Handler::MoveRelative(int32_t dx, int32_t dy, ModifierKeys::Modifiers) {
  if (fKnob.DragStep(dx, dy) && fMoved) *fMoved = true;
  return true;
}

void KnobPane::Handler::ModifiersChanged(ModifierKeys::Modifiers modifiers) {
  fKnob.BroadcastMessage(&KnobListener::ModifiersChanged, &fKnob, modifiers);
}
