#pragma once
// Controllers bind one editor control to one typed parameter (or translator): the control's
// gesture becomes begin, set and end on the parameter, with the controller as sender so its
// own edits never come back to it; changes from elsewhere are copied into the control unless
// the user is in the middle of a gesture.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/KnobPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/GlideButton.h"
#include "qz7/parameters/Parameter.h"

namespace LocalizedStrings {
class HelpTag;
}

namespace qz7 {

// A NaN on either side counts as a change.
inline bool ValuesDiffer(double a, double b) { return !(a == b); }

// Raises a flag for a scope and puts back what it was however the scope is left.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : fFlag(flag), fBefore(flag) { fFlag = true; }
  ~ScopedFlag() { fFlag = fBefore; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& fFlag;
  bool fBefore;
};

// A value control takes the parameter's range, and its default when that lies inside the
// range, both ends included; otherwise the control has no default.
template <class Parameter, class Control>
void TakeRangeAndDefault(Parameter& parameter, Control& control) {
  const double lo = parameter.GetMinValue();
  const double hi = parameter.GetMaxValue();
  control.SetRange(lo, hi);
  const double dflt = parameter.GetDefaultValue();
  if (lo <= dflt && dflt <= hi) {
    control.SetDefault(dflt);
    control.EnableDefault(true);
  }
}

class ControllerBase : public ParameterListener {
 public:
  ~ControllerBase() override = default;
  void ParameterChanged(ParameterBase*, int32_t) override { UpdateFromParameter(); }
  virtual void UpdateFromParameter() = 0;
  virtual void NotifyParameterChanged() = 0;
  virtual void BeginEdit() = 0;
  virtual void EndEdit() = 0;
  virtual void EndEditDeferred() = 0;
};

// Owns a pane's controllers and deletes them in adoption order.
class ControllerOwner {
 public:
  ControllerOwner() = default;
  ControllerOwner(const ControllerOwner&) = delete;
  ControllerOwner& operator=(const ControllerOwner&) = delete;
  virtual ~ControllerOwner();
  template <class C>
  C* Adopt(std::unique_ptr<C> controller) {
    C* raw = controller.get();
    fControllers.push_back(std::unique_ptr<ControllerBase>(controller.release()));
    return raw;
  }
  size_t GetControllerCount() const { return fControllers.size(); }

 private:
  std::vector<std::unique_ptr<ControllerBase>> fControllers;
};

template <typename T>
class TypedController : public ControllerBase {
 public:
  using Parameter = TypedParameterInterface<T>;
  ~TypedController() override { fParameter->Release(); }

  Parameter* GetParameter() const { return fParameter; }
  void NotifyParameterChanged() override { fParameter->NotifyChanged(); }
  void BeginEdit() override {
    fEditing = true;
    fParameter->BeginEdit(GetPaneValue(), this);
  }
  void EndEdit() override {
    fEditing = false;
    fParameter->EndEdit(this);
  }
  void EndEditDeferred() override {
    fEditing = false;
    fParameter->EndEditDeferred(this);
  }
  bool IsEditing() const { return fEditing; }

  virtual T GetPaneValue() = 0;
  virtual void SetPaneValue(T value) = 0;
  virtual void SetPaneRange(T, T) {}

 protected:
  // Retains the parameter and listens to it.
  explicit TypedController(Parameter* parameter) : fParameter(parameter) {
    fParameter->Retain();
    fParameter->AddListener(this);
  }
  // The control's value-changed message: the shown value goes to the parameter.
  void PushPaneValue(ModifierKeys::Modifiers modifiers);

