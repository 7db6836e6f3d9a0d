#pragma once
// Controllers of the arc sliders: one parameter on the base value, and on a modulated
// slider a second parameter on the modulation amount.
#include "qz7/editor/ArcSlider.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/ModArcSlider.h"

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

// Mode 0 binds the base value; any other mode the modulation amount.
class ModArcSliderController final : public TypedController<double>, public ModArcSliderListener {
 public:
  ModArcSliderController(Parameter* parameter, ModArcSliderPane* slider, int32_t mode);
  double GetPaneValue() override;
  void SetPaneValue(double value) override;
  void SetPaneRange(double minimum, double maximum) override;
  void UpdateFromParameter() override;
  void BaseValueChanged(ModArcSliderPane*, ModifierKeys::Modifiers m) override;
  void ModulationChanged(ModArcSliderPane*, ModifierKeys::Modifiers m) override;
  void DragBegan(ModArcSliderPane*, ModifierKeys::Modifiers) override;
  void DragEnded(ModArcSliderPane*, ModifierKeys::Modifiers) override;

 private:
  // Whether the slider's current gesture edits this controller's value.
  bool Mine() const { return fSlider->EditsModulation() == (fMode != 0); }
  ModArcSliderPane* fSlider;
  int32_t fMode;
};

}  // namespace qz7
