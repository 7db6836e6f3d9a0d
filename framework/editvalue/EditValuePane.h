#pragma once
// A value field: the text of one number that the user types into (Enter or Tab commits valid
// text, an invalid one beeps, Escape reverts), steps with the wheel or a vertical drag, and
// that a controller binds to a parameter like a knob. The formatter gives the number's text,
// range and steps.
#include <memory>

#include "editvalue/BaseEditPane.h"
#include "editvalue/ValueFormater.h"
#include "gui/controllers/ScalarProvider.h"
#include "gui/event/MouseDraggingHandler.h"

class EditValuePane;

class EditValuePaneListener : public virtual EZDependent {
 public:
  virtual void BeginChange(EditValuePane*, ModifierKeys::Modifiers) {}
  virtual void ValueChanged(EditValuePane*, ModifierKeys::Modifiers) {}
  // A wheel or drag step changed the value.
  virtual void ValueStepped(EditValuePane*, ModifierKeys::Modifiers) {}
  virtual void EndChange(EditValuePane*, ModifierKeys::Modifiers) {}
  // A typed value was committed; follows that commit's EndChange.
  virtual void ValueEntered(EditValuePane*, ModifierKeys::Modifiers) {}
};

class EditValuePane : public BaseEditPane, public ScalarProvider {
 public:
  EditValuePane(std::shared_ptr<EditPaneDrawer> drawer, std::shared_ptr<Text::Style> style,
                int alignment, std::shared_ptr<ValueFormater> formatter);
  ~EditValuePane() override;

  bool KeyDown(KeyEvent& event) override;
  void VisibilityWillChange(bool visible) override;
  void FocusChanged(bool focused) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;
  // A disabled field is inert: the wheel passes it by.
  bool WantsWheel(const QD::Point&, bool, Modifiers) override { return IsEnabled(); }
  void WheelGestureBegin(Modifiers modifiers) override;
  void WheelStep(const QD::Point& p, int delta, bool vertical, Modifiers modifiers) override;
  void WheelGestureEnd() override;

  double GetValue() const override { return fValue; }
  // Clamped into the formatter's range; tells the listeners when the value changed.
  void SetValue(double value) override;
  void SetRange(double minimum, double maximum) override;
  void SetDefault(double) override {}
  void EnableDefault(bool) override {}

  // Gives up the focus and tells the listeners of the committed value.
  virtual void FinishEditing(Modifiers modifiers);
  // Shows the value again through the formatter, after the formatter's text form changed.
  void RefreshText();

  const std::shared_ptr<ValueFormater>& GetFormater() const { return fFormater; }
  bool IsTrackingMouse() const { return fTracking; }

  // Follows one press of the mouse: a vertical drag steps the value, a horizontal one selects
  // text, a click selects or places the caret.
  class Handler : public EventUtils::MouseDraggingHandler {
   public:
    Handler(EditValuePane& pane, QD::Point start, TextPosition startPosition, Modifiers click,
            int32_t stepKind)
        : fPane(pane),
          fLast(start),
          fStartPosition(startPosition),
          fClick(click),
          fStepKind(stepKind) {}
    bool Move(QD::Point screenPoint, ModifierKeys::Modifiers modifiers) override;
    bool IsValueDrag() const { return fValueDrag; }
    bool IsTextDrag() const { return fTextDrag; }
    int32_t GetStepKind() const { return fStepKind; }

   private:
    EditValuePane& fPane;
    QD::Point fLast;  // screen
    TextPosition fStartPosition;
    Modifiers fClick;
    int32_t fStepKind;
    bool fPending = true, fValueDrag = false, fTextDrag = false;
  };

 protected:
  // True when the value changed (and the text with it).
  bool ChangeValue(double value);
  bool ValidateText();
  void CommitText();
  void RevertText();
  void CancelEditing();
  void NotifyCommitted(Modifiers modifiers);
  void NotifyBegin(Modifiers modifiers);
  void NotifyStepped(Modifiers modifiers);
  void NotifyEnd(Modifiers modifiers);
  void Step(bool up, int32_t kind, Modifiers modifiers);
  void TrackMouse(const QD::Point& p, Modifiers modifiers);

 private:
  // Gives up the focus without the commit that losing it otherwise makes.
  void LoseFocusEnding();

  double fValue;
  std::shared_ptr<ValueFormater> fFormater;
  bool fTracking = false;
  bool fEnding = false;
};
