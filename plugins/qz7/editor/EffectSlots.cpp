#include "qz7/editor/EffectSlots.h"

#include <utility>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/IconPane.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/VoicePanes.h"
#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

namespace HT = LocalizedStrings::kHelpTags;

EffectKnobsPane::EffectKnobsPane(ControlPane table, SettingsPane* settingsPane,
                                 const ParameterTable& parameters,
                                 InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  const auto rows = GetModulatedRows(table);
  for (size_t i = 0; i < rows.size() && i < fKnobs.size(); ++i)
    fKnobs[i] = AddOwned(*this,
                         std::make_unique<ModulatedValuePane>(
                             1030, Resolve(rows[i].spec, EffectsSectionBases()), settingsPane,
                             parameters, layout, kernel, GetLabelStyle7White()),
                         layout->GetLayoutRect(kLayoutSet, rows[i].item));
}

const std::shared_ptr<Menu>& GetEffect1ModeMenu() {
  static const std::shared_ptr<Menu> menu = MakeParameterValueMenu(Effect1Pane::kMode);
  return menu;
}

const std::shared_ptr<Menu>& GetEffect2ModeMenu() {
  static const std::shared_ptr<Menu> menu = MakeParameterValueMenu(Effect2Pane::kMode);
  return menu;
}

EffectSlotPane::EffectSlotPane(const Slot& slot, const ParameterTable& parameters,
                               InterfaceForPluginSubpane* layout)
    : fLayoutSet(slot.layoutSet), fMode(slot.mode) {
  auto rect = [&](int id) { return layout->GetLayoutRect(fLayoutSet, id); };
  fPower = AddBoundButton(*this, *this, parameters, slot.enable, MakeIconButton(2, 51, 0, 2),
                          rect(200), slot.enableTag);
  auto menu = MakeTextMenuPane(slot.modeMenu, GetMenuDrawerGeometry());
  menu->SetHelpTag(&slot.modeTag);
  fModeMenu = AddOwned(*this, std::move(menu), rect(201));
  if (auto* mode = FindInt(parameters, slot.mode))
    Adopt(std::make_unique<MenuController>(mode, fModeMenu));
  SetFrame(rect(100));
}

void EffectSlotPane::AddPanels(std::vector<std::unique_ptr<PluginSubpane>> panels,
                               const ParameterTable& parameters,
                               InterfaceForPluginSubpane* layout) {
  const QD::Rect frame = layout->GetLayoutRect(fLayoutSet, 100);
  for (auto& panel : panels) fPanels.push_back(AddOwned(*this, std::move(panel), frame));
  if (auto* mode = FindInt(parameters, fMode))
    fSwitcher = std::make_unique<PaneSwitcher>(fPanels, mode,
                                               std::make_unique<PaneSwitcher::IdentityMapping>());
}

namespace {

template <class... Panes>
std::vector<std::unique_ptr<PluginSubpane>> MakePanels(SettingsPane* settingsPane,
                                                       const ParameterTable& parameters,
                                                       InterfaceForPluginSubpane* layout,
                                                       SynthKernel* kernel) {
  std::vector<std::unique_ptr<PluginSubpane>> panels;
  (panels.push_back(std::make_unique<Panes>(settingsPane, parameters, layout, kernel)), ...);
  return panels;
}

}  // namespace

Effect1Pane::Effect1Pane(SettingsPane* settingsPane, const ParameterTable& parameters,
                         InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : EffectSlotPane({kLayoutSet, kEnable, kMode, HT::kFX1Enable::Get(), HT::kFX1Mode::Get(),
                      GetEffect1ModeMenu()},
                     parameters, layout) {
  AddPanels(
      MakePanels<ChorusPane, FlangerPane, PhaserPane>(settingsPane, parameters, layout, kernel),
      parameters, layout);
}

Effect2Pane::Effect2Pane(SettingsPane* settingsPane, const ParameterTable& parameters,
                         InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : EffectSlotPane({kLayoutSet, kEnable, kMode, HT::kFX2Enable::Get(), HT::kFX2Mode::Get(),
                      GetEffect2ModeMenu()},
                     parameters, layout) {
  AddPanels(MakePanels<DelayPane, ReverbPane>(settingsPane, parameters, layout, kernel), parameters,
            layout);
}

EffectsPane::EffectsPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                         InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  AddOwned(*this, std::make_unique<IconPane>(GetIconSets().Find(3), 0), rect(100));
  SetFrame(rect(100));
  fSlot1 = AddOwned(*this, std::make_unique<Effect1Pane>(settingsPane, parameters, layout, kernel),
                    rect(101));
  fSlot2 = AddOwned(*this, std::make_unique<Effect2Pane>(settingsPane, parameters, layout, kernel),
                    rect(102));
}

}  // namespace qz7
