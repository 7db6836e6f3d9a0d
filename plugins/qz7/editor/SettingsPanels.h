#pragma once
// The settings view's panels for the mixer, the play modes and the master section.
#include <cstdint>
#include <memory>
#include <vector>

#include "editvalue/EditValuePane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/parameters/Parameter.h"

class InterfaceForPluginSubpane;

namespace qz7 {

class ModulatedSliderPane;
class ParameterTable;
class ReadoutPane;
class SettingsPane;
class SynthKernel;
class UnmodulatedSliderPane;

// Fundamental, ring modulation and side-chain input: three knobs, two pan faders that work
// only in stereo processing, the input bus (a flat list in mono processing, none / mono bus /
// stereo pair in stereo processing), the input and stereo switches, and a context menu that
// randomizes the mixer.
class MixerPane final : public PluginCompoundPane,
                        public ControllerOwner,
                        public ParameterListener {
 public:
  static constexpr int kLayoutSet = 1005;
  static constexpr int32_t kBusNumber = 16389, kBusFormat = 16390, kStereoMode = 1115,
                           kInputEnable = 1109, kMixerSection = 4;

  MixerPane(SettingsPane* settingsPane, const ParameterTable& parameters,
            InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~MixerPane() override;

  // After the host's buses changed: both menus show the properties again.
  void RedrawBusMenus();

  MenuPane* GetBusNumberMenu() const { return fBusNumberMenu; }
  MenuPane* GetBusFormatMenu() const { return fBusFormatMenu; }
  const std::vector<ModulatedSliderPane*>& GetPanSliders() const { return fPanSliders; }
  ButtonPane* GetInputButton() const { return fInputButton; }
  ButtonPane* GetStereoButton() const { return fStereoButton; }

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

 private:
  void UpdateStereo();

  MenuPane* fBusNumberMenu;
  MenuPane* fBusFormatMenu;
  MenuController* fBusNumberController;
  std::unique_ptr<BusFormatMenu> fBusFormat;
  ScalarParameter* fStereoMode;
  std::vector<ModulatedSliderPane*> fPanSliders;
  ButtonPane* fInputButton;
  ButtonPane* fStereoButton;
};

// Voices, mono/poly and legato, pitch bend, and unison detuning.
class ModesPane final : public PluginCompoundPane,
                        public ControllerOwner,
                        public ParameterListener {
 public:
  static constexpr int kLayoutSet = 1025;

  ModesPane(ReadoutPane* readout, const ParameterTable& parameters,
            InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~ModesPane() override;

  EditValuePane* GetMultiplierField() const { return fFields[0]; }
  EditValuePane* GetPolyphonyField() const { return fFields[1]; }
  EditValuePane* GetLowerBendField() const { return fFields[2]; }
  EditValuePane* GetUpperBendField() const { return fFields[3]; }
  EditValuePane* GetHertzField() const { return fFields[4]; }
  EditValuePane* GetCentsField() const { return fFields[5]; }
  MenuPane* GetDetuningMenu() const { return fDetuningMenu; }
  RadioGroupController* GetPolyModeController() const { return fPolyMode; }
  ButtonPane* GetLegatoButton() const { return fLegato; }

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

 private:
  void UpdateDetuneFields();
  void UpdatePolyphonyEnable();

  ScalarParameter* fDetuningMode;
  ScalarParameter* fPolyModeParameter;
  ScalarParameter* fLegatoParameter;
  EditValuePane* fFields[6] = {};
  MenuPane* fDetuningMenu = nullptr;
  RadioGroupController* fPolyMode = nullptr;
  ButtonPane* fLegato = nullptr;
};

// The shared menu of the detuning modes: "Off", "CBF", "CPR".
const std::shared_ptr<Menu>& GetDetuningModeMenu();

// Volume, velocity, tunings, portamento, stereo detuning, analog drift and the version.
class MasterPane final : public PluginCompoundPane,
                         public ControllerOwner,
                         public MenuPaneListener,
                         public ParameterListener {
 public:
  static constexpr int kLayoutSet = 1016;
  static constexpr int32_t kPortamentoOn = 11, kPortamentoMode = 12, kStereoMode = 1115,
                           kAnalogDrift = 1102;

  MasterPane(SettingsPane* settingsPane, const ParameterTable& parameters,
             InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~MasterPane() override;

  MenuPane* GetPortamentoMenu() const { return fPortamentoMenu; }
  UnmodulatedSliderPane* GetStereoDetuningSlider() const { return fStereoDetuning; }
  StringPane* GetVersionLabel() const { return fVersion; }
  ButtonPane* GetAnalogButton() const { return fAnalog; }

  void SelectionChanged(MenuPane*, const std::vector<int>& path, ModifierKeys::Modifiers) override;
  void BeginChange(MenuPane*, ModifierKeys::Modifiers) override;
  void EndChange(MenuPane*, ModifierKeys::Modifiers) override;
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

 private:
  void ShowPortamento();
  void UpdateStereoDetuningEnabled();

  MenuPane* fPortamentoMenu;
  TypedParameter<int32_t>* fPortamentoOn;
  TypedParameter<int32_t>* fPortamentoMode;
  ScalarParameter* fStereoMode;
  UnmodulatedSliderPane* fStereoDetuning = nullptr;
  ButtonPane* fAnalog;
  StringPane* fVersion;
  bool fWriting = false;
};

// The shared portamento menu: "OFF", "SEC", "SEC/OCT".
const std::shared_ptr<Menu>& GetPortamentoMenu(const ParameterTable& parameters);

}  // namespace qz7
