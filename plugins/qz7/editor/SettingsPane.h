#pragma once
// The settings view: the panel that holds the sound's control panes, each framed at its
// rectangle of the view's layout set, and the read-out in which they show the property under
// the pointer. It stands between the controls and the modulation pane: controls ask it to
// highlight the modulators of their property, whether a modulator is bipolar, and to show
// their property in the read-out, titled with the selected modulator.
#include <cstdint>
#include <memory>

#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/Readout.h"
#include "qz7/parameters/Parameter.h"

class InterfaceForPluginSubpane;

namespace qz7 {

class ParameterTable;
class SynthKernel;

class ModulationPane;

class SettingsPane : public PluginCompoundPane, public ParameterListener, public ReadoutBinder {
 public:
  static constexpr int kLayoutSet = 1029;
  // The panels' rectangles in the layout set (106: the oscillator area).
  static constexpr int kModulationRect = 105, kMixerRect = 110, kFiltersRect = 102,
                       kEnvelopesRect = 104, kLFOsRect = 103, kModesRect = 107, kMasterRect = 108,
                       kReadoutRect = 101, kOscillatorsRect = 106;

  SettingsPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
               SynthKernel* kernel);
  ~SettingsPane() override;

  // Frames the panel at its rectangle of the layout set and adds it; answers it.
  PluginSubpane* AddPanel(std::unique_ptr<PluginSubpane> panel, int rect);

  void BindReadout(ParameterBase* base, ParameterBase* amount, bool bipolar) override;
  void UnbindReadout(ParameterBase* base) override;
  void RefreshReadout() { fReadout->Refresh(); }
  void SetModulatorHighlight(int32_t i, bool on);
  bool IsModulatorHighlighted(int32_t i) const;
  void ClearModulatorHighlights();
  bool IsModulatorBipolar(int32_t i) override;
  WideString GetModulatorDescription(int32_t i);

  ReadoutPane* GetReadoutPane() const { return fReadout; }
  ModulationPane* GetModulationPane() const { return fModulation; }
  const ParameterTable& GetParameters() const { return fParameters; }
  SynthKernel* GetKernel() const { return fKernel; }
  InterfaceForPluginSubpane* GetLayout() const { return fLayout; }

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void DrawBeforeChildren(CG::Context& context, const QD::Rect& area) override;

 private:
  void Retitle();

  const ParameterTable& fParameters;
  InterfaceForPluginSubpane* fLayout;
  SynthKernel* fKernel;
  ModulationPane* fModulation = nullptr;
  ScalarParameter* fSelection = nullptr;
  ReadoutPane* fReadout;
};

}  // namespace qz7
