#include "qz7/editor/MainPane.h"

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/graphics/Context.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/EffectSlots.h"
#include "qz7/editor/ModulationPanes.h"
#include "qz7/editor/PatchPanes.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SettingsPanels.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/VoicePanes.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

constexpr int kFooterImage = 59;
// The oscillator area's rectangle in the settings view's set.
constexpr int kControlAreaRect = 106;

// A view whose panels are not part of this editor yet: its place and its background.
template <class W>
W* Append(PluginCompoundPane& parent, std::unique_ptr<W> child) {
  W* raw = child.get();
  std::unique_ptr<PluginSubpane> owned(child.release());
  parent.AddChild(owned);
  return raw;
}

QD::Rect Rect(InterfaceForPluginSubpane* layout, int id) {
  return layout ? layout->GetLayoutRect(LowerPane::kLayoutSet, id) : QD::Rect();
}

// Rearranges once, after every visibility change inside.
class Suspended {
 public:
  explicit Suspended(GridPane& grid) : fGrid(grid) { fGrid.Suspend(); }
  ~Suspended() {
    fGrid.Resume();
    fGrid.Arrange();
  }
  Suspended(const Suspended&) = delete;
  Suspended& operator=(const Suspended&) = delete;

 private:
  GridPane& fGrid;
};

}  // namespace

MixerPane* AddSettingsPanels(SettingsPane& settings, const ParameterTable& parameters,
                             InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  settings.AddPanel(std::make_unique<ControlAreaPane>(&settings, parameters, layout, kernel),
                    kControlAreaRect);
  auto* mixer = static_cast<MixerPane*>(
      settings.AddPanel(std::make_unique<MixerPane>(&settings, parameters, layout, kernel),
                        SettingsPane::kMixerRect));
  settings.AddPanel(std::make_unique<FiltersPane>(&settings, parameters, layout, kernel),
                    SettingsPane::kFiltersRect);
  settings.AddPanel(std::make_unique<EnvelopesPane>(&settings, parameters, layout, kernel),
                    SettingsPane::kEnvelopesRect);
  settings.AddPanel(std::make_unique<LFOsPane>(&settings, parameters, layout, kernel),
                    SettingsPane::kLFOsRect);
  settings.AddPanel(
      std::make_unique<ModesPane>(settings.GetReadoutPane(), parameters, layout, kernel),
      SettingsPane::kModesRect);
  settings.AddPanel(std::make_unique<MasterPane>(&settings, parameters, layout, kernel),
                    SettingsPane::kMasterRect);
  return mixer;
}

// ---- main pane ----

MainPane::MainPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                   SynthKernel* kernel)
    : GridPane(0, 1), fKernel(kernel) {
  fPatch = Append(*this, std::make_unique<PatchPane>(this, parameters, layout, kernel));
  fLower = Append(*this, std::make_unique<LowerPane>(this, parameters, layout, kernel));
}

void MainPane::ShowMainView() {
  fPatch->GetSelectionGroup()->SetEnabled(true);
  fPatch->ShowControlsToggle(true);
  fPatch->ShowView(0);
  fLower->ShowMainView();
}

void MainPane::ShowModsView() {
  fPatch->GetSelectionGroup()->SetEnabled(true);
  fPatch->ShowControlsToggle(false);
  fPatch->ShowView(1);
  fLower->ShowModsView();
}

void MainPane::ShowFileView() {
  fPatch->ShowControlsToggle(false);
  fPatch->GetSelectionGroup()->SetEnabled(false);
  fPatch->ShowView(2);
  fLower->ShowFileView();
}

void MainPane::ShowRandomView() {
  fPatch->GetSelectionGroup()->SetEnabled(true);
  fPatch->ShowControlsToggle(false);
  fPatch->ShowView(3);
  fLower->ShowRandomView();
}

void MainPane::RedrawBusMenus() { fLower->RedrawBusMenus(); }

void MainPane::SelfIdle() {
  if (!fKernel) return;
  if (fKernel->TakeBankListChanged()) {
    fPatch->RebuildBankMenu();
    fLower->RefreshBankNames();
  }
  if (fKernel->TakeProgramListChanged()) {
    fPatch->RebuildProgramMenu();
    fLower->RefreshProgramNames();
  }
  int32_t modified = 0;
  if (fKernel->TakeClientNotice(modified)) fPatch->UpdateModified(modified != 0);
}

