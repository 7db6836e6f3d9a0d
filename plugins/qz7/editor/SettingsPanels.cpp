#include "qz7/editor/SettingsPanels.h"

#include "editvalue/EditPaneDrawer.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/LabelledIconButtonDrawer.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/editor/BusTranslator.h"
#include "qz7/editor/ContextMenus.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/StringCompare.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/editor/ValueText.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

namespace L = LocalizedStrings;
namespace HT = LocalizedStrings::kHelpTags;

bool IsOn(const ScalarParameter* p) {
  return p && const_cast<ScalarParameter*>(p)->GetValueAsDouble() != 0.0;
}

}  // namespace

// --- Mixer ---------------------------------------------------------------------------------

MixerPane::MixerPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                     InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  for (const auto& row : GetModulatedRows(ControlPane::kMixer)) {
    std::unique_ptr<PluginSubpane> control;
    if (row.layoutSet == 0) {
      control = std::make_unique<ModulatedValuePane>(1011, row.spec, settingsPane, parameters,
                                                     layout, kernel, GetLabelStyle7Black());
    } else {
      auto slider = std::make_unique<ModulatedSliderPane>(
          row.layoutSet, row.spec, settingsPane, parameters, layout, kernel, GetLabelStyle7Black());
      fPanSliders.push_back(slider.get());
      control = std::move(slider);
    }
    AddAt(*this, std::move(control), rect(row.item));
  }
  fStereoMode = parameters.Find(kStereoMode);
  if (fStereoMode) fStereoMode->AddDependent(this);

  AddAt(*this, std::make_unique<IconPane>(GetIconSets().Get(58), 0), rect(4003));
  fBusNumberMenu = static_cast<MenuPane*>(
      AddAt(*this, MakeTextMenuPane(GetBusMenu(), GetMixerMenuGeometry()), rect(4000)));
  fBusNumberController = nullptr;
  if (auto* number = FindInt(parameters, kBusNumber); number && kernel)
    fBusNumberController =
        Adopt(std::make_unique<MenuController>(new BusTranslator(number, *kernel), fBusNumberMenu));
  fBusFormatMenu = static_cast<MenuPane*>(
      AddAt(*this, MakeTextMenuPane(GetBusMenu2(), GetMixerMenuGeometry()), rect(4000)));
  if (kernel)
    fBusFormat = std::make_unique<BusFormatMenu>(fBusFormatMenu, FindInt(parameters, kBusNumber),
                                                 FindInt(parameters, kBusFormat), *kernel);

  auto button = [&](int id, int32_t property, std::unique_ptr<ButtonPane> pane,
                    const L::HelpTag& tag) {
    return AddBoundButton(*this, *this, parameters, property, std::move(pane), rect(id), tag);
  };
  fInputButton = button(4001, kInputEnable, MakeIconButton(2, 24, 12, 14), HT::kBusEnable::Get());
  fStereoButton = button(4002, kStereoMode, MakeIconButton(2, 30, 0, 2), HT::kStereoMode::Get());

  namespace M = L::kMixerPopupStrings;
  auto* sound = kernel ? dynamic_cast<SoundEditing*>(kernel->GetSoundInterface()) : nullptr;
  AddContextMenuHandler(std::make_shared<RandomizeSectionCMHandler>(
      &M::kHeader::Get(), kMixerSection, sound, &M::kRandomize::Get(), &M::kRandomizeAll::Get()));

  UpdateStereo();
  if (fBusFormat) fBusFormat->Update();
}

MixerPane::~MixerPane() {
  if (fStereoMode) fStereoMode->RemoveDependent(this);
}

void MixerPane::UpdateStereo() {
  const bool stereo = fStereoMode && fStereoMode->GetValueAsDouble() == 1.0;
  for (auto* slider : fPanSliders) slider->SetEnabled(stereo);
  fBusNumberMenu->SetVisible(!stereo);
  fBusFormatMenu->SetVisible(stereo);
}

