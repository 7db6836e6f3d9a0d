#include "qz7/editor/EffectPanels.h"

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/IconPane.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/editor/BusTranslator.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/model/PropertyID.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

namespace L = LocalizedStrings;
namespace HT = LocalizedStrings::kHelpTags;

ReadoutPane* ReadoutOf(SettingsPane* settings) {
  return settings ? settings->GetReadoutPane() : nullptr;
}

}  // namespace

// --- Delay ---------------------------------------------------------------------------------

void ModeTranslator::CellOf(int value, int& column, int& row) const {
  switch (value) {
    case 3: column = 0, row = 0; return;
    case 2: column = 1, row = 0; return;
    case 0: column = 0, row = 1; return;
    default: column = 1, row = 1; return;
  }
}

int ModeTranslator::ValueAt(int column, int row) const {
  static constexpr int values[2][2] = {{3, 2}, {0, 1}};  // [row][column]
  if (column < 0 || column > 1 || row < 0 || row > 1) return -1;
  return values[row][column];
}

DelayPane::DelayPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                     InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : fKernel(kernel), fMensuralMode(parameters.Find(kMensuralMode)) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  const SectionBases effects = EffectsSectionBases();

  AddAt(*this, std::make_unique<IconPane>(GetIconSets().Get(70), 0), rect(204));
  auto mode = MakeIconButton(2, 53, 0, 2);
  mode->SetHelpTag(&HT::kDelayMensuralMode::Get());
  fModeButton = static_cast<ButtonPane*>(AddAt(*this, std::move(mode), rect(201)));
  fModeButton->AddDependent(static_cast<ButtonPaneListener*>(this));
  if (auto* p = FindInt(parameters, kMensuralMode))
    Adopt(std::make_unique<ButtonController>(p, fModeButton));
  const struct {
    int rect, lit, dark;
    const L::HelpTag& tag;
  } leds[] = {{202, 1, 0, HT::kDelayLeftSyncBlinker::Get()},
              {203, 3, 2, HT::kDelayRightSyncBlinker::Get()}};
  for (int i = 0; i < 2; ++i) {
    auto led =
        std::make_unique<BlinkingPane>(GetIconSets().Get(54), leds[i].lit, leds[i].dark, 60, false);
    led->SetHelpTag(&leds[i].tag);
    fLeds[i] = static_cast<BlinkingPane*>(AddAt(*this, std::move(led), rect(leds[i].rect)));
  }

  for (const auto& row : GetModulatedRows(ControlPane::kDelay))
    AddAt(*this,
          std::make_unique<ModulatedValuePane>(1030, Resolve(row.spec, effects), settingsPane,
                                               parameters, layout, kernel, GetLabelStyle7White()),
          rect(row.item));
  const auto times = GetDelayTimeSpecs();
  const auto mensural = GetDelayMensuralSpecs();
  for (int i = 0; i < 2; ++i) {
    const QD::Rect at = rect(100 + i);
    fTimeKnobs[i] = static_cast<ModulatedValuePane*>(AddAt(
        *this,
        std::make_unique<ModulatedValuePane>(1030, Resolve(times[static_cast<size_t>(i)], effects),
                                             settingsPane, parameters, layout, kernel,
                                             GetLabelStyle7White()),
        at));
    fMensuralKnobs[i] = static_cast<UnmodulatedKnobPane*>(
        AddAt(*this,
              std::make_unique<UnmodulatedKnobPane>(
                  1030, Resolve(mensural[static_cast<size_t>(i)], EffectsSectionID),
                  ReadoutOf(settingsPane), parameters, layout, kernel, GetLabelStyle7White()),
              at));
  }

  AddAt(*this, std::make_unique<IconPane>(GetIconSets().Get(71), 0), rect(4001));
  auto menu = std::make_unique<IconMenuPane>(GetIconSets().Get(49), GetIconSets().Get(50),
                                             GetIconSets().Get(48), 2, 2, 4);
  menu->SetCells(std::make_shared<ModeTranslator>());
  menu->SetHelpTag(&HT::kDelayFilterMode::Get());
  fFilterMenu = static_cast<IconMenuPane*>(AddAt(*this, std::move(menu), rect(4000)));
  if (auto* p = FindInt(parameters, kFilterMode))
    Adopt(std::make_unique<IconMenuController>(p, fFilterMenu));

  namespace D = L::kDelayLabels;
  AddAt(*this, MakeHeading(D::kDelay::Get().GetText()), rect(3003));
  AddLabel(*this, rect(3000), D::kFilterMode::Get().GetText(), GetLabelStyle7White(), 2, false);
  AddAt(*this, MakeHeading(D::kFilter::Get().GetText()), rect(3001));
  AddLabel(*this, rect(3002), D::kFreq::Get().GetText(), GetLabelStyle7White(), 2, false);

  if (fMensuralMode) fMensuralMode->AddDependent(static_cast<ParameterListener*>(this));
  ApplyMensuralMode();
}

