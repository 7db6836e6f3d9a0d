#pragma once
// Controllers of the straight slider, the numeric edit field and the icon menu.
#include "editvalue/EditValuePane.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/IconMenu.h"
#include "qz7/editor/Slider.h"

namespace qz7 {

class SliderController final : public TypedController<double>, public SliderListener {
 public:
  SliderController(Parameter* parameter, SliderPane* slider);
  double GetPaneValue() override { return fSlider->GetValue(); }
  void SetPaneValue(double value) override { fSlider->SetValue(value); }
  void SetPaneRange(double minimum, double maximum) override {
    fSlider->SetRange(minimum, maximum);
  }
  void UpdateFromParameter() override;
  void ValueChanged(SliderPane*, ModifierKeys::Modifiers m) override { PushPaneValue(m); }
  void DragBegan(SliderPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void DragEnded(SliderPane*, ModifierKeys::Modifiers) override { EndEdit(); }

 private:
  SliderPane* fSlider;
};

// The field's own gestures (typing, wheel, drag) are edits like a knob's, opened on the
// parameter only at the first value that differs from it: the field announces every commit
// as a gesture, and typing the value the parameter has must reach nobody. A typed value that
// still differs after that is written as an edit of its own.
class EditValuePaneController final : public TypedController<float>, public EditValuePaneListener {
 public:
  EditValuePaneController(Parameter* parameter, EditValuePane* field);
  float GetPaneValue() override { return static_cast<float>(fField->GetValue()); }
  void SetPaneValue(float value) override { fField->SetValue(value); }
  void SetPaneRange(float minimum, float maximum) override { fField->SetRange(minimum, maximum); }
  void UpdateFromParameter() override;
  void BeginChange(EditValuePane*, ModifierKeys::Modifiers) override;
  void ValueChanged(EditValuePane*, ModifierKeys::Modifiers m) override { Changed(m); }
  void ValueStepped(EditValuePane*, ModifierKeys::Modifiers m) override { Changed(m); }
  void EndChange(EditValuePane*, ModifierKeys::Modifiers) override;
  void ValueEntered(EditValuePane*, ModifierKeys::Modifiers m) override;

 private:
  // Shows the parameter's value with the entry message held back.
  void ShowQuietly(float value);
  void Changed(ModifierKeys::Modifiers m);
  EditValuePane* fField;
  bool fSuppress = false;
  bool fBeginPending = false;
};

class IconMenuController final : public TypedController<int32_t>, public CustomMenuPaneListener {
 public:
  IconMenuController(Parameter* parameter, CustomMenuPane* menu);
  int32_t GetPaneValue() override { return fMenu->GetValue(); }
  void SetPaneValue(int32_t value) override { fMenu->SetValue(value); }
  void UpdateFromParameter() override;
  void BeginChange(CustomMenuPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void ItemChosen(CustomMenuPane*, int, ModifierKeys::Modifiers m) override { PushPaneValue(m); }
  void EndChange(CustomMenuPane*, ModifierKeys::Modifiers) override { EndEditDeferred(); }

 private:
  CustomMenuPane* fMenu;
};

}  // namespace qz7
