#pragma once
// The voice's panels of the settings view: the envelopes, the two filters with the
// distortion, the six LFOs, the oscillator area and the chorus of effect slot 1.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"
#include "gui/menumodel/Menu.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ContextMenus.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/GraphControls.h"
#include "qz7/editor/IconMenu.h"

namespace LocalizedStrings {
namespace kHelpTags {
VEXA_HELP_TAG(kEnv0, "Show Envelope 1")
VEXA_HELP_TAG(kEnv1, "Show Envelope 2")
VEXA_HELP_TAG(kEnv2, "Show Envelope 3")
VEXA_HELP_TAG(kEnv3, "Show Envelope 4")
VEXA_HELP_TAG(kEnvTriggerMode, "Envelope trigger mode")
VEXA_HELP_TAG(kLowPass, "Low Pass")
VEXA_HELP_TAG(kBandPass, "Band Pass")
VEXA_HELP_TAG(kNotch, "Notch")
VEXA_HELP_TAG(kHighPass, "High Pass")
VEXA_HELP_TAG(kOrder1, "6 dB/octave")
VEXA_HELP_TAG(kOrder2, "12 dB/octave")
VEXA_HELP_TAG(kOrder3, "18 dB/octave")
VEXA_HELP_TAG(kOrder4, "24 dB/octave")
VEXA_HELP_TAG(kFilterLayout, "Select the filter layout")
VEXA_HELP_TAG(kLFORate, "LFO rate")
VEXA_HELP_TAG(kLFOWaveform, "LFO waveform")
VEXA_HELP_TAG(kLFOSyncMode, "Sync LFO rate (and phase) to beats or bars.")
VEXA_HELP_TAG(kLFOMono, "Use a single LFO for all notes.")
VEXA_HELP_TAG(kLFO0, "Show LFO 1")
VEXA_HELP_TAG(kLFO1, "Show LFO 2")
VEXA_HELP_TAG(kLFO2, "Show LFO 3")
VEXA_HELP_TAG(kLFO3, "Show LFO 4")
VEXA_HELP_TAG(kLFO4, "Show LFO 5")
VEXA_HELP_TAG(kLFO5, "Show LFO 6")
VEXA_HELP_TAG(kOsc2Sync, "Sync Oscillator 2 to Oscillator 1.")
}  // namespace kHelpTags

#define QZ7_EnvTriggerAbbrev(S)    \
  S(kPoly, "Poly")                 \
  S(kPolyRelease, "Poly Rels")     \
  S(kMono, "Mono")                 \
  S(kMonoRetrigger, "Mono Retrig") \
  S(kExternal, "External")         \
  S(kSequenced, "Sequenced")
VEXA_LOCAL_INDEXED_TABLE(kEnvTriggerAbbrev, "Envelope Trigger Menu Abbreviations",
                         QZ7_EnvTriggerAbbrev)
#define QZ7_EnvPopupStrings(S)                                           \
  S(kCopyBaseParam, "Copy this setting to all envelopes")                \
  S(kCopyAllParam, "Copy this setting and modulations to all envelopes") \
  S(kRandomize, "Randomize envelope base values")                        \
  S(kRandomizeAll, "Randomize envelope base and modulations values")     \
  S(kCopySection, "Copy this envelope to all others")                    \
  S(kHeader, "Envelope #:")
VEXA_LOCAL_INDEXED_TABLE(kEnvPopupStrings, "Envelope Popup Strings", QZ7_EnvPopupStrings)
#define QZ7_FilterPopupStrings(S)                                      \
  S(kCopyBaseParam, "Copy this setting to all filters")                \
  S(kCopyAllParam, "Copy this setting and modulations to all filters") \
  S(kQuantize, "Set the modulation range for quantizing")              \
  S(kRandomize, "Randomize filter base values")                        \
  S(kRandomizeAll, "Randomize filter base and modulations values")     \
  S(kCopySection, "Copy this filter to the other filter")              \
  S(kHeader, "Filter #:")
VEXA_LOCAL_INDEXED_TABLE(kFilterPopupStrings, "Filter Popup Strings", QZ7_FilterPopupStrings)
#define QZ7_LFOPopupStrings(S)                                      \
  S(kCopyBaseParam, "Copy this setting to all LFOs")                \
  S(kCopyAllParam, "Copy this setting and modulations to all LFOs") \
  S(kRandomize, "Randomize LFO base values")                        \
  S(kRandomizeAll, "Randomize LFO base and modulations values")     \
  S(kCopySection, "Copy this LFO to all others")                    \
  S(kHeader, "LFO #:")
VEXA_LOCAL_INDEXED_TABLE(kLFOPopupStrings, "LFO Popup Strings", QZ7_LFOPopupStrings)
#define QZ7_LFOWaveformAbbrev(S) \
  S(kSampleAndHold, "S & H")     \
  S(kSampleAndRamp, "S & R")     \
  S(kRandomWalk, "RND WALK")
VEXA_LOCAL_INDEXED_TABLE(kLFOWaveformAbbrev, "LFO Waveform Menu Abbreviations",
                         QZ7_LFOWaveformAbbrev)
#define QZ7_VoicePaneLabels(S) \
  S(kTopology, "topology")     \
  S(kSync, "SYNC")             \
  S(kRate, "rate")             \
  S(kPeriod, "period")         \
  S(kPhase, "phase")
VEXA_LOCAL_INDEXED_TABLE(kVoicePaneLabels, "Voice Pane Labels", QZ7_VoicePaneLabels)
}  // namespace LocalizedStrings

