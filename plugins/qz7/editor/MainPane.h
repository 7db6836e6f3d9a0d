#pragma once
// The root of the editor's own panes: the patch bar stacked above the lower pane, which shows
// the sound's panels (settings and effects) or one of the file, random and mods views. The
// main pane polls the kernel's three editor flags on every idle pass and hands the host's bus
// changes on to the panes with bus menus.
#include <cstdint>
#include <memory>

#include "gui/controls/IconPane.h"
#include "gui/layout/GridPane.h"
#include "qz7/parameters/Parameter.h"

class InterfaceForPluginSubpane;

namespace qz7 {

class EffectsPane;
class ModsPane;
class LowerPane;
class MixerPane;
class ParameterTable;
class PatchPane;
class RandomPane;
class SavePane;
class SettingsPane;
class SynthKernel;

// Builds the settings view's panels into `settings`, each framed at its rectangle of the view's
// set, in the order the view lists them; answers the mixer panel.
MixerPane* AddSettingsPanels(SettingsPane& settings, const ParameterTable& parameters,
                             InterfaceForPluginSubpane* layout, SynthKernel* kernel);

class MainPane final : public GridPane {
 public:
  MainPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
           SynthKernel* kernel);

  // The patch bar's view buttons: 0 main, 1 mods, 2 file, 3 random.
  void ShowMainView();
  void ShowModsView();
  void ShowFileView();
  void ShowRandomView();
  // The host's buses changed.
  void RedrawBusMenus();

  PatchPane* GetPatchPane() const { return fPatch; }
  LowerPane* GetLowerPane() const { return fLower; }

  // The kernel's editor flags, bank list first, modified state last.
  void SelfIdle() override;

 private:
  PatchPane* fPatch = nullptr;
  LowerPane* fLower = nullptr;
  SynthKernel* fKernel;
};

class LowerPane final : public GridPane, public ParameterListener {
 public:
  static constexpr int32_t kShowControls = 16387, kShowEffects = 16388;
  // The editor's own rectangles: the settings view, the file, random and mods views.
  static constexpr int kLayoutSet = 1050;
  static constexpr int kSettingsRect = 101, kSaveRect = 103, kRandomRect = 104;

  LowerPane(MainPane* main, const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
            SynthKernel* kernel);
  ~LowerPane() override;

  void ShowMainView();
  void ShowModsView();
  void ShowRandomView();
  void ShowFileView();
  // The main group, the effects pane and the footer follow "Show Controls" and "Show Effects".
  void ApplyShowSettings();
  void RefreshBankNames();
  void RefreshProgramNames();
  void RedrawBusMenus();

  GridPane* GetMainGroup() const { return fMainGroup; }
  GridPane* GetAlternativeGroup() const { return fAlternativeGroup; }
  SettingsPane* GetSettingsPane() const { return fSettings; }
  EffectsPane* GetEffectsPane() const { return fEffects; }
  SavePane* GetSavePane() const { return fSave; }
  RandomPane* GetRandomPane() const { return fRandom; }
  ModsPane* GetModsPane() const { return fMods; }
  IconPane* GetFooter() const { return fFooter; }
  MixerPane* GetMixerPane() const { return fMixer; }

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

 private:
  // Shows the alternative group with exactly `shown` of its three views.
  void ShowAlternative(PluginSubpane* shown);
  bool Setting(ScalarParameter* p) const { return !p || p->GetValueAsDouble() != 0.0; }

  MainPane* fMain;
  GridPane* fMainGroup = nullptr;
  SettingsPane* fSettings = nullptr;
  EffectsPane* fEffects = nullptr;
  GridPane* fAlternativeGroup = nullptr;
  SavePane* fSave = nullptr;
  RandomPane* fRandom = nullptr;
  ModsPane* fMods = nullptr;
  IconPane* fFooter = nullptr;
  MixerPane* fMixer = nullptr;
  ScalarParameter* fShowControls = nullptr;
  ScalarParameter* fShowEffects = nullptr;
};

}  // namespace qz7
