#include "qz7/editor/ArcSliderControllers.h"

namespace qz7 {

ArcSliderController::ArcSliderController(Parameter* parameter, ArcSliderPane* slider)
    : TypedController(parameter), fSlider(slider) {
  TakeRangeAndDefault(*fParameter, *fSlider);
  SetPaneValue(fParameter->GetValue());
  Listen(fSlider);
}

void ArcSliderController::UpdateFromParameter() {
  if (fEditing) return;
  const double value = fParameter->GetValue();
  if (ValuesDiffer(value, fSlider->GetValue())) SetPaneValue(value);
}

template <class Pane, class Listener>
ModValueController<Pane, Listener>::ModValueController(Parameter* parameter, Pane* pane,
                                                       int32_t mode)
    : TypedController(parameter), fPane(pane), fMode(mode) {
  const double lo = fParameter->GetMinValue();
  const double hi = fParameter->GetMaxValue();
  if (fMode == 0) SetPaneRange(lo, hi);
  const double dflt = fParameter->GetDefaultValue();
  if (lo <= dflt && dflt <= hi) {
    if (fMode == 0)
      fPane->SetDefault(dflt);
    else
      fPane->SetDefaultModulationAmount(dflt);  // clamped to the range's width
    fPane->EnableDefault(true);
  }
  UpdateFromParameter();
  Listen(fPane);
}

template <class Pane, class Listener>
double ModValueController<Pane, Listener>::GetPaneValue() {
  return fMode == 0 ? fPane->GetBaseValue() : fPane->GetModulationAmount();
}

template <class Pane, class Listener>
void ModValueController<Pane, Listener>::SetPaneValue(double value) {
  if (fMode == 0)
    fPane->SetBaseValue(value, ModifierKeys::Modifiers());
  else
    fPane->SetModulationAmount(value, ModifierKeys::Modifiers());
}

template <class Pane, class Listener>
void ModValueController<Pane, Listener>::SetPaneRange(double minimum, double maximum) {
  if (fMode == 0) fPane->SetRange(minimum, maximum);
}

template <class Pane, class Listener>
void ModValueController<Pane, Listener>::UpdateFromParameter() {
  if (fEditing) return;
  const double value = fParameter->GetValue();
  if (ValuesDiffer(value, GetPaneValue())) SetPaneValue(value);
}

template <class Pane, class Listener>
void ModValueController<Pane, Listener>::BaseValueChanged(Pane*, ModifierKeys::Modifiers m) {
  if (fMode == 0) PushPaneValue(m);
}

template <class Pane, class Listener>
void ModValueController<Pane, Listener>::ModulationChanged(Pane*, ModifierKeys::Modifiers m) {
  if (fMode != 0) PushPaneValue(m);
}

template <class Pane, class Listener>
void ModValueController<Pane, Listener>::DragBegan(Pane*, ModifierKeys::Modifiers) {
  if (Mine()) BeginEdit();
}

template <class Pane, class Listener>
void ModValueController<Pane, Listener>::DragEnded(Pane*, ModifierKeys::Modifiers) {
  if (Mine() && fEditing) EndEdit();
}

template class ModValueController<ModArcSliderPane, ModArcSliderListener>;
template class ModValueController<ModSliderPane, ModSliderListener>;
template class ModValueController<ModKnobPane, ModKnobPaneListener>;

}  // namespace qz7