  Parameter* fParameter;
  bool fEditing = false;
};

class ButtonController final : public TypedController<int32_t>, public ButtonPaneListener {
 public:
  ButtonController(Parameter* parameter, ButtonPane* button);
  int32_t GetPaneValue() override { return fButton->GetState(); }
  void SetPaneValue(int32_t value) override;
  void UpdateFromParameter() override;
  void StateChanged(ButtonPane*, ModifierKeys::Modifiers m) override { PushPaneValue(m); }
  void PressBegan(ButtonPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void PressEnded(ButtonPane*, ModifierKeys::Modifiers) override { EndEdit(); }

 private:
  ButtonPane* fButton;
};

// A row of two-state buttons showing the bits of one integer, button i being bit i.
class BitButtonsController : public TypedController<int32_t>, public ButtonPaneListener {
 public:
  int32_t GetPaneValue() override { return fBits; }
  void SetPaneValue(int32_t value) override;
  void UpdateFromParameter() override;
  void StateChanged(ButtonPane*, ModifierKeys::Modifiers m) override;
  void PressBegan(ButtonPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void PressEnded(ButtonPane*, ModifierKeys::Modifiers) override { EndEdit(); }
  ButtonPane* GetButton(size_t bit) const { return fButtons.at(bit); }

 protected:
  BitButtonsController(Parameter* parameter, PluginCompoundPane* defaultParent)
      : TypedController(parameter), fParent(defaultParent) {}
  // Frame, help tag and listener, then the button goes to `parent` or the default parent.
  void Place(std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
             const LocalizedStrings::HelpTag* helpTag, PluginCompoundPane* parent);
  std::vector<ButtonPane*> fButtons;

 private:
  void ShowBits();
  PluginCompoundPane* fParent;
  int32_t fBits = 0;
  bool fBusy = false;
};

// Buttons placed by bit index.
class BinaryBtnsController final : public BitButtonsController {
 public:
  BinaryBtnsController(Parameter* parameter, PluginCompoundPane* defaultParent)
      : BitButtonsController(parameter, defaultParent) {}
  ButtonPane* CreateButton(int bit, std::unique_ptr<ButtonDrawer> drawer, const QD::Rect& frame,
                           const LocalizedStrings::HelpTag* helpTag,
                           PluginCompoundPane* parent = nullptr);
};

// Glide buttons in creation order, each chained after the one before.
class BinaryGlideBtnsController final : public BitButtonsController {
 public:
  BinaryGlideBtnsController(Parameter* parameter, PluginCompoundPane* defaultParent)
      : BitButtonsController(parameter, defaultParent) {}
  GlideButtonPane* CreateButton(std::unique_ptr<ButtonDrawer> drawer, const QD::Rect& frame,
                                const LocalizedStrings::HelpTag* helpTag,
                                PluginCompoundPane* parent = nullptr);
};

// Radio buttons, or two-state buttons in toggle mode where the selection may be -1 (none).
class RadioGroupController final : public TypedController<int32_t>, public ButtonPaneListener {
 public:
  RadioGroupController(Parameter* parameter, PluginCompoundPane* defaultParent, bool toggleMode);
  int CreateButton(std::unique_ptr<ButtonDrawer> drawer, const QD::Rect& frame,
                   const LocalizedStrings::HelpTag* helpTag, PluginCompoundPane* parent = nullptr);
  int AddButton(std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
                const LocalizedStrings::HelpTag* helpTag, PluginCompoundPane* parent = nullptr);
  int32_t GetPaneValue() override { return fSelected; }
  void SetPaneValue(int32_t value) override;
  void UpdateFromParameter() override;
  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers m) override;
  void PressBegan(ButtonPane*, ModifierKeys::Modifiers) override;
  void PressEnded(ButtonPane*, ModifierKeys::Modifiers) override;
  ButtonPane* GetButton(size_t index) const { return fButtons.at(index); }

 private:
  void Reselect(int index);
  int Lowest() const { return fToggleMode ? -1 : 0; }
  std::vector<ButtonPane*> fButtons;
  PluginCompoundPane* fParent;
  int fSelected = -1;
  int fSaved = -1;
  bool fBusy = false;
  bool fToggleMode;
};

// The first element of the menu's selected path, -1 when nothing is selected.
int GetSelectedValue(const MenuPane& menu);
// The second element, -1 when the path is shorter.
int GetSelectedSubValue(const MenuPane& menu);

class MenuController final : public TypedController<int32_t>, public MenuPaneListener {
 public:
  MenuController(Parameter* parameter, MenuPane* menu);
  int32_t GetPaneValue() override { return GetSelectedValue(*fMenu); }
  void SetPaneValue(int32_t value) override { fMenu->SetSelection({value}); }
  void UpdateFromParameter() override;
  void SelectionChanged(MenuPane*, const std::vector<int>&, ModifierKeys::Modifiers m) override {
    PushPaneValue(m);
  }
  void BeginChange(MenuPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void EndChange(MenuPane*, ModifierKeys::Modifiers) override { EndEditDeferred(); }

 private:
  MenuPane* fMenu;
};

// A menu whose items may carry sub-menus bound to parameters of their own.
class HierMenuController final : public TypedController<int32_t>, public MenuPaneListener {
 public:
  HierMenuController(Parameter* parameter, MenuPane* menu);
  ~HierMenuController() override;
  void SetSubmenu(int32_t itemValue, Parameter* subParameter);
  int32_t GetPaneValue() override { return GetSelectedValue(*fMenu); }
  void SetPaneValue(int32_t value) override { fMenu->SetSelection({value}); }
  void UpdateFromParameter() override;
  void SelectionChanged(MenuPane*, const std::vector<int>& path,
                        ModifierKeys::Modifiers m) override;
  void BeginChange(MenuPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void EndChange(MenuPane*, ModifierKeys::Modifiers) override { EndEditDeferred(); }

 private:
  Parameter* FindSub(int32_t itemValue) const;
  MenuPane* fMenu;
  std::vector<std::pair<int32_t, Parameter*>> fSubs;  // sorted by item value
};

class KnobController final : public TypedController<double>, public KnobListener {
 public:
  KnobController(Parameter* parameter, KnobPane* knob);
  double GetPaneValue() override { return fKnob->GetValue(); }
  void SetPaneValue(double value) override { fKnob->SetValue(value); }
  void SetPaneRange(double minimum, double maximum) override { fKnob->SetRange(minimum, maximum); }
  void UpdateFromParameter() override;
  void ValueChanged(KnobPane*, ModifierKeys::Modifiers m) override { PushPaneValue(m); }
  void TurnBegan(KnobPane*, ModifierKeys::Modifiers) override { BeginEdit(); }
  void TurnEnded(KnobPane*, ModifierKeys::Modifiers) override { EndEdit(); }

 private:
  KnobPane* fKnob;
};

}  // namespace qz7
