#pragma once
// An arc slider that shows a second value beside its base value: a modulation amount, drawn
// as an arc from the base value. A drag with Alt held edits the amount instead of the base.
#include <limits>

#include "qz7/editor/ArcSlider.h"

namespace qz7 {

// A modulation amount reaches at most the range's width either way; NaN counts as the width.
double ClampModulationAmount(double amount, double width);

class ModArcSliderPane;

// What a modulated control tells its listeners; one interface per kind of control.
template <class Pane>
class ModControlListener : public virtual EZDependent {
 public:
  virtual void BaseValueChanged(Pane*, ModifierKeys::Modifiers) {}
  virtual void ModulationChanged(Pane*, ModifierKeys::Modifiers) {}
  // Which of the two values the gesture edits: EditsModulation() tells.
  virtual void DragBegan(Pane*, ModifierKeys::Modifiers) {}
  virtual void DragEnded(Pane*, ModifierKeys::Modifiers) {}
  // A press with the modulation modifier is about to edit the amount; the listener may
  // make the modulation visible first.
  virtual void ModulationDragWillBegin(Pane*) {}
};

using ModArcSliderListener = ModControlListener<ModArcSliderPane>;

class ModArcSliderPane : public ArcSliderPane {
 public:
  ModArcSliderPane(const ArcGeometry& geometry, std::shared_ptr<ControlScale> scale)
      : ArcSliderPane(geometry, std::move(scale)) {}

  double GetBaseValue() const { return GetValue(); }
  void SetBaseValue(double value, Modifiers modifiers) { SetValue(value, modifiers); }
  double GetModulationAmount() const { return fModulation; }
  // Clamped to minus to plus the range's width; unchanged with no modifiers tells nothing.
  void SetModulationAmount(double amount, Modifiers modifiers);
  void SetDefaultModulationAmount(double amount) { fDefaultModulation = ClampAmount(amount); }
  double GetDefaultModulationAmount() const { return fDefaultModulation; }
  double GetRangeWidth() const { return GetScale()->GetMax() - GetScale()->GetMin(); }
  bool EditsModulation() const { return fEditingModulation; }
  void SetModulationBipolar(bool on);
  void SetModulationVisible(bool on);
  bool IsModulationVisible() const { return fVisible; }
  bool IsModulationBipolar() const { return fBipolar; }
  // Where the modulation stands now, marked on the arc; NaN for none.
  void ShowModulatedValue(double value);
  double GetModulatedValue() const { return fModulated; }

  void SetRange(double minimum, double maximum) override;
  void SetPosition(double position, Modifiers modifiers) override;
  void StepBy(int pixels, Modifiers modifiers) override;
  void SetToDefault(Modifiers modifiers) override;
  void BroadcastDragBegan(Modifiers modifiers) override;
  void BroadcastDragEnded(Modifiers modifiers) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;

 protected:
  void BroadcastValue(Modifiers modifiers) override;

 private:
  double ClampAmount(double amount) const;
  double fModulation = 0.0;
  double fDefaultModulation = 0.0;
  bool fEditingModulation = false;
  bool fVisible = true;
  bool fBipolar = false;
  double fModulated = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace qz7
