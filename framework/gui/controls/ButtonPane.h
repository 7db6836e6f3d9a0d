#pragma once
// Push, toggle and multi-state buttons. A press advances the state at once and tracks the
// mouse until release: dragging off a multi-state button shows the state before the press
// again, dragging back shows the new one, so the change sticks only when released over
// the button. Its look comes from a ButtonDrawer.
#include <memory>

#include "core/util/Noncopyable.h"
#include "gui/controllers/ScalarProvider.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/event/MouseDraggingHandler.h"
#include "gui/pane/PluginSubpane.h"

class ButtonPane;

class ButtonPaneListener : public virtual EZDependent {
 public:
  virtual void StateChanged(ButtonPane* button, ModifierKeys::Modifiers modifiers) = 0;
  virtual void PressBegan(ButtonPane*, ModifierKeys::Modifiers) {}
  virtual void PressEnded(ButtonPane*, ModifierKeys::Modifiers) {}
};

class ButtonPane : public PluginSubpane, public ScalarProvider, private Noncopyable<ButtonPane> {
 public:
  // Takes the drawer out of the caller's pointer. `states`: 1 push, 2 toggle, more for a
  // multi-state button.
  ButtonPane(int states, std::unique_ptr<ButtonDrawer>& drawer);
  ButtonPane(int states, std::unique_ptr<ButtonDrawer>&& drawer) : ButtonPane(states, drawer) {}

  void FrameWillChange(const QD::Rect& frame) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;
  void SelfMouseEnter(const QD::Point& p) override;
  void SelfMouseExit() override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

  // Stores the state: no drawing, no message.
  virtual void SetState(int state) { fState = state; }
  virtual void Advance(Modifiers modifiers);
  virtual void TrackPress(Modifiers modifiers);

  // A new state (or any press of a push button): stored, announced, redrawn.
  void SetStateAndNotify(int state, Modifiers modifiers);
  int GetState() const { return fState; }
  int GetStateCount() const { return fStateCount; }
  bool IsPressed() const { return fPressed; }
  ButtonDrawer* GetDrawer() const { return fDrawer.get(); }

  double GetValue() const override { return fState; }
  void SetValue(double value) override;
  void SetRange(double, double) override {}
  void SetDefault(double) override {}
  void EnableDefault(bool) override {}

  class Handler : public EventUtils::MouseDraggingHandler {
   public:
    Handler(ButtonPane& button, const QD::Rect& frame, int stateBefore, Modifiers modifiers)
        : fButton(button), fFrame(frame), fStateBefore(stateBefore), fModifiers(modifiers) {}
    bool Move(QD::Point screenPoint, ModifierKeys::Modifiers modifiers) override;

   private:
    ButtonPane& fButton;
    QD::Rect fFrame;
    int fStateBefore;
    Modifiers fModifiers;
  };

 protected:
  void BroadcastBegin(Modifiers modifiers);
  void BroadcastValue(Modifiers modifiers);
  void BroadcastEnd(Modifiers modifiers);

 private:
  std::unique_ptr<ButtonDrawer> fDrawer;
  int fStateCount;
  int fState = 0;
  bool fPressed = false;
};