DelayPane::~DelayPane() {
  if (fMensuralMode) fMensuralMode->RemoveDependent(static_cast<ParameterListener*>(this));
}

bool DelayPane::Mensural() const {
  return fMensuralMode && fMensuralMode->GetValueAsDouble() != 0.0;
}

void DelayPane::ApplyMensuralMode() {
  const bool mensural = Mensural();
  for (int i = 0; i < 2; ++i) {
    fTimeKnobs[i]->SetVisible(!mensural);
    fMensuralKnobs[i]->SetVisible(mensural);
  }
  UpdateRangeLeds();
}

void DelayPane::HideRangeLeds() {
  for (auto* led : fLeds) led->SetVisible(false);
}

void DelayPane::UpdateRangeLeds() {
  uint8_t flags[2] = {0, 0};
  auto* sound = fKernel ? dynamic_cast<SoundEditing*>(fKernel->GetSoundInterface()) : nullptr;
  if (sound) sound->GetDelayFlags(flags[0], flags[1]);
  const bool mensural = Mensural();
  for (int i = 0; i < 2; ++i) {
    const bool on = mensural && flags[i] != 0;
    fLeds[i]->SetVisible(on);
    fLeds[i]->SetBlinking(on);
  }
}

void DelayPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fMensuralMode) ApplyMensuralMode();
}

// --- Flanger and lag -----------------------------------------------------------------------

FlangerPane::FlangerPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                         InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  int i = 0;
  for (const auto& row : GetModulatedRows(ControlPane::kFlanger))
    fKnobs[i++] = AddOwned(*this,
                           std::make_unique<ModulatedValuePane>(
                               1030, Resolve(row.spec, EffectsSectionBases()), settingsPane,
                               parameters, layout, kernel, GetLabelStyle7White()),
                           layout->GetLayoutRect(kLayoutSet, row.item));
}

LagPane::LagPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                 InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : LagPane(ReadoutOf(settingsPane), parameters, layout, kernel) {}

LagPane::LagPane(ReadoutPane* readout, const ParameterTable& parameters,
                 InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  AddLabel(*this, layout->GetLayoutRect(kLayoutSet, 100), L::kLagLabels::kLag::Get().GetText(),
           GetDefaultStyle10White(), 2, false);
  int i = 0;
  for (const auto& row : GetUnmodulatedRows(ControlPane::kLag))
    fSliders[i++] =
        AddOwned(*this,
                 std::make_unique<UnmodulatedSliderPane>(1043, row.spec, readout, parameters,
                                                         layout, kernel, GetLabelStyle7White()),
                 layout->GetLayoutRect(kLayoutSet, row.item));
}

// --- Envelope follower ---------------------------------------------------------------------

EnvFollowerPane::EnvFollowerPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                                 InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : EnvFollowerPane(ReadoutOf(settingsPane), parameters, layout, kernel) {}

EnvFollowerPane::EnvFollowerPane(ReadoutPane* readout, const ParameterTable& parameters,
                                 InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  namespace E = L::kEnvFollowerLabels;
  AddLabel(*this, rect(3000), E::kTitle::Get().GetText(), GetDefaultStyle10White(), 2, false);
  AddAt(*this, std::make_unique<IconPane>(GetIconSets().Get(74), 0), rect(1000));
  fBusNumberMenu = static_cast<MenuPane*>(
      AddAt(*this, MakeTextMenuPane(GetBusMenu(), GetMenuDrawerGeometry()), rect(1000)));
  // Bound, but under the side-chain menu: its text would show through.
  fBusNumberMenu->SetVisible(false);
  if (auto* number = FindInt(parameters, kBusNumber); number && kernel)
    fBusNumberController =
        Adopt(std::make_unique<MenuController>(new BusTranslator(number, *kernel), fBusNumberMenu));
  fBusFormatMenu = static_cast<MenuPane*>(
      AddAt(*this, MakeTextMenuPane(GetBusMenu2(), GetMenuDrawerGeometry()), rect(1000)));
  if (kernel) {
    fBusFormat = std::make_unique<BusFormatMenu>(fBusFormatMenu, FindInt(parameters, kBusNumber),
                                                 FindInt(parameters, kBusFormat), *kernel);
    fBusFormat->Update();
  }
  AddLabel(*this, rect(3001), E::kBus::Get().GetText(), GetLabelStyle7White(), 2, false);
  int i = 0;
  for (const auto& row : GetUnmodulatedRows(ControlPane::kEnvFollower))
    fSliders[i++] =
        AddOwned(*this,
                 std::make_unique<UnmodulatedSliderPane>(1043, row.spec, readout, parameters,
                                                         layout, kernel, GetLabelStyle7White()),
                 rect(row.item));
}

void EnvFollowerPane::RedrawBusMenus() {
  if (fBusFormat) fBusFormat->Redraw(fBusNumberController, *fBusNumberMenu);
}

}  // namespace qz7
