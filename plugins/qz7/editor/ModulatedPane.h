#pragma once
// A control of one modulatable property with its modulation: the base value, and the amount
// of the modulator selected in "Modulator Selection" (shown and edited through multiplexers
// over the property's sixteen slots), the live modulated value of the sounding voice, the
// modulators of the property highlighted while the pointer rests on it, and a context menu
// that creates, inverts, swaps and clears modulations. The slider, knob and arc forms differ
// only in the widget they wrap.
#include <cstdint>
#include <memory>

#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ArcSlider.h"
#include "qz7/editor/ContextMenus.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/ModArcSlider.h"
#include "qz7/editor/ModKnob.h"
#include "qz7/editor/ModSlider.h"
#include "qz7/parameters/Translators.h"

class InterfaceForPluginSubpane;

namespace qz7 {

class ParameterTable;
class SettingsPane;
class SynthKernel;

class ModulatedPane : public PluginCompoundPane, public ControllerOwner, public ParameterListener {
 public:
  static constexpr int32_t kModulatorSelection = 16386;

  ~ModulatedPane() override;

  // The live modulated value (NaN: none).
  virtual void ShowModulatedValue(float value) = 0;
  // Moves the base to the other end of the shown range and turns the amount round.
  virtual void SwapModulationRange();
  virtual void SetModulationVisible(bool on) = 0;
  virtual void SetModulationBipolar(bool on) = 0;
  virtual bool ContainsPoint(const QD::Point& p) { return GetFrame().Contains(p); }

  // Shows the selected slot; while the pointer is over the pane, also its highlights and the
  // read-out.
  void Update();
  // Turns the selected slot on at amount 0 when it is off; answers whether it acted.
  bool EnsureCurrentSlotEnabled();
  // The pane's context-menu choices (the tags of the menu's items).
  void PerformMenuCommand(int32_t tag);
  // Fills the menu as the context menu shows it: a header, then the items that apply.
  void FillMenu(Menu& menu);

  ScalarParameter* GetBaseParameter() const { return fBase; }
  MultiplexerTranslator<float>* GetValueMux() const { return fValueMux; }
  MultiplexerTranslator<int32_t>* GetEnabledMux() const { return fEnabledMux; }
  int32_t GetSelectedModulator() const { return fSelected; }
  bool IsModulatable() const { return fValueMux != nullptr; }
  ScalarParameter* GetHoverParameter() const { return fHover; }
  virtual bool IsModulationShown() const = 0;
  virtual bool IsModulationBipolarShown() const = 0;
  virtual double GetShownModulatedValue() const = 0;

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void SelfIdle() override;
  void SelfPointerEnter(const QD::Point& p, bool buttonDown) override;
  void SelfPointerMove(const QD::Point& p, bool buttonDown) override;
  void SelfPointerExit(bool buttonDown) override;

 protected:
  ModulatedPane(const ModulatedControlSpec& spec, SettingsPane* settingsPane,
                const ParameterTable& parameters, SynthKernel* kernel);

  // The base value as the widgets' double, and the selected amount; null without them.
  TypedParameterInterface<double>* MakeBaseInterface();
  TypedParameterInterface<double>* MakeAmountInterface();
  // The scale of the widget: `scale` when given, else one built from the control's record.
  std::shared_ptr<ControlScale> TakeScale(std::unique_ptr<ControlScale> scale);
  // The widget tells: an amount drag is about to begin, or a gesture began.
  void OnModulationDragWillBegin();
  void OnGestureBegan() { BindReadout(); }
  // Run once at the end of the concrete constructor.
  void SelectionChanged();
  void AddCaption(const QD::Rect& frame, int justification,
                  const std::shared_ptr<Text::Style>& style);
  virtual PluginSubpane* GetWidget() const = 0;

  const ModulatedControlSpec fSpec;

 private:
  class CMHandler;

  void BindReadout();
  void Hover(const QD::Point& p);
  void Leave();
  // Listens to the property `id` instead of `held`.
  void Follow(ScalarParameter*& held, int32_t id);
  void ShowHighlights();
  bool SlotOn(int32_t i) const;
  bool AnyOtherSlotOn() const;
  // The amount parameter of the selected slot.
  ScalarParameter* SelectedAmount() const;
  // A whole gesture on the parameter, with the pane as sender.
  template <typename T>
  void Gesture(TypedParameterInterface<T>& p, T value);

