#include "qz7/editor/Controllers.h"

#include <algorithm>
#include <stdexcept>

#include "gui/controls/RadioGroup.h"
#include "qz7/editor/GuiAdditions.h"

namespace qz7 {

namespace {

PluginCompoundPane* Target(PluginCompoundPane* given, PluginCompoundPane* fallback) {
  PluginCompoundPane* target = given != nullptr ? given : fallback;
  if (target == nullptr) throw std::invalid_argument("button parent");
  return target;
}

// Frame and help tag, then the button goes with its ownership to the parent.
template <class Button>
Button* PlaceButton(std::unique_ptr<Button> button, const QD::Rect& frame,
                    const LocalizedStrings::HelpTag* helpTag, PluginCompoundPane* parent,
                    Dependent* listener) {
  Button* raw = button.get();
  raw->SetFrame(frame);
  raw->SetHelpTag(helpTag);
  listener->Listen(raw);
  std::unique_ptr<PluginSubpane> child(button.release());
  parent->AddChild(child);
  return raw;
}

}  // namespace

ControllerOwner::~ControllerOwner() {
  for (auto& controller : fControllers) controller.reset();
}

template <typename T>
void TypedController<T>::PushPaneValue(ModifierKeys::Modifiers modifiers) {
  fParameter->SetValue(GetPaneValue(), HasOptionModifier(modifiers) ? 1 : 0, this);
}

template class TypedController<int32_t>;
template class TypedController<double>;
template class TypedController<float>;
template class TypedController<std::pair<float, float>>;

// Buttons.

ButtonController::ButtonController(Parameter* parameter, ButtonPane* button)
    : TypedController(parameter), fButton(button) {
  const int32_t value = fParameter->GetValue();
  if (value != fButton->GetState()) SetPaneValue(value);
  Listen(fButton);
}

void ButtonController::SetPaneValue(int32_t value) {
  fButton->SetStateAndNotify(value, ModifierKeys::Modifiers());
}

void ButtonController::UpdateFromParameter() {
  if (fEditing) return;
  const int32_t value = fParameter->GetValue();
  if (value != fButton->GetState()) SetPaneValue(value);
}

void BitButtonsController::Place(std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
                                 const LocalizedStrings::HelpTag* helpTag,
                                 PluginCompoundPane* parent) {
  PluginCompoundPane* target = Target(parent, fParent);
  PlaceButton(std::move(button), frame, helpTag, target, this);
}

ButtonPane* BinaryBtnsController::CreateButton(int bit, std::unique_ptr<ButtonDrawer> drawer,
                                               const QD::Rect& frame,
                                               const LocalizedStrings::HelpTag* helpTag,
                                               PluginCompoundPane* parent) {
  if (bit < 0 || bit > 30) throw std::out_of_range("button bit");
  auto button = std::make_unique<ButtonPane>(2, drawer);
  ButtonPane* raw = button.get();
  Place(std::move(button), frame, helpTag, parent);
  if (fButtons.size() < static_cast<size_t>(bit) + 1) fButtons.resize(bit + 1, nullptr);
  fButtons[bit] = raw;
  return raw;
}

GlideButtonPane* BinaryGlideBtnsController::CreateButton(std::unique_ptr<ButtonDrawer> drawer,
                                                         const QD::Rect& frame,
                                                         const LocalizedStrings::HelpTag* helpTag,
                                                         PluginCompoundPane* parent) {
  if (fButtons.size() > 30) throw std::out_of_range("button bit");
  auto button = std::make_unique<GlideButtonPane>(std::move(drawer));
  GlideButtonPane* raw = button.get();
  if (!fButtons.empty()) raw->LinkAfter(static_cast<GlideButtonPane*>(fButtons.back()));
  Place(std::move(button), frame, helpTag, parent);
  fButtons.push_back(raw);
  return raw;
}

void BitButtonsController::ShowBits() {
  for (size_t i = 0; i < fButtons.size(); ++i)
    if (fButtons[i] != nullptr)
      fButtons[i]->SetStateAndNotify((fBits >> i) & 1, ModifierKeys::Modifiers());
}

void BitButtonsController::SetPaneValue(int32_t value) {
  if (value == fBits) return;
  fBits = value;
  ShowBits();
}

void BitButtonsController::UpdateFromParameter() {
  if (fEditing) return;
  fBits = fParameter->GetValue();
  ShowBits();
}

void BitButtonsController::StateChanged(ButtonPane*, ModifierKeys::Modifiers m) {
  if (!fEditing || fBusy) return;
  ScopedFlag busy(fBusy);
  int32_t bits = 0;
  for (size_t i = 0; i < fButtons.size(); ++i)
    if (fButtons[i] != nullptr && fButtons[i]->GetState() != 0) bits |= 1 << i;
  fBits = bits;
  fParameter->SetValue(bits, HasOptionModifier(m) ? 1 : 0, this);
}

RadioGroupController::RadioGroupController(Parameter* parameter, PluginCompoundPane* defaultParent,
                                           bool toggleMode)
    : TypedController(parameter), fParent(defaultParent), fToggleMode(toggleMode) {}

int RadioGroupController::CreateButton(std::unique_ptr<ButtonDrawer> drawer, const QD::Rect& frame,
                                       const LocalizedStrings::HelpTag* helpTag,
                                       PluginCompoundPane* parent) {
  std::unique_ptr<ButtonPane> button;
  if (fToggleMode)
    button = std::make_unique<ButtonPane>(2, drawer);
  else
    button = std::make_unique<RadioButtonPane>(drawer);
  return AddButton(std::move(button), frame, helpTag, parent);
}

int RadioGroupController::AddButton(std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
                                    const LocalizedStrings::HelpTag* helpTag,
                                    PluginCompoundPane* parent) {
  PluginCompoundPane* target = Target(parent, fParent);
  const int index = static_cast<int>(fButtons.size());
  fButtons.push_back(button.get());
  // A normal radio group always shows a selection: its first button starts on.
  if (!fToggleMode && fSelected == -1) {
    button->SetStateAndNotify(1, ModifierKeys::Modifiers());
    fSelected = index;
  }
  PlaceButton(std::move(button), frame, helpTag, target, this);
  return index;
}

void RadioGroupController::Reselect(int index) {
  if (index == fSelected) return;
  if (fSelected >= 0) fButtons[fSelected]->SetStateAndNotify(0, ModifierKeys::Modifiers());
  fSelected = index;
  if (index != -1) fButtons[index]->SetStateAndNotify(1, ModifierKeys::Modifiers());
}

void RadioGroupController::SetPaneValue(int32_t value) {
  int index = -1;
  if (!fButtons.empty()) index = std::clamp(value, Lowest(), static_cast<int>(fButtons.size()) - 1);
  Reselect(index);
}

void RadioGroupController::UpdateFromParameter() {
  if (fEditing) return;
  const int32_t value = fParameter->GetValue();
  if (value == fSelected || value < Lowest() || value >= static_cast<int32_t>(fButtons.size()))
    return;
  Reselect(value);
}

void RadioGroupController::PressBegan(ButtonPane*, ModifierKeys::Modifiers) {
  fSaved = fSelected;
  BeginEdit();
}

void RadioGroupController::PressEnded(ButtonPane*, ModifierKeys::Modifiers) {
  EndEdit();
  fSaved = -1;
}

void RadioGroupController::StateChanged(ButtonPane* button, ModifierKeys::Modifiers m) {
  if (!fEditing || fBusy) return;
  ScopedFlag busy(fBusy);
  if (button->GetState() == 0) {
    if (fToggleMode) {
      fSelected = -1;
    } else {
      fSelected = fSaved;
      if (fSelected >= 0 && static_cast<size_t>(fSelected) < fButtons.size()) {
        fButtons[fSelected]->SetStateAndNotify(1, m);
        fButtons[fSelected]->Redraw();
      }
    }
  } else if (button->GetState() == 1) {
    const auto it = std::find(fButtons.begin(), fButtons.end(), button);
    if (it == fButtons.end()) return;
    if (fSelected >= 0 && fButtons[fSelected] != button) {
      fButtons[fSelected]->SetStateAndNotify(0, m);
      fButtons[fSelected]->Redraw();
    }
    fSelected = static_cast<int>(it - fButtons.begin());
  }
  fParameter->SetValue(fSelected, HasOptionModifier(m) ? 1 : 0, this);
}

// Menus.

int GetSelectedValue(const MenuPane& menu) {
  const auto& path = menu.GetSelection();
  return path.empty() ? -1 : path[0];
}

int GetSelectedSubValue(const MenuPane& menu) {
  const auto& path = menu.GetSelection();
  return path.size() < 2 ? -1 : path[1];
}

MenuController::MenuController(Parameter* parameter, MenuPane* menu)
    : TypedController(parameter), fMenu(menu) {
  const int32_t value = fParameter->GetValue();
  if (value != GetSelectedValue(*fMenu)) SetPaneValue(value);
  Listen(fMenu);
}

void MenuController::UpdateFromParameter() {
  if (fEditing) return;
  const int32_t value = fParameter->GetValue();
  if (value != GetSelectedValue(*fMenu)) SetPaneValue(value);
}

HierMenuController::HierMenuController(Parameter* parameter, MenuPane* menu)
    : TypedController(parameter), fMenu(menu) {
  UpdateFromParameter();
  Listen(fMenu);
}

HierMenuController::~HierMenuController() {
  for (auto& entry : fSubs) entry.second->Release();
}

TypedController<int32_t>::Parameter* HierMenuController::FindSub(int32_t itemValue) const {
  const auto it = std::lower_bound(fSubs.begin(), fSubs.end(), itemValue,
                                   [](const auto& e, int32_t v) { return e.first < v; });
  return it != fSubs.end() && it->first == itemValue ? it->second : nullptr;
}

void HierMenuController::SetSubmenu(int32_t itemValue, Parameter* subParameter) {
  const bool known = std::any_of(fSubs.begin(), fSubs.end(),
                                 [&](const auto& e) { return e.second == subParameter; });
  const auto it = std::lower_bound(fSubs.begin(), fSubs.end(), itemValue,
                                   [](const auto& e, int32_t v) { return e.first < v; });
  subParameter->Retain();
  if (it != fSubs.end() && it->first == itemValue) {
    // The overwritten registration keeps its own reference until destruction would have
    // dropped it: release it now so every stored entry holds exactly one.
    it->second->Release();
    it->second = subParameter;
  } else {
    fSubs.insert(it, {itemValue, subParameter});
  }
  if (!known) subParameter->AddListener(this);
  UpdateFromParameter();
}

void HierMenuController::UpdateFromParameter() {
  if (fEditing) return;
  const int32_t value = fParameter->GetValue();
  if (Parameter* sub = FindSub(value)) {
    const int32_t subValue = sub->GetValue();
    if (value != GetSelectedValue(*fMenu) || subValue != GetSelectedSubValue(*fMenu))
      fMenu->SetSelection({value, subValue});
  } else if (value != GetSelectedValue(*fMenu)) {
    SetPaneValue(value);
  }
}

void HierMenuController::SelectionChanged(MenuPane*, const std::vector<int>& path,
                                          ModifierKeys::Modifiers m) {
  if (path.size() >= 2)
    if (Parameter* sub = FindSub(path[0])) sub->SetValueAsEdit(path[1], this);
  PushPaneValue(m);
}

// Knob.

KnobController::KnobController(Parameter* parameter, KnobPane* knob)
    : TypedController(parameter), fKnob(knob) {
  TakeRangeAndDefault(*fParameter, *fKnob);
  const double value = fParameter->GetValue();
  if (ValuesDiffer(value, fKnob->GetValue())) SetPaneValue(value);
  SetPaneValue(value);
  Listen(fKnob);
}

void KnobController::UpdateFromParameter() {
  if (fEditing) return;
  const double value = fParameter->GetValue();
  if (ValuesDiffer(value, fKnob->GetValue())) SetPaneValue(value);
}

}  // namespace qz7