class InterfaceForPluginSubpane;

namespace qz7 {

class ModulatedPane;
class ModulatedValuePane;
class ParameterTable;
class SettingsPane;
class SynthKernel;

// The context menus of a section's panel: one copy handler per control in building order,
// the panel's randomize and section-copy handlers.
struct SectionMenus {
  std::vector<std::shared_ptr<ContextMenuHandler>> copy;
  std::shared_ptr<ContextMenuHandler> randomize, section;
};

// The trigger-mode menus: envelope 1 has five modes, the others six.
const std::shared_ptr<Menu>& GetEnvelopeTriggerMenu(int32_t n);
// The LFO waveform menu with the short names of the random waves.
const std::shared_ptr<Menu>& GetLFOWaveformMenu();

class EnvelopePane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int32_t kLayoutSet = 1008;
  EnvelopePane(int32_t n, SettingsPane* settingsPane, const ParameterTable& parameters,
               InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ModulatedPane* GetSlider(size_t row) const { return fSliders.at(row); }
  MenuPane* GetTriggerMenu() const { return fTrigger; }

  const SectionMenus& GetMenus() const { return fMenus; }

 private:
  SectionMenus fMenus;
  std::array<ModulatedPane*, 6> fSliders{};
  MenuPane* fTrigger = nullptr;
};

class EnvelopesPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int32_t kLayoutSet = 1002, kEnvelopeView = 16385;
  EnvelopesPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  EnvelopePane* GetEnvelope(size_t n) const { return fPanes.at(n); }
  RadioGroupController* GetTabs() const { return fTabs; }

 private:
  std::array<EnvelopePane*, 4> fPanes{};
  RadioGroupController* fTabs = nullptr;
  std::unique_ptr<PaneSwitcher> fSwitcher;
};

