#pragma once
// Controllers of the arc slider and of the modulated controls: one parameter on the base
// value, and on a modulated control a second parameter on the modulation amount.
#include "qz7/editor/ArcSlider.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/ModArcSlider.h"
#include "qz7/editor/ModKnob.h"
#include "qz7/editor/ModSlider.h"

namespace qz7 {

class ArcSliderController final : public TypedController<double>, public ArcSliderListener {
 public:
  ArcSliderController(Parameter* parameter, ArcSliderPane* slider);
  double GetPaneValue() override { return fSlider->GetValue(); }
  void SetPaneValue(double value) override { fSlider->SetValue(value); }
  void SetPaneRange(double minimum, double maximum) override {
    fSlider->SetRange(minimum, maximum);
  }
  void UpdateFromParameter() override;
  void ValueChanged(ArcSliderPane*, ModifierKeys::Modifiers m) override { PushPaneValue(m); }
  void DragBegan(ArcSliderPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void DragEnded(ArcSliderPane*, ModifierKeys::Modifiers) override { EndEdit(); }

 private:
  ArcSliderPane* fSlider;
};

// A modulated control's value: mode 0 binds the base value; any other mode the modulation
// amount. `Pane` is one of the modulated controls, `Listener` its listener interface.
template <class Pane, class Listener>
class ModValueController final : public TypedController<double>, public Listener {
 public:
  ModValueController(Parameter* parameter, Pane* pane, int32_t mode);
  double GetPaneValue() override;
  void SetPaneValue(double value) override;
  void SetPaneRange(double minimum, double maximum) override;
  void UpdateFromParameter() override;
  void BaseValueChanged(Pane*, ModifierKeys::Modifiers m) override;
  void ModulationChanged(Pane*, ModifierKeys::Modifiers m) override;
  void DragBegan(Pane*, ModifierKeys::Modifiers) override;
  void DragEnded(Pane*, ModifierKeys::Modifiers) override;

 private:
  // Whether the control's current gesture edits this controller's value.
  bool Mine() const { return fPane->EditsModulation() == (fMode != 0); }
  Pane* fPane;
  int32_t fMode;
};

using ModArcSliderController = ModValueController<ModArcSliderPane, ModArcSliderListener>;
using ModSliderController = ModValueController<ModSliderPane, ModSliderListener>;
using ModKnobController = ModValueController<ModKnobPane, ModKnobPaneListener>;
extern template class ModValueController<ModArcSliderPane, ModArcSliderListener>;
extern template class ModValueController<ModSliderPane, ModSliderListener>;
extern template class ModValueController<ModKnobPane, ModKnobPaneListener>;

}  // namespace qz7