void MixerPane::RedrawBusMenus() {
  if (fBusFormat) fBusFormat->Redraw(fBusNumberController, *fBusNumberMenu);
}

void MixerPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fStereoMode) UpdateStereo();
}

// --- Modes ---------------------------------------------------------------------------------

const std::shared_ptr<Menu>& GetDetuningModeMenu() {
  static const std::shared_ptr<Menu> menu = [] {
    auto m = std::make_shared<Menu>(8016);
    AddParameterValues(*m, 2);
    namespace D = L::kDetuningAbbrev;
    const L::LocalStr* labels[] = {&D::kOff::Get(), &D::kLin::Get(), &D::kLog::Get()};
    for (int i = 0; i < 3 && i < m->Count(); ++i) m->GetItem(i)->SetLabel(labels[i]->GetText());
    return m;
  }();
  return menu;
}

namespace {

// An integer property as a value box's float, the bends scaled to semitones.
TypedParameterInterface<float>* BoxView(ScalarParameter* p, float factor) {
  TypedParameterInterface<float>* view = nullptr;
  if (auto* i = dynamic_cast<TypedParameter<int32_t>*>(p))
    view = new CastParameterTranslator<float, int32_t>(i);
  else if (auto* f = dynamic_cast<TypedParameter<float>*>(p))
    view = f;
  if (view && factor != 1.0f) return new ScalingParameterTranslator<float>(view, factor);
  return view;
}

}  // namespace

ModesPane::ModesPane(ReadoutPane* readout, const ParameterTable& parameters,
                     InterfaceForPluginSubpane* layout, SynthKernel*)
    : fDetuningMode(parameters.Find(2)),
      fPolyModeParameter(parameters.Find(9)),
      fLegatoParameter(parameters.Find(10)) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  struct Box {
    int rect;
    int32_t id;
    float factor;
    const L::HelpTag& tag;
  };
  const Box boxes[] = {
      {4009, 14, 1.0f, HT::kMultiplier::Get()},
      {4000, 0, 1.0f, HT::kPolyphony::Get()},
      {4005, 7, 0.01f, HT::kLowerBend::Get()},
      {4006, 8, 0.01f, HT::kUpperBend::Get()},
      {4007, 3, 1.0f, HT::kUnisonDetuningAmount::Get()},
      {4007, 4, 1.0f, HT::kUnisonDetuningAmount::Get()},
  };
  auto field = [&](const Box& b) {
    ScalarParameter* p = parameters.Find(b.id);
    EditValuePane* raw = AddValueBox(*this, *this, rect(b.rect), 14, BoxView(p, b.factor), b.tag);
    if (p && readout) std::make_shared<ParamEnterExitAction>(p, readout)->AttachTo(*raw);
    return raw;
  };
  fFields[0] = field(boxes[0]);
  fFields[1] = field(boxes[1]);

  if (auto* poly = FindInt(parameters, 9)) {
    fPolyMode = Adopt(std::make_unique<RadioGroupController>(poly, this, false));
    fPolyMode->AddButton(MakeIconButton(2, 40, 0, 2), rect(4002), &HT::kMonoMode::Get());
    fPolyMode->AddButton(MakeIconButton(2, 39, 0, 2), rect(4001), &HT::kPolyMode::Get());
    fPolyMode->UpdateFromParameter();
  }
  auto button = [&](int id, int32_t property, std::unique_ptr<ButtonPane> pane,
                    const L::HelpTag& tag) {
    return AddBoundButton(*this, *this, parameters, property, std::move(pane), rect(id), tag);
  };
  fLegato = button(4003, 10, MakeIconButton(2, 41, 0, 2, 4), HT::kLegatoMode::Get());
  button(4004, 1100, MakeIconButton(2, 55, 0, 2), HT::kPitchBendMode::Get());

  for (int i = 2; i < 6; ++i) fFields[i] = field(boxes[i]);

  fDetuningMenu = static_cast<MenuPane*>(
      AddAt(*this, MakeTextMenuPane(GetDetuningModeMenu(), {1, 10, 8, 29}), rect(4008)));
  fDetuningMenu->SetHelpTag(&HT::kUnisonDetuningMode::Get());
  if (auto* mode = FindInt(parameters, 2))
    Adopt(std::make_unique<MenuController>(mode, fDetuningMenu));

  namespace ML = L::kModesLabels;
  AddLabel(*this, rect(3000), ML::kBend::Get().GetText(), GetLabelStyle7White(), 2, true);
  AddLabel(*this, rect(3001), ML::kDetune::Get().GetText(), GetLabelStyle7White(), 2, true);

  for (auto* p : {fDetuningMode, fPolyModeParameter, fLegatoParameter})
    if (p) p->AddDependent(this);
  UpdateDetuneFields();
  UpdatePolyphonyEnable();
}

