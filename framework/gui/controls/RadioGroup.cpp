#include "gui/controls/RadioGroup.h"

#include <algorithm>
#include <cmath>

using Modifiers = ModifierKeys::Modifiers;

void RadioButtonPane::Advance(Modifiers modifiers) {
  if (GetState() == 1) {
    Redraw();
    return;
  }
  SetStateAndNotify(1, modifiers);
}

RadioGroup::RadioGroup(PluginCompoundPane* parent, bool toggleMode)
    : fToggleMode(toggleMode), fParent(parent) {}

int RadioGroup::AddButton(std::unique_ptr<ButtonDrawer>& drawer, const QD::Rect& frame,
                          const LocalizedStrings::HelpTag* helpTag, PluginCompoundPane* target) {
  std::unique_ptr<ButtonPane> button;
  if (fToggleMode)
    button = std::make_unique<ButtonPane>(2, drawer);
  else
    button = std::make_unique<RadioButtonPane>(drawer);
  return AddButtonPane(std::move(button), frame, helpTag, target);
}

int RadioGroup::AddButtonPane(std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
                              const LocalizedStrings::HelpTag* helpTag,
                              PluginCompoundPane* target) {
  ButtonPane* raw = button.get();
  const int index = static_cast<int>(fButtons.size());
  fButtons.push_back(raw);
  raw->SetFrame(frame);
  raw->SetHelpTag(helpTag);
  if (!fToggleMode && fSelected == -1) {
    raw->SetStateAndNotify(1, Modifiers());
    fSelected = index;
  }
  Listen(raw);
  std::unique_ptr<PluginSubpane> pane(button.release());
  PluginCompoundPane* into = target ? target : fParent;
  if (into) into->AddChild(pane);
  return index;
}

int RadioGroup::IndexOf(const ButtonPane* button) const {
  auto it = std::find(fButtons.begin(), fButtons.end(), button);
  return it == fButtons.end() ? -1 : static_cast<int>(it - fButtons.begin());
}

void RadioGroup::PressBegan(ButtonPane*, Modifiers modifiers) {
  fSaved = fSelected;
  fInGesture = true;
  BroadcastMessage(&RadioGroupListener::BeginChange, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
}

void RadioGroup::StateChanged(ButtonPane* button, Modifiers modifiers) {
  if (!fInGesture || fNotifying) return;
  const int index = IndexOf(button);
  if (index < 0) return;  // not one of ours
  fNotifying = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{fNotifying};
  if (button->GetState() == 0) {
    if (!fToggleMode) {
      fSelected = fSaved;
      if (fSaved >= 0 && static_cast<size_t>(fSaved) < fButtons.size()) {
        fButtons[static_cast<size_t>(fSaved)]->SetStateAndNotify(1, modifiers);
        fButtons[static_cast<size_t>(fSaved)]->Redraw();
      }
    } else {
      fSelected = -1;
    }
  } else if (button->GetState() == 1) {
    if (fSelected >= 0 && fSelected != index && static_cast<size_t>(fSelected) < fButtons.size()) {
      fButtons[static_cast<size_t>(fSelected)]->SetStateAndNotify(0, modifiers);
      fButtons[static_cast<size_t>(fSelected)]->Redraw();
    }
    fSelected = index;
  }
  BroadcastMessage(&RadioGroupListener::ValueChanged, this, modifiers);
  BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
}

void RadioGroup::PressEnded(ButtonPane*, Modifiers modifiers) {
  BroadcastMessage(&RadioGroupListener::EndChange, this, modifiers);
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
  fSaved = -1;
  fInGesture = false;
}

void RadioGroup::SetValue(double value) {
  const int lowest = fToggleMode ? -1 : 0;
  const int last = static_cast<int>(fButtons.size()) - 1;
  int index;
  if (std::isnan(value))
    index = lowest;
  else
    index = static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
  index = std::max(index, lowest);
  if (index > last) index = last;
  if (index == fSelected) return;
  {
    // Our own state changes are not clicks: taken as such during a press they would relight
    // the pressed button next to the new one and report the old value on the way.
    const bool wasNotifying = fNotifying;
    fNotifying = true;
    struct Restore {
      bool& flag;
      bool value;
      ~Restore() { flag = value; }
    } restore{fNotifying, wasNotifying};
    if (fSelected >= 0 && static_cast<size_t>(fSelected) < fButtons.size())
      fButtons[static_cast<size_t>(fSelected)]->SetStateAndNotify(0, Modifiers());
    fSelected = index;
    if (index >= 0) fButtons[static_cast<size_t>(index)]->SetStateAndNotify(1, Modifiers());
  }
  if (fInGesture) {
    const Modifiers none;
    BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), none);
    BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), none);
    BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), none);
    BroadcastMessage(&RadioGroupListener::ValueChanged, this, none);
  }
}