  std::shared_ptr<ControlScale> fScale;  // the widget's
  SettingsPane* fSettings;
  SynthKernel* fKernel;
  SoundEditing* fSound;
  const ParameterTable& fParameters;
  ScalarParameter* fBase;
  ScalarParameter* fHover = nullptr;
  ScalarParameter* fSelection;
  MultiplexerTranslator<float>* fValueMux = nullptr;      // retained
  MultiplexerTranslator<int32_t>* fEnabledMux = nullptr;  // retained
  ScalarParameter* fRoutingSource = nullptr;
  ScalarParameter* fRoutingShaper = nullptr;
  int32_t fSelected = -1;
};

// A fader: horizontal when its rectangle 1000 is wider than high.
class ModulatedSliderPane final : public ModulatedPane, public ModSliderListener {
 public:
  ModulatedSliderPane(int32_t layoutSet, const ModulatedControlSpec& spec,
                      SettingsPane* settingsPane, const ParameterTable& parameters,
                      InterfaceForPluginSubpane* layout, SynthKernel* kernel,
                      const std::shared_ptr<Text::Style>& labelStyle,
                      std::unique_ptr<ControlScale> scale = nullptr);

  void ShowModulatedValue(float value) override { fSlider->ShowModulatedValue(value); }
  void SetModulationVisible(bool on) override { fSlider->SetModulationVisible(on); }
  void SetModulationBipolar(bool on) override { fSlider->SetModulationBipolar(on); }
  bool IsModulationShown() const override { return fSlider->IsModulationVisible(); }
  bool IsModulationBipolarShown() const override;
  double GetShownModulatedValue() const override { return fSlider->GetModulatedValue(); }
  ModSliderPane* GetSlider() const { return fSlider; }

  void ModulationDragWillBegin(ModSliderPane*) override { OnModulationDragWillBegin(); }
  void DragBegan(ModSliderPane*, ModifierKeys::Modifiers) override { OnGestureBegan(); }

 protected:
  PluginSubpane* GetWidget() const override { return fSlider; }

 private:
  ModSliderPane* fSlider;
};

// A knob.
class ModulatedValuePane final : public ModulatedPane, public ModKnobPaneListener {
 public:
  ModulatedValuePane(int32_t layoutSet, const ModulatedControlSpec& spec,
                     SettingsPane* settingsPane, const ParameterTable& parameters,
                     InterfaceForPluginSubpane* layout, SynthKernel* kernel,
                     const std::shared_ptr<Text::Style>& labelStyle,
                     std::unique_ptr<ControlScale> scale = nullptr);

  void ShowModulatedValue(float value) override { fKnob->ShowModulatedValue(value); }
  void SetModulationVisible(bool on) override { fKnob->SetModulationVisible(on); }
  void SetModulationBipolar(bool on) override { fKnob->SetModulationBipolar(on); }
  bool IsModulationShown() const override { return fKnob->IsModulationVisible(); }
  bool IsModulationBipolarShown() const override;
  double GetShownModulatedValue() const override { return fKnob->GetModulatedValue(); }
  ModKnobPane* GetKnob() const { return fKnob; }

  void ModulationDragWillBegin(ModKnobPane*) override { OnModulationDragWillBegin(); }
  void DragBegan(ModKnobPane*, ModifierKeys::Modifiers) override { OnGestureBegan(); }

 protected:
  PluginSubpane* GetWidget() const override { return fKnob; }

 private:
  ModKnobPane* fKnob;
};

// An arc slider at `frame`; the geometry goes to the widget unchanged. No caption.
class ModulatedArcSliderPane final : public ModulatedPane, public ModArcSliderListener {
 public:
  ModulatedArcSliderPane(const QD::Rect& frame, const ArcGeometry& geometry,
                         const ModulatedControlSpec& spec, SettingsPane* settingsPane,
                         const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                         SynthKernel* kernel, std::unique_ptr<ControlScale> scale = nullptr,
                         const std::shared_ptr<Text::Style>& labelStyle = nullptr);

  void ShowModulatedValue(float value) override { fArc->ShowModulatedValue(value); }
  void SetModulationVisible(bool on) override { fArc->SetModulationVisible(on); }
  void SetModulationBipolar(bool on) override { fArc->SetModulationBipolar(on); }
  bool ContainsPoint(const QD::Point& p) override;
  bool IsModulationShown() const override { return fArc->IsModulationVisible(); }
  bool IsModulationBipolarShown() const override;
  double GetShownModulatedValue() const override { return fArc->GetModulatedValue(); }
  ModArcSliderPane* GetArc() const { return fArc; }

  void ModulationDragWillBegin(ModArcSliderPane*) override { OnModulationDragWillBegin(); }
  void DragBegan(ModArcSliderPane*, ModifierKeys::Modifiers) override { OnGestureBegan(); }

 protected:
  PluginSubpane* GetWidget() const override { return fArc; }

 private:
  ModArcSliderPane* fArc;
};

}  // namespace qz7