// ---- lower pane ----

LowerPane::LowerPane(MainPane* main, const ParameterTable& parameters,
                     InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : GridPane(0, 1), fMain(main) {
  fMainGroup = Append(*this, std::make_unique<GridPane>(1, 1));
  auto settings = std::make_unique<SettingsPane>(parameters, layout, kernel);
  settings->SetFrame(Rect(layout, kSettingsRect));
  fSettings = Append(*fMainGroup, std::move(settings));
  fMixer = AddSettingsPanels(*fSettings, parameters, layout, kernel);
  fEffects =
      Append(*fMainGroup, std::make_unique<EffectsPane>(fSettings, parameters, layout, kernel));

  fAlternativeGroup = Append(*this, std::make_unique<GridPane>(1, 1));
  auto save = std::make_unique<SavePane>(this, parameters, layout, kernel);
  save->SetFrame(Rect(layout, kSaveRect));
  fSave = Append(*fAlternativeGroup, std::move(save));
  auto random = std::make_unique<RandomPane>(this, parameters, layout, kernel);
  random->SetFrame(Rect(layout, kRandomRect));
  fRandom = Append(*fAlternativeGroup, std::move(random));
  // The mods view frames itself at its own layout set.
  fMods = Append(*fAlternativeGroup, std::make_unique<ModsPane>(this, parameters, layout, kernel));
  fSave->SetVisible(false);
  fRandom->SetVisible(false);

  auto footer = std::make_unique<IconPane>(GetIconSets().Find(kFooterImage), 0);
  if (const auto& icons = footer->GetIconSet())
    footer->SetFrame(QD::Rect(0, 0, static_cast<int16_t>(icons->CellHeight()),
                              static_cast<int16_t>(icons->CellWidth())));
  fFooter = Append(*fAlternativeGroup, std::move(footer));
  fAlternativeGroup->SetVisible(false);

  fShowControls = parameters.Find(kShowControls);
  fShowEffects = parameters.Find(kShowEffects);
  for (ScalarParameter* p : {fShowControls, fShowEffects})
    if (p) p->AddDependent(this);
  ApplyShowSettings();
}

LowerPane::~LowerPane() {
  for (ScalarParameter* p : {fShowControls, fShowEffects})
    if (p) p->RemoveDependent(this);
}

void LowerPane::ApplyShowSettings() {
  const bool controls = Setting(fShowControls), effects = Setting(fShowEffects);
  Suspended arrangement(*this);
  fMainGroup->SetVisible(controls);
  fEffects->SetVisible(effects);
  fFooter->SetVisible(controls && effects);
}

void LowerPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == nullptr || parameter == fShowControls || parameter == fShowEffects)
    ApplyShowSettings();
}

void LowerPane::ShowMainView() {
  {
    Suspended arrangement(*this);
    fMainGroup->SetVisible(Setting(fShowControls));
    fAlternativeGroup->SetVisible(false);
    SetVisible(true);
  }
}

void LowerPane::ShowAlternative(PluginSubpane* shown) {
  Suspended arrangement(*this);
  fMainGroup->SetVisible(false);
  fAlternativeGroup->SetVisible(true);
  {
    Suspended inner(*fAlternativeGroup);
    fSave->SetVisible(shown == fSave);
    fRandom->SetVisible(shown == fRandom);
    fMods->SetVisible(shown == fMods);
  }
  SetVisible(true);
}

void LowerPane::ShowModsView() { ShowAlternative(fMods); }
void LowerPane::ShowRandomView() { ShowAlternative(fRandom); }

void LowerPane::ShowFileView() {
  ShowAlternative(fSave);
  // The lists were not kept while the view was hidden.
  fSave->RefreshBankList();
  fSave->RefreshProgramList();
}

void LowerPane::RefreshBankNames() { fSave->RefreshBankList(); }
void LowerPane::RefreshProgramNames() { fSave->RefreshProgramList(); }

void LowerPane::RedrawBusMenus() {
  if (fMixer) fMixer->RedrawBusMenus();
  fMods->RedrawBusMenus();
}

}  // namespace qz7
