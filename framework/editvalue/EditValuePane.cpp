#include "editvalue/EditValuePane.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "editvalue/EditUtilities.h"
#include "gui/event/EventUtils.h"

EditValuePane::EditValuePane(std::shared_ptr<EditPaneDrawer> drawer,
                             std::shared_ptr<Text::Style> style, int alignment,
                             std::shared_ptr<ValueFormater> formatter)
    : BaseEditPane(std::move(drawer), std::move(style), alignment, false),
      fValue(std::numeric_limits<double>::quiet_NaN()),
      fFormater(std::move(formatter)) {
  fFormater->SetOwner(this);
  fFormater->SetRange(0.0f, 1.0f);
  SetValue(0.0);
}

EditValuePane::~EditValuePane() {
  if (fFormater && fFormater->GetOwner() == this) fFormater->SetOwner(nullptr);
}

// ---- the value ---------------------------------------------------------------------------------

bool EditValuePane::ChangeValue(double x) {
  if (x == fValue) return false;
  const double lo = fFormater->GetMin(), hi = fFormater->GetMax();
  if (x < lo)
    x = lo;
  else if (x > hi)
    x = hi;
  if (x == fValue) return false;
  fValue = x;
  SetText(fFormater->ValueToText(x));
  Redraw();
  return true;
}

void EditValuePane::SetValue(double value) {
  if (!ChangeValue(value)) return;
  const Modifiers none;
  BroadcastMessage(&EditValuePaneListener::ValueChanged, this, none);
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), none);
}

void EditValuePane::SetRange(double minimum, double maximum) {
  const double clamped = fValue < minimum ? minimum : fValue > maximum ? maximum : fValue;
  fFormater->SetRange(static_cast<float>(minimum), static_cast<float>(maximum));
  SetValue(clamped);
}

// ---- notices -----------------------------------------------------------------------------------

void EditValuePane::NotifyBegin(Modifiers modifiers) {
  BroadcastMessage(&EditValuePaneListener::BeginChange, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
}

void EditValuePane::NotifyStepped(Modifiers modifiers) {
  BroadcastMessage(&EditValuePaneListener::ValueStepped, this, modifiers);
  // A bound parameter follows the steps as it follows a knob.
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
}

void EditValuePane::NotifyEnd(Modifiers modifiers) {
  BroadcastMessage(&EditValuePaneListener::EndChange, this, modifiers);
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
}

void EditValuePane::NotifyCommitted(Modifiers modifiers) {
  SetSelection(TextPosition{}, TextPosition{});
  Invalidate();
  NotifyBegin(modifiers);
  BroadcastMessage(&EditValuePaneListener::ValueChanged, this, modifiers);
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
  NotifyEnd(modifiers);
  BroadcastMessage(&EditValuePaneListener::ValueEntered, this, modifiers);
}

// ---- committing and reverting ------------------------------------------------------------------

bool EditValuePane::ValidateText() {
  if (fFormater->IsValidText(GetText())) return true;
  PlatformBeep();
  return false;
}

void EditValuePane::CommitText() {
  const float x = fFormater->TextToValue(GetText());
  if (std::isnan(x)) return;
  fValue = x;  // valid text is within the range already
  SetText(fFormater->ValueToText(fValue));
}

void EditValuePane::RevertText() { SetText(fFormater->ValueToText(fValue)); }

void EditValuePane::RefreshText() {
  RevertText();
  Invalidate();
}

void EditValuePane::LoseFocusEnding() {
  fEnding = true;
  LoseFocus();
  fEnding = false;
}

void EditValuePane::FinishEditing(Modifiers modifiers) {
  LoseFocusEnding();
  NotifyCommitted(modifiers);
}

void EditValuePane::CancelEditing() {
  LoseFocusEnding();
  RevertText();
}

// ---- keys, focus, visibility -------------------------------------------------------------------

bool EditValuePane::KeyDown(KeyEvent& event) {
  if (KeyAction::IsEnter(event.action)) {
    if (ValidateText()) {
      CommitText();
      FinishEditing(event.modifiers);
    } else {
      SelectAll();
    }
    return true;
  }
  if (event.keyCode == KeyCodes::kEscape) {
    CancelEditing();
    return true;
  }
  if (event.keyCode == KeyCodes::kTab && AcceptsFocus()) {
    if (ValidateText()) {
      CommitText();
      AdvanceFocus(!event.modifiers.Shift());
    } else {
      SelectAll();
    }
    return true;
  }
  return BaseEditPane::KeyDown(event);
}

void EditValuePane::FocusChanged(bool focused) {
  if (!focused && !fEnding) {
    if (ValidateText()) {
      CommitText();
      NotifyCommitted(Modifiers());
    } else {
      RevertText();
    }
  }
  BaseEditPane::FocusChanged(focused);
}

void EditValuePane::VisibilityWillChange(bool visible) {
  if (visible || !HasFocus()) return;
  if (ValidateText()) {
    CommitText();
    FinishEditing(Modifiers());
  } else {
    CancelEditing();
  }
}

// ---- steps: wheel and drag ---------------------------------------------------------------------

void EditValuePane::Step(bool up, int32_t kind, Modifiers modifiers) {
  if (ChangeValue(fFormater->Step(fValue, up, kind))) NotifyStepped(modifiers);
  const auto [start, end] = fFormater->SelectionAfterStep(GetText(), kind);
  SelectRange(start, end);
  Redraw();
}

void EditValuePane::WheelGestureBegin(Modifiers modifiers) { NotifyBegin(modifiers); }

void EditValuePane::WheelStep(const QD::Point& p, int delta, bool, Modifiers modifiers) {
  const int32_t kind = fFormater->StepKindAt(GetText(), HitTest(p).Offset());
  if (ChangeValue(fFormater->Step(fValue, delta > 0, kind))) NotifyStepped(modifiers);
}

void EditValuePane::WheelGestureEnd() { NotifyEnd(Modifiers()); }

bool EditValuePane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (!CanEdit()) return false;
  fTracking = true;
  RequestFocus();
  TrackMouse(p, modifiers);
  fTracking = false;
  return true;
}

