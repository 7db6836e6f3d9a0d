#pragma once
// The two effect slots: each an on/off button, a mode menu and the panels of the effects the
// slot can run, of which the mode shows one; the phaser and reverb panels; and the effects
// area that holds both slots over its background.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/ButtonPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/GraphControls.h"

namespace LocalizedStrings::kHelpTags {
VEXA_HELP_TAG(kFX1Enable, "Enable Effect 1")
VEXA_HELP_TAG(kFX2Enable, "Enable Effect 2")
VEXA_HELP_TAG(kFX1Mode, "Effect 1 Mode")
VEXA_HELP_TAG(kFX2Mode, "Effect 2 Mode")
}  // namespace LocalizedStrings::kHelpTags

class InterfaceForPluginSubpane;

namespace qz7 {

class ModulatedValuePane;
class ParameterTable;
class SettingsPane;
class SynthKernel;

// An effect's four modulated knobs from its control table, on rectangle set 1031.
class EffectKnobsPane : public PluginCompoundPane {
 public:
  static constexpr int32_t kLayoutSet = 1031;
  ModulatedValuePane* GetKnob(size_t i) const { return fKnobs.at(i); }

 protected:
  EffectKnobsPane(ControlPane table, SettingsPane* settingsPane, const ParameterTable& parameters,
                  InterfaceForPluginSubpane* layout, SynthKernel* kernel);

 private:
  std::array<ModulatedValuePane*, 4> fKnobs{};
};

// Rate, width, depth, mix.
class PhaserPane final : public EffectKnobsPane {
 public:
  PhaserPane(SettingsPane* settingsPane, const ParameterTable& parameters,
             InterfaceForPluginSubpane* layout, SynthKernel* kernel)
      : EffectKnobsPane(ControlPane::kPhaser, settingsPane, parameters, layout, kernel) {}
};

// Time, damping frequency, spread, mix.
class ReverbPane final : public EffectKnobsPane {
 public:
  ReverbPane(SettingsPane* settingsPane, const ParameterTable& parameters,
             InterfaceForPluginSubpane* layout, SynthKernel* kernel)
      : EffectKnobsPane(ControlPane::kReverb, settingsPane, parameters, layout, kernel) {}
};

// The shared menus of the slots' modes, one item per mode value.
const std::shared_ptr<Menu>& GetEffect1ModeMenu();
const std::shared_ptr<Menu>& GetEffect2ModeMenu();

// One effect slot: the on/off button and the mode menu bound to the slot's properties, and
// its effect panels, of which the mode shows the one it names.
class EffectSlotPane : public PluginCompoundPane, public ControllerOwner {
 public:
  ButtonPane* GetPowerButton() const { return fPower; }
  MenuPane* GetModeMenu() const { return fModeMenu; }
  size_t GetPanelCount() const { return fPanels.size(); }
  PluginSubpane* GetPanel(size_t i) const { return fPanels.at(i); }
  // -1 when the mode names no panel.
  int GetShownPanel() const { return fSwitcher ? fSwitcher->GetShownPage() : -1; }

 protected:
  struct Slot {
    int32_t layoutSet;
    int32_t enable, mode;
    const LocalizedStrings::HelpTag& enableTag;
    const LocalizedStrings::HelpTag& modeTag;
    const std::shared_ptr<Menu>& modeMenu;
  };
  EffectSlotPane(const Slot& slot, const ParameterTable& parameters,
                 InterfaceForPluginSubpane* layout);
  // Frames the panels at the slot's rectangle 100, adds them and lets the mode choose.
  void AddPanels(std::vector<std::unique_ptr<PluginSubpane>> panels,
                 const ParameterTable& parameters, InterfaceForPluginSubpane* layout);

 private:
  int32_t fLayoutSet, fMode;
  ButtonPane* fPower = nullptr;
  MenuPane* fModeMenu = nullptr;
  std::vector<PluginSubpane*> fPanels;
  // Goes first, before the controllers and the panels it switches.
  std::unique_ptr<PaneSwitcher> fSwitcher;
};

// Slot 1: chorus, flanger, phaser.
class Effect1Pane final : public EffectSlotPane {
 public:
  static constexpr int32_t kLayoutSet = 1020, kEnable = 1900, kMode = 1917;
  Effect1Pane(SettingsPane* settingsPane, const ParameterTable& parameters,
              InterfaceForPluginSubpane* layout, SynthKernel* kernel);
};

// Slot 2: delay, reverb.
class Effect2Pane final : public EffectSlotPane {
 public:
  static constexpr int32_t kLayoutSet = 1040, kEnable = 1905, kMode = 1918;
  Effect2Pane(SettingsPane* settingsPane, const ParameterTable& parameters,
              InterfaceForPluginSubpane* layout, SynthKernel* kernel);
};

// The effects area: its background and the two slots.
class EffectsPane final : public PluginCompoundPane {
 public:
  static constexpr int32_t kLayoutSet = 1000;
  EffectsPane(SettingsPane* settingsPane, const ParameterTable& parameters,
              InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  Effect1Pane* GetSlot1() const { return fSlot1; }
  Effect2Pane* GetSlot2() const { return fSlot2; }

 private:
  Effect1Pane* fSlot1 = nullptr;
  Effect2Pane* fSlot2 = nullptr;
};

}  // namespace qz7
