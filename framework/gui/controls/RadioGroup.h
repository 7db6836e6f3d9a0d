#pragma once
// A row of buttons as one value control: button i stands for value i. In radio mode
// exactly one is selected and a click never clears it; in toggle mode at most one is, and
// clicking the selected button clears the selection (value -1). The group reports the
// index to its dependents, so a controller can bind it to an enumerated parameter.
#include <memory>
#include <vector>

#include "gui/controls/ButtonPane.h"
#include "gui/pane/PluginCompoundPane.h"

namespace LocalizedStrings {
class HelpTag;
}

class RadioGroup;

class RadioGroupListener : public virtual EZDependent {
 public:
  virtual void ValueChanged(RadioGroup*, ModifierKeys::Modifiers) {}
  virtual void BeginChange(RadioGroup*, ModifierKeys::Modifiers) {}
  virtual void EndChange(RadioGroup*, ModifierKeys::Modifiers) {}
};

// A two-state button that a click turns on but never off.
class RadioButtonPane : public ButtonPane {
 public:
  explicit RadioButtonPane(std::unique_ptr<ButtonDrawer>& drawer) : ButtonPane(2, drawer) {}
  void Advance(Modifiers modifiers) override;
};

class RadioGroup : public ScalarProvider, public ButtonPaneListener, public Invariable<RadioGroup> {
 public:
  // The buttons go into `parent` unless AddButton names another target.
  RadioGroup(PluginCompoundPane* parent, bool toggleMode);

  // Makes the button (a RadioButtonPane in radio mode, a two-state button in toggle mode)
  // and adds it; answers its index.
  int AddButton(std::unique_ptr<ButtonDrawer>& drawer, const QD::Rect& frame,
                const LocalizedStrings::HelpTag* helpTag, PluginCompoundPane* target = nullptr);
  int AddButtonPane(std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
                    const LocalizedStrings::HelpTag* helpTag, PluginCompoundPane* target = nullptr);

  double GetValue() const override { return fSelected; }
  void SetValue(double value) override;
  void SetRange(double, double) override {}
  void SetDefault(double) override {}
  void EnableDefault(bool) override {}

  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers modifiers) override;
  void PressBegan(ButtonPane* button, ModifierKeys::Modifiers modifiers) override;
  void PressEnded(ButtonPane* button, ModifierKeys::Modifiers modifiers) override;

  int GetSelected() const { return fSelected; }
  size_t GetButtonCount() const { return fButtons.size(); }
  ButtonPane* GetButton(size_t index) const { return fButtons.at(index); }

 private:
  int IndexOf(const ButtonPane* button) const;

  int fSelected = -1;
  int fSaved = -1;
  bool fNotifying = false;
  bool fToggleMode;
  std::vector<ButtonPane*> fButtons;  // owned by the panes they were added to
  PluginCompoundPane* fParent;
  bool fInGesture = false;
};