ModesPane::~ModesPane() {
  for (auto* p : {fDetuningMode, fPolyModeParameter, fLegatoParameter})
    if (p) p->RemoveDependent(this);
}

void ModesPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fDetuningMode)
    UpdateDetuneFields();
  else
    UpdatePolyphonyEnable();
}

void ModesPane::UpdateDetuneFields() {
  const int m = fDetuningMode ? static_cast<int>(fDetuningMode->GetValueAsDouble()) : 0;
  EditValuePane* hertz = GetHertzField();
  EditValuePane* cents = GetCentsField();
  hertz->SetEnabled(m != 0);
  cents->SetEnabled(m != 0);
  if (m == 0) return;
  hertz->SetVisible(m == 1);
  cents->SetVisible(m != 1);
}

void ModesPane::UpdatePolyphonyEnable() {
  GetPolyphonyField()->SetEnabled(!IsOn(fLegatoParameter) && IsOn(fPolyModeParameter));
}

// --- Master --------------------------------------------------------------------------------

const std::shared_ptr<Menu>& GetPortamentoMenu(const ParameterTable& parameters) {
  static const std::shared_ptr<Menu> menu = [&parameters] {
    auto m = std::make_shared<Menu>(0);
    ScalarParameter* on = parameters.Find(MasterPane::kPortamentoOn);
    m->AppendItem(on ? on->FormatValueWithUnit(0.0f) : WideString(), -1);
    AddParameterValues(*m, MasterPane::kPortamentoMode);
    namespace P = L::kPortamentoAbbrev;
    const L::LocalStr* labels[] = {&P::kOff::Get(), &P::kConstant::Get(), &P::kLinear::Get()};
    for (int i = 0; i < 3 && i < m->Count(); ++i) m->GetItem(i)->SetLabel(labels[i]->GetText());
    return m;
  }();
  return menu;
}