class FilterPane final : public PluginCompoundPane,
                         public ControllerOwner,
                         public ParameterListener {
 public:
  static constexpr int32_t kFilterLayout = 1112;
  FilterPane(int32_t n, SettingsPane* settingsPane, const ParameterTable& parameters,
             InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~FilterPane() override;

  void UpdateEnabled();
  void UpdateResonanceEnabled();
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

  ModulatedPane* GetSlider(size_t row) const { return fSliders.at(row); }
  RadioGroupController* GetModeGroup() const { return fMode; }
  RadioGroupController* GetOrderGroup() const { return fOrder; }
  // The frequency slider's quantize menu handler.
  const std::shared_ptr<ContextMenuHandler>& GetQuantizeHandler() const { return fQuantize; }
  // Writes the frequency, key-follow and the selected modulator's amount for quantizing.
  void Quantize();

  const SectionMenus& GetMenus() const { return fMenus; }

 private:
  SectionMenus fMenus;
  int32_t fN;
  const ParameterTable& fParameters;
  std::array<ModulatedPane*, 4> fSliders{};
  ModulatedPane* fResonance = nullptr;
  ScalarParameter* fLayout;
  ScalarParameter* fModeParameter;
  ScalarParameter* fOrderParameter;
  RadioGroupController* fMode = nullptr;
  RadioGroupController* fOrder = nullptr;
  std::shared_ptr<ContextMenuHandler> fQuantize;
};

class DistortionPane final : public PluginCompoundPane,
                             public ControllerOwner,
                             public ParameterListener {
 public:
  static constexpr int32_t kLayoutSet = 1015, kFilterLayout = 1112, kStereoMode = 1115;
  DistortionPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                 InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~DistortionPane() override;
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

  ModulatedValuePane* GetFilterMixKnob() const { return fFilterMixKnob; }
  IconMenuPane* GetLayoutMenu() const { return fLayoutMenu; }

 private:
  ModulatedValuePane* fFilterMixKnob = nullptr;
  IconMenuPane* fLayoutMenu = nullptr;
  ScalarParameter* fLayoutParameter;
  ScalarParameter* fStereoModeParameter;
};

class FiltersPane final : public PluginCompoundPane {
 public:
  static constexpr int32_t kLayoutSet = 1023;
  FiltersPane(SettingsPane* settingsPane, const ParameterTable& parameters,
              InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  FilterPane* GetFilter(size_t n) const { return fFilters.at(n); }
  DistortionPane* GetDistortion() const { return fDistortion; }

 private:
  std::array<FilterPane*, 2> fFilters{};
  DistortionPane* fDistortion = nullptr;
};

class LFOPane final : public PluginCompoundPane, public ControllerOwner, public ParameterListener {
 public:
  static constexpr int32_t kLayoutSet = 1007;
  LFOPane(int32_t n, SettingsPane* settingsPane, const ParameterTable& parameters,
          InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~LFOPane() override;
  void UpdateSymmetryEnabled();
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

  PluginSubpane* GetRateArc() const { return fRate; }
  PluginSubpane* GetPeriodArc() const { return fPeriod; }
  PluginSubpane* GetSymmetryArc() const { return fSymmetry; }
  PluginSubpane* GetPhaseArc() const { return fPhase; }
  ButtonPane* GetMonoButton() const { return fMono; }
  ButtonController* GetMonoController() const { return fMonoController; }
  ButtonPane* GetSyncButton() const { return fSync; }
  MenuPane* GetWaveformMenu() const { return fWaveformMenu; }

  const SectionMenus& GetMenus() const { return fMenus; }

 private:
  SectionMenus fMenus;
  PluginSubpane* fRate = nullptr;
  PluginSubpane* fPeriod = nullptr;
  PluginSubpane* fSymmetry = nullptr;
  PluginSubpane* fPhase = nullptr;
  ButtonPane* fMono = nullptr;
  ButtonController* fMonoController = nullptr;
  ButtonPane* fSync = nullptr;
  MenuPane* fWaveformMenu = nullptr;
  ScalarParameter* fWaveform;
  std::unique_ptr<PaneSwitcher> fSwitcher;
};

class LFOsPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int32_t kLayoutSet = 1017, kLFOView = 16384;
  LFOsPane(SettingsPane* settingsPane, const ParameterTable& parameters,
           InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  LFOPane* GetLFO(size_t n) const { return fPanes.at(n); }
  RadioGroupController* GetButtons() const { return fButtons; }

 private:
  std::array<LFOPane*, 6> fPanes{};
  RadioGroupController* fButtons = nullptr;
  std::unique_ptr<PaneSwitcher> fSwitcher;
};

class ChorusPane final : public PluginCompoundPane {
 public:
  static constexpr int32_t kLayoutSet = 1031;
  ChorusPane(SettingsPane* settingsPane, const ParameterTable& parameters,
             InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ModulatedValuePane* GetKnob(size_t i) const { return fKnobs.at(i); }

 private:
  std::array<ModulatedValuePane*, 4> fKnobs{};
};

// The oscillator area: the three oscillators and the button that syncs oscillator 2 to 1.
class ControlAreaPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int32_t kLayoutSet = 1001, kOsc2Sync = 1103;
  ControlAreaPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                  InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ButtonPane* GetSyncButton() const { return fSync; }
  ButtonController* GetSyncController() const { return fSyncController; }

 private:
  ButtonPane* fSync = nullptr;
  ButtonController* fSyncController = nullptr;
};

// The layouts' cells in the topology menu: serial layouts on the top row, parallel ones on
// the bottom row, the two stereo layouts in the last column.
class TopoTranslator final : public IconMenuCells {
 public:
  void CellOf(int value, int& column, int& row) const override;
  int ValueAt(int column, int row) const override;
};

}  // namespace qz7