void EditValuePane::TrackMouse(const QD::Point& p, Modifiers modifiers) {
  const TextPosition at = HitTest(p);
  const bool wasEmpty = IsSelectionEmpty();
  const WideString text = GetText();
  Handler handler(*this, LocalToWindowPoint(p), at, modifiers,
                  fFormater->StepKindAt(text, at.Offset()));
  EventUtils::BeginMouseTracking();
  handler.Track();
  EventUtils::EndMouseTracking();
  if (handler.IsValueDrag()) {
    NotifyEnd(modifiers);
    const auto [start, end] = fFormater->SelectionAfterStep(GetText(), handler.GetStepKind());
    SelectRange(start, end);
  } else if (!handler.IsTextDrag()) {
    if (!wasEmpty) {
      SetSelection(at, at);
      Invalidate();
    } else {
      const auto [start, end] = fFormater->SelectionAfterStep(GetText(), handler.GetStepKind());
      SelectRange(start, end);
    }
  }
}

bool EditValuePane::Handler::Move(QD::Point screenPoint, ModifierKeys::Modifiers) {
  const int dh = screenPoint.h - fLast.h, dv = screenPoint.v - fLast.v;
  if (fPending) {
    if (dh == 0 && dv == 0) return true;
    fPending = false;
    if (std::abs(dh) < std::abs(dv)) {
      fValueDrag = true;
      fStepKind = fPane.fFormater->StepKindAt(fPane.GetText(), fStartPosition.Offset());
      fPane.NotifyBegin(fClick);
    } else {
      fTextDrag = true;
      fPane.SetSelection(fStartPosition, fStartPosition);
    }
  }
  if (fValueDrag) {
    // One step per move, up or down by its larger component.
    if (dh != 0 || dv != 0) {
      const bool up = std::abs(dv) < std::abs(dh) ? dh > 0 : dv < 0;
      fPane.Step(up, fStepKind, fClick);
    }
    fLast = screenPoint;
  } else {
    const TextPosition caret = fPane.HitTest(fPane.WindowToLocal(screenPoint));
    if (caret != fPane.GetCaret()) {
      fPane.SetSelection(fPane.GetAnchor(), caret);
      fPane.Redraw();
    }
  }
  return true;
}
