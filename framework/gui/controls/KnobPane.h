#pragma once
// The rotary control: dragging up or right turns it up (1/100 of its travel per pixel,
// 1/1000 with Ctrl; one value per few pixels on a discrete scale), the wheel steps it,
// and a double click without moving returns it to its default when that is enabled.
// Its look comes from a KnobDrawer, its value mapping from a ControlScale.
#include <memory>

#include "gui/controllers/ScalarProvider.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobDrawer.h"
#include "gui/event/MouseDraggingHandler.h"
#include "gui/pane/PluginSubpane.h"

class KnobPane;

class KnobListener : public virtual EZDependent {
 public:
  virtual void ValueChanged(KnobPane*, ModifierKeys::Modifiers) {}
  // Modifier keys pressed or released during a drag.
  virtual void ModifiersChanged(KnobPane*, ModifierKeys::Modifiers) {}
  virtual void TurnBegan(KnobPane*, ModifierKeys::Modifiers) {}
  virtual void TurnEnded(KnobPane*, ModifierKeys::Modifiers) {}
};

class KnobPane : public PluginSubpane, public ScalarProvider {
 public:
  KnobPane(std::shared_ptr<KnobDrawer> drawer, std::shared_ptr<ControlScale> scale);

  void EnabledChanged() override;
  // A disabled knob is inert: the wheel passes it by, as its clicks do nothing.
  bool WantsWheel(const QD::Point&, bool, Modifiers) override { return IsEnabled(); }
  void WheelGestureBegin(Modifiers modifiers) override;
  void WheelStep(const QD::Point& p, int delta, bool vertical, Modifiers modifiers) override;
  void WheelGestureEnd() override;
  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

  double GetValue() const override { return fValue; }
  void SetValue(double value) override { SetValue(value, Modifiers()); }
  void SetRange(double minimum, double maximum) override;
  void SetDefault(double value) override;
  void EnableDefault(bool enable) override { fResetOnDoubleClick = enable; }

  // Clamped by the scale; the same value with no modifiers changes and tells nothing.
  void SetValue(double value, Modifiers modifiers);
  void SetDrawer(std::shared_ptr<KnobDrawer> drawer);
  void UpdateDragStep();
  // One mouse move of a drag, in screen pixels; true when the knob stepped.
  bool DragStep(int dx, int dy);
  void ApplySteps(int steps, bool fine, Modifiers modifiers);

  double GetDefault() const { return fDefault; }
  int GetPixelsPerStep() const { return fPixelsPerStep; }
  int GetDragRemainder() const { return fDragRemainder; }
  const std::shared_ptr<ControlScale>& GetScale() const { return fScale; }

  class Handler : public EventUtils::MouseDraggingHandler {
   public:
    Handler(KnobPane& knob, bool* moved) : fKnob(knob), fMoved(moved) {}
    bool MoveRelative(int32_t dx, int32_t dy, ModifierKeys::Modifiers modifiers) override;
    void ModifiersChanged(ModifierKeys::Modifiers modifiers) override;

   private:
    KnobPane& fKnob;
    bool* fMoved;
  };

 private:
  void BroadcastBegin(Modifiers modifiers);
  void BroadcastValue(Modifiers modifiers);
  void BroadcastEnd(Modifiers modifiers);
  void UpdateDrawer();

  double fValue;
  double fDefault;
  int fDragRemainder = 0;
  bool fResetOnDoubleClick = false;
  bool fDragInPositionSpace = true;
  std::shared_ptr<KnobDrawer> fDrawer;
  std::shared_ptr<ControlScale> fScale;
  int fPixelsPerStep = 1;
  bool fDiscrete = false;
};
