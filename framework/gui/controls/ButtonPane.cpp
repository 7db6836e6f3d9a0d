#include "gui/controls/ButtonPane.h"

#include <cmath>

#include "gui/event/EventUtils.h"

ButtonPane::ButtonPane(int states, std::unique_ptr<ButtonDrawer>& drawer)
    : fDrawer(std::move(drawer)), fStateCount(states) {}

void ButtonPane::FrameWillChange(const QD::Rect& frame) {
  if (fDrawer) fDrawer->FrameWillChange(frame);
}

void ButtonPane::Draw(CG::Context& context, const QD::Rect&) {
  if (fDrawer)
    fDrawer->Draw(context, GetFrame(), fState, fPressed, IsEnabledAndUsable(),
                  IsActive() && IsMouseOver());
}

void ButtonPane::SelfMouseEnter(const QD::Point&) {
  if (fDrawer && fDrawer->NeedsRedrawOnHover()) Invalidate();
}

void ButtonPane::SelfMouseExit() {
  if (fDrawer && fDrawer->NeedsRedrawOnHover()) Invalidate();
}

void ButtonPane::BroadcastBegin(Modifiers modifiers) {
  BroadcastMessage(&ButtonPaneListener::PressBegan, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
}

void ButtonPane::BroadcastValue(Modifiers modifiers) {
  BroadcastMessage(&ButtonPaneListener::StateChanged, this, modifiers);
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
}

void ButtonPane::BroadcastEnd(Modifiers modifiers) {
  BroadcastMessage(&ButtonPaneListener::PressEnded, this, modifiers);
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
}

bool ButtonPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (!fDrawer ||
      !fDrawer->HitTest(GetFrame(), fState, fPressed, IsEnabledAndUsable(), IsMouseOver(), p))
    return false;
  if (IsEnabled()) {
    BroadcastBegin(modifiers);
    TrackPress(modifiers);
    BroadcastEnd(modifiers);
  }
  return true;  // a disabled button still takes the click
}

void ButtonPane::SetStateAndNotify(int state, Modifiers modifiers) {
  if (state == fState && fStateCount != 1) return;
  SetState(state);
  BroadcastValue(modifiers);
  Invalidate();
}

void ButtonPane::Advance(Modifiers modifiers) {
  const int next = fStateCount > 0 ? (fState + 1) % fStateCount : 0;
  SetStateAndNotify(next, modifiers);
}

void ButtonPane::TrackPress(Modifiers modifiers) {
  EventUtils::BeginMouseTracking();
  const int before = fState;
  Advance(modifiers);
  fPressed = true;
  Redraw();
  // A new repeat timer fires at once: exactly one poll before tracking starts.
  Poll();
  {
    Handler handler(*this, GetFrame(), before, modifiers);
    handler.Track();
  }
  fPressed = false;
  Invalidate();
  EventUtils::EndMouseTracking();
}

bool ButtonPane::Handler::Move(QD::Point screenPoint, ModifierKeys::Modifiers) {
  const bool inside = fFrame.Contains(fButton.WindowToLocal(screenPoint));
  if (inside != fButton.fPressed) {
    fButton.fPressed = inside;
    if (fButton.fStateCount > 1) {
      if (!inside) {
        fButton.SetStateAndNotify(fStateBefore, fModifiers);
      } else {
        fButton.Advance(fModifiers);
      }
    }
    fButton.Redraw();
  }
  fButton.Poll();
  return true;
}

void ButtonPane::SetValue(double value) {
  // NaN and values beyond int become state 0.
  const int state =
      std::isfinite(value) && std::fabs(value) < 2147483647.0 ? static_cast<int>(value) : 0;
  SetStateAndNotify(state, Modifiers());
}
