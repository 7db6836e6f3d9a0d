#include "qz7/editor/ValueControllers.h"

#include "qz7/editor/GuiAdditions.h"

namespace qz7 {

SliderController::SliderController(Parameter* parameter, SliderPane* slider)
    : TypedController(parameter), fSlider(slider) {
  TakeRangeAndDefault(*fParameter, *fSlider);
  UpdateFromParameter();
  Listen(fSlider);
}

void SliderController::UpdateFromParameter() {
  if (fEditing) return;
  const double value = fParameter->GetValue();
  if (ValuesDiffer(value, fSlider->GetValue())) SetPaneValue(value);
}

EditValuePaneController::EditValuePaneController(Parameter* parameter, EditValuePane* field)
    : TypedController(parameter), fField(field) {
  SetPaneRange(fParameter->GetMinValue(), fParameter->GetMaxValue());
  UpdateFromParameter();
  Listen(fField);
}

void EditValuePaneController::ShowQuietly(float value) {
  ScopedFlag suppress(fSuppress);
  SetPaneValue(value);
}

void EditValuePaneController::UpdateFromParameter() {
  if (fEditing) return;
  const float value = fParameter->GetValue();
  if (ValuesDiffer(value, GetPaneValue())) ShowQuietly(value);
}

void EditValuePaneController::BeginChange(EditValuePane*, ModifierKeys::Modifiers) {
  fEditing = true;
  fBeginPending = true;
}

void EditValuePaneController::Changed(ModifierKeys::Modifiers m) {
  if (fEditing && fBeginPending) {
    if (GetPaneValue() == fParameter->GetValue()) return;
    fBeginPending = false;
    BeginEdit();
  }
  PushPaneValue(m);
}

void EditValuePaneController::EndChange(EditValuePane*, ModifierKeys::Modifiers) {
  if (fBeginPending) {
    fBeginPending = false;
    fEditing = false;
    return;
  }
  EndEdit();
}

void EditValuePaneController::ValueEntered(EditValuePane*, ModifierKeys::Modifiers m) {
  if (fSuppress) return;
  const float value = GetPaneValue();
  if (value == fParameter->GetValue()) return;
  BeginEdit();
  fParameter->SetValue(value, HasOptionModifier(m) ? 1 : 0, this);
  EndEditDeferred();
}

IconMenuController::IconMenuController(Parameter* parameter, CustomMenuPane* menu)
    : TypedController(parameter), fMenu(menu) {
  UpdateFromParameter();
  Listen(fMenu);
}

void IconMenuController::UpdateFromParameter() {
  if (fEditing) return;
  const int32_t value = fParameter->GetValue();
  if (value != fMenu->GetValue()) SetPaneValue(value);
}

}  // namespace qz7
