#include "qz7/editor/ArcSliderControllers.h"

namespace qz7 {

ArcSliderController::ArcSliderController(Parameter* parameter, ArcSliderPane* slider)
    : TypedController(parameter), fSlider(slider) {
  const double lo = fParameter->GetMinValue();
  const double hi = fParameter->GetMaxValue();
  SetPaneRange(lo, hi);
  const double dflt = fParameter->GetDefaultValue();
  if (lo <= dflt && dflt <= hi) {
    fSlider->SetDefault(dflt);
    fSlider->EnableDefault(true);
  }
  SetPaneValue(fParameter->GetValue());
  Listen(fSlider);
}

void ArcSliderController::UpdateFromParameter() {
  if (fEditing) return;
  const double value = fParameter->GetValue();
  if (ValuesDiffer(value, fSlider->GetValue())) SetPaneValue(value);
}

ModArcSliderController::ModArcSliderController(Parameter* parameter, ModArcSliderPane* slider,
                                               int32_t mode)
    : TypedController(parameter), fSlider(slider), fMode(mode) {
  const double lo = fParameter->GetMinValue();
  const double hi = fParameter->GetMaxValue();
  if (fMode == 0) SetPaneRange(lo, hi);
  const double dflt = fParameter->GetDefaultValue();
  if (lo <= dflt && dflt <= hi) {
    if (fMode == 0)
      fSlider->SetDefault(dflt);
    else
      fSlider->SetDefaultModulationAmount(dflt);  // clamped to the range's width
    fSlider->EnableDefault(true);
  }
  UpdateFromParameter();
  Listen(fSlider);
}

double ModArcSliderController::GetPaneValue() {
  return fMode == 0 ? fSlider->GetBaseValue() : fSlider->GetModulationAmount();
}

void ModArcSliderController::SetPaneValue(double value) {
  if (fMode == 0)
    fSlider->SetBaseValue(value, ModifierKeys::Modifiers());
  else
    fSlider->SetModulationAmount(value, ModifierKeys::Modifiers());
}

void ModArcSliderController::SetPaneRange(double minimum, double maximum) {
  if (fMode == 0) fSlider->SetRange(minimum, maximum);
}

void ModArcSliderController::UpdateFromParameter() {
  if (fEditing) return;
  const double value = fParameter->GetValue();
  if (ValuesDiffer(value, GetPaneValue())) SetPaneValue(value);
}

void ModArcSliderController::BaseValueChanged(ModArcSliderPane*, ModifierKeys::Modifiers m) {
  if (fMode == 0) PushPaneValue(m);
}

void ModArcSliderController::ModulationChanged(ModArcSliderPane*, ModifierKeys::Modifiers m) {
  if (fMode != 0) PushPaneValue(m);
}

void ModArcSliderController::DragBegan(ModArcSliderPane*, ModifierKeys::Modifiers) {
  if (Mine()) BeginEdit();
}

void ModArcSliderController::DragEnded(ModArcSliderPane*, ModifierKeys::Modifiers) {
  if (Mine() && fEditing) EndEdit();
}

}  // namespace qz7