MasterPane::MasterPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                       InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : fPortamentoOn(FindInt(parameters, kPortamentoOn)),
      fPortamentoMode(FindInt(parameters, kPortamentoMode)),
      fStereoMode(parameters.Find(kStereoMode)) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  for (const auto& row : GetModulatedRows(ControlPane::kMaster))
    AddAt(*this,
          std::make_unique<ModulatedSliderPane>(row.layoutSet, row.spec, settingsPane, parameters,
                                                layout, kernel, GetLabelStyle7Black()),
          rect(row.item));
  for (const auto& row : GetUnmodulatedRows(ControlPane::kMaster)) {
    auto* slider = static_cast<UnmodulatedSliderPane*>(
        AddAt(*this,
              std::make_unique<UnmodulatedSliderPane>(
                  row.layoutSet, row.spec, settingsPane ? settingsPane->GetReadoutPane() : nullptr,
                  parameters, layout, kernel, GetLabelStyle7Black()),
              rect(row.item)));
    if (row.item == 107) fStereoDetuning = slider;
  }

  fPortamentoMenu = static_cast<MenuPane*>(AddAt(
      *this, MakeTextMenuPane(qz7::GetPortamentoMenu(parameters), {1, 11, 8, 48}), rect(104)));
  fPortamentoMenu->SetHelpTag(&HT::kPortamentoMode::Get());
  fPortamentoMenu->AddDependent(static_cast<MenuPaneListener*>(this));
  for (ScalarParameter* p : {static_cast<ScalarParameter*>(fPortamentoOn),
                             static_cast<ScalarParameter*>(fPortamentoMode), fStereoMode})
    if (p) p->AddDependent(static_cast<ParameterListener*>(this));
  ShowPortamento();
  UpdateStereoDetuningEnabled();

  // ANALOG: the word over the button's frames; pressing changes the frame, not the word.
  Text::TextDrawer::Settings label = MakeHeadingLabelStyle(GetTinyStyleWhite());
  auto analog = std::make_unique<ButtonPane>(
      2, std::make_unique<LabelledIconButtonDrawer>(
             L::kMasterLabels::kAnalog::Get().GetText(),
             std::make_unique<StandardCGStringDrawer>(label, false, 0.5f),
             LabelledIconButtonDrawer::Insets{}, 0, 2, 0, GetIconSets().Get(28), 0, 2, 0));
  analog->SetHelpTag(&HT::kOscAnalog::Get());
  fAnalog = static_cast<ButtonPane*>(AddAt(*this, std::move(analog), rect(108)));
  if (auto* drift = FindInt(parameters, kAnalogDrift))
    Adopt(std::make_unique<ButtonController>(drift, fAnalog));

  fVersion = static_cast<StringPane*>(
      AddAt(*this, MakeVersionLabelPane(GetLabelStyle7Black(), 1), rect(999)));
}

MasterPane::~MasterPane() {
  for (ScalarParameter* p : {static_cast<ScalarParameter*>(fPortamentoOn),
                             static_cast<ScalarParameter*>(fPortamentoMode), fStereoMode})
    if (p) p->RemoveDependent(static_cast<ParameterListener*>(this));
}

void MasterPane::ShowPortamento() {
  if (!fPortamentoOn || !fPortamentoMode) return;
  fPortamentoMenu->SelectIndex(fPortamentoOn->GetValue() == 0 ? 0
                                                              : fPortamentoMode->GetValue() + 1);
}

void MasterPane::SelectionChanged(MenuPane*, const std::vector<int>& path,
                                  ModifierKeys::Modifiers) {
  // Only the user's choice writes; showing the properties' item does not.
  if (!fWriting || !fPortamentoOn || !fPortamentoMode || path.empty()) return;
  const int i = path[0];
  fPortamentoOn->SetValue(i != 0 ? 1 : 0, 0, nullptr);
  if (i != 0) fPortamentoMode->SetValue(i - 1, 0, nullptr);
}

void MasterPane::BeginChange(MenuPane*, ModifierKeys::Modifiers) {
  if (!fPortamentoOn || !fPortamentoMode) return;
  fWriting = true;
  fPortamentoMode->BeginEdit(fPortamentoMode->GetValue(), this);
  fPortamentoOn->BeginEdit(fPortamentoOn->GetValue(), this);
}

void MasterPane::EndChange(MenuPane*, ModifierKeys::Modifiers) {
  if (!fPortamentoOn || !fPortamentoMode) return;
  fPortamentoMode->EndEdit(this);
  fPortamentoOn->EndEdit(this);
  fWriting = false;
}

void MasterPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fStereoMode) {
    UpdateStereoDetuningEnabled();
  } else if (!fWriting) {
    ShowPortamento();
  }
}

void MasterPane::UpdateStereoDetuningEnabled() {
  if (fStereoDetuning) fStereoDetuning->SetEnabled(IsOn(fStereoMode));
}

}  // namespace qz7
