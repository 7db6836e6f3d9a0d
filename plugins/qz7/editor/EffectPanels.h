#pragma once
// The effect slots' delay and flanger panels, and the mods view's envelope-follower and lag
// panels.
#include <cstdint>
#include <memory>

#include "gui/controls/BlinkingPane.h"
#include "gui/controls/ButtonPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/IconMenu.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/parameters/Parameter.h"

class InterfaceForPluginSubpane;

namespace qz7 {

class ModulatedValuePane;
class ParameterTable;
class ReadoutPane;
class SettingsPane;
class SynthKernel;
class UnmodulatedKnobPane;
class UnmodulatedSliderPane;

// The delay's filter modes in a 2 x 2 grid: highpass and notch above, lowpass and bandpass
// below; any other value at the bottom right.
class ModeTranslator final : public IconMenuCells {
 public:
  void CellOf(int value, int& column, int& row) const override;
  int ValueAt(int column, int row) const override;
};

// Left and right delay times, shown free (milliseconds) or tempo-synced by the mode button,
// with a blinking lamp for a synced time longer than the delay line; feedback, the feedback
// filter and the mix.
class DelayPane final : public PluginCompoundPane,
                        public ControllerOwner,
                        public ParameterListener,
                        public ButtonPaneListener {
 public:
  static constexpr int kLayoutSet = 1013;
  static constexpr int32_t kMensuralMode = 1916, kFilterMode = 1909;

  DelayPane(SettingsPane* settingsPane, const ParameterTable& parameters,
            InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~DelayPane() override;

  void ApplyMensuralMode();
  void HideRangeLeds();
  void UpdateRangeLeds();

  ModulatedValuePane* GetTimeKnob(int channel) const { return fTimeKnobs[channel]; }
  UnmodulatedKnobPane* GetMensuralKnob(int channel) const { return fMensuralKnobs[channel]; }
  BlinkingPane* GetLed(int channel) const { return fLeds[channel]; }
  ButtonPane* GetModeButton() const { return fModeButton; }
  IconMenuPane* GetFilterMenu() const { return fFilterMenu; }

  void SelfIdle() override { UpdateRangeLeds(); }
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void StateChanged(ButtonPane*, ModifierKeys::Modifiers) override {}
  void PressBegan(ButtonPane*, ModifierKeys::Modifiers) override { HideRangeLeds(); }
  void PressEnded(ButtonPane*, ModifierKeys::Modifiers) override { UpdateRangeLeds(); }

 private:
  bool Mensural() const;

  SynthKernel* fKernel;
  ScalarParameter* fMensuralMode;
  BlinkingPane* fLeds[2] = {};
  ModulatedValuePane* fTimeKnobs[2] = {};
  UnmodulatedKnobPane* fMensuralKnobs[2] = {};
  ButtonPane* fModeButton = nullptr;
  IconMenuPane* fFilterMenu = nullptr;
};

// Four knobs: rate, feedback, depth, mix.
class FlangerPane final : public PluginCompoundPane {
 public:
  static constexpr int kLayoutSet = 1031;
  FlangerPane(SettingsPane* settingsPane, const ParameterTable& parameters,
              InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  // In table order: rate, feedback, depth, mix.
  ModulatedValuePane* GetKnob(int i) const { return fKnobs[i]; }

 private:
  ModulatedValuePane* fKnobs[4] = {};
};

// A title and the lag's attack and release.
class LagPane final : public PluginCompoundPane {
 public:
  static constexpr int kLayoutSet = 1036;
  LagPane(SettingsPane* settingsPane, const ParameterTable& parameters,
          InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  // In the mods view: the sliders show in its read-out.
  LagPane(ReadoutPane* readout, const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
          SynthKernel* kernel);
  UnmodulatedSliderPane* GetSlider(int i) const { return fSliders[i]; }

 private:
  UnmodulatedSliderPane* fSliders[2] = {};
};

// Which host bus the envelope follower listens to, and its attack and release.
class EnvFollowerPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int kLayoutSet = 1039;
  static constexpr int32_t kBusNumber = 16402, kBusFormat = 16403;

  EnvFollowerPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                  InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  // In the mods view: the sliders show in its read-out.
  EnvFollowerPane(ReadoutPane* readout, const ParameterTable& parameters,
                  InterfaceForPluginSubpane* layout, SynthKernel* kernel);

  // After the host's buses changed: both menus show the properties again.
  void RedrawBusMenus();
  MenuPane* GetBusNumberMenu() const { return fBusNumberMenu; }
  MenuPane* GetBusFormatMenu() const { return fBusFormatMenu; }
  UnmodulatedSliderPane* GetSlider(int i) const { return fSliders[i]; }

 private:
  UnmodulatedSliderPane* fSliders[2] = {};
  MenuPane* fBusNumberMenu;
  MenuPane* fBusFormatMenu;
  MenuController* fBusNumberController = nullptr;
  std::unique_ptr<BusFormatMenu> fBusFormat;
};

}  // namespace qz7
