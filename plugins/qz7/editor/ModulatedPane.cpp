#include "qz7/editor/ModulatedPane.h"

#include <cmath>
#include <limits>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/KnobDrawer.h"
#include "qz7/editor/ArcSliderControllers.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/Slider.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/model/PropertyID.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

namespace P = LocalizedStrings::kPopupStrings;

bool InSlotRange(int32_t i) { return i >= 0 && i < 16; }

}  // namespace

// The pane's only context-menu handler: its items, not its parents'.
class ModulatedPane::CMHandler final : public ContextMenuHandler {
 public:
  explicit CMHandler(ModulatedPane& pane) : fPane(pane) {}
  void Perform(int32_t tag) override { fPane.PerformMenuCommand(tag); }
  bool IncludesParentItems() override { return false; }

 protected:
  void Fill(Menu& menu) override { fPane.FillMenu(menu); }

 private:
  ModulatedPane& fPane;
};

ModulatedPane::ModulatedPane(const ModulatedControlSpec& spec, SettingsPane* settingsPane,
                             const ParameterTable& parameters, SynthKernel* kernel)
    : fSpec(spec),
      fSettings(settingsPane),
      fKernel(kernel),
      fSound(kernel ? dynamic_cast<SoundEditing*>(kernel->GetSoundInterface()) : nullptr),
      fParameters(parameters),
      fBase(parameters.Find(spec.id)),
      fSelection(parameters.Find(kModulatorSelection)) {
  AddContextMenuHandler(std::make_shared<CMHandler>(*this));
  if (spec.valueBase == 0) return;
  // Every slot must be there, or the control shows the base value only.
  TypedParameter<float>* amounts[16];
  TypedParameter<int32_t>* switches[16];
  for (int32_t j = 0; j < 16; ++j) {
    amounts[j] = parameters.FindTyped<float>(spec.valueBase + j);
    switches[j] = parameters.FindTyped<int32_t>(spec.enabledBase + j);
    if (!amounts[j] || !switches[j]) return;
  }
  fValueMux = new MultiplexerTranslator<float>(amounts[0], false);
  fEnabledMux = new MultiplexerTranslator<int32_t>(switches[0], false);
  fValueMux->Retain();
  fEnabledMux->Retain();
  for (int32_t j = 1; j < 16; ++j) {
    fValueMux->Append(amounts[j]);
    fEnabledMux->Append(switches[j]);
  }
  for (auto* s : switches) s->AddDependent(this);
  if (fSelection) fSelection->AddDependent(this);
}

ModulatedPane::~ModulatedPane() {
  // Controllers still hold the multiplexers through their translators.
  if (fValueMux) fValueMux->Release();
  if (fEnabledMux) fEnabledMux->Release();
}

TypedParameterInterface<double>* ModulatedPane::MakeBaseInterface() { return AsDouble(fBase); }

TypedParameterInterface<double>* ModulatedPane::MakeAmountInterface() {
  return fValueMux ? new CastParameterTranslator<double, float>(fValueMux) : nullptr;
}

std::shared_ptr<ControlScale> ModulatedPane::TakeScale(std::unique_ptr<ControlScale> scale) {
  if (scale) return fScale = std::shared_ptr<ControlScale>(scale.release());
  const double lo = fBase ? fBase->GetDefinition().GetMinimumAsDouble() : 0.0;
  const double hi = fBase ? fBase->GetDefinition().GetMaximumAsDouble() : 1.0;
  return fScale = MakeControlScale(fSpec, lo, hi);
}

void ModulatedPane::AddCaption(const QD::Rect& frame, int justification,
                               const std::shared_ptr<Text::Style>& style) {
  if (fSpec.label) AddLabel(*this, frame, fSpec.label->GetText(), style, justification, true);
}

bool ModulatedPane::SlotOn(int32_t i) const {
  return fEnabledMux && InSlotRange(i) && fEnabledMux->GetValueAt(i) != 0;
}

bool ModulatedPane::AnyOtherSlotOn() const {
  for (int32_t i = 0; i < 16; ++i)
    if (i != fSelected && SlotOn(i)) return true;
  return false;
}

ScalarParameter* ModulatedPane::SelectedAmount() const {
  return fValueMux && InSlotRange(fSelected) ? fParameters.Find(fSpec.valueBase + fSelected)
                                             : nullptr;
}

void ModulatedPane::SelectionChanged() {
  fSelected = fSelection ? static_cast<int32_t>(fSelection->GetValueAsDouble()) : -1;
  if (InSlotRange(fSelected) && fValueMux) {
    fValueMux->Select(fSelected);
    fEnabledMux->Select(fSelected);
  }
  Update();
  Invalidate();
}

void ModulatedPane::Follow(ScalarParameter*& held, int32_t id) {
  ScalarParameter* p = fParameters.Find(id);
  if (p == held) return;
  if (held) held->RemoveDependent(this);
  held = p;
  if (held) held->AddDependent(this);
}

void ModulatedPane::Update() {
  const int32_t a = fSelection ? static_cast<int32_t>(fSelection->GetValueAsDouble()) : -1;
  const bool on = a != -1 && SlotOn(a);
  SetModulationVisible(on);
  if (on) {
    Follow(fRoutingSource, ModSourceParamIDBase(a));
    Follow(fRoutingShaper, ModSourceParamIDBase(a) + 1);
    SetModulationBipolar(fSettings && fSettings->IsModulatorBipolar(a));
  }
  if (!IsMouseOver()) return;
  ShowHighlights();
  BindReadout();
}

void ModulatedPane::ShowHighlights() {
  if (!fSettings) return;
  for (int32_t i = 0; i < 16; ++i) fSettings->SetModulatorHighlight(i, SlotOn(i));
}

void ModulatedPane::BindReadout() {
  fHover = fBase;
  if (!fSettings || !fBase) return;
  const bool withAmount =
      InSlotRange(fSelected) && fEnabledMux && fEnabledMux->GetValueAt(fSelected) == 1;
  if (withAmount)
    fSettings->BindReadout(fBase, SelectedAmount(), fSettings->IsModulatorBipolar(fSelected));
  else
    fSettings->BindReadout(fBase, nullptr, false);
}

void ModulatedPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == nullptr) {
    SelectionChanged();
    return;
  }
  if (parameter == fSelection) {
    SelectionChanged();
    return;
  }
  const bool selectedSwitch = fEnabledMux && InSlotRange(fSelected) &&
                              parameter == fParameters.Find(fSpec.enabledBase + fSelected);
  if (selectedSwitch || parameter == fRoutingSource || parameter == fRoutingShaper) Update();
}

void ModulatedPane::SelfIdle() {
  float v = std::numeric_limits<float>::quiet_NaN();
  if (fSound) v = fSound->GetNoteModulation(fSpec.id);
  if (!std::isnan(v) && fBase) {
    const auto lo = static_cast<float>(fBase->GetDefinition().GetMinimumAsDouble());
    const auto hi = static_cast<float>(fBase->GetDefinition().GetMaximumAsDouble());
    if (v < lo) v = lo;
    if (v > hi) v = hi;
  }
  ShowModulatedValue(v);
}

void ModulatedPane::SelfPointerEnter(const QD::Point& p, bool buttonDown) {
  if (!buttonDown) Hover(p);
}

void ModulatedPane::SelfPointerMove(const QD::Point& p, bool buttonDown) {
  if (!buttonDown) Hover(p);
}

void ModulatedPane::SelfPointerExit(bool) { Leave(); }

void ModulatedPane::Hover(const QD::Point& p) {
  if (!ContainsPoint(p)) {
    Leave();
    return;
  }
  ShowHighlights();
  BindReadout();
}

void ModulatedPane::Leave() {
  if (!fHover) return;
  if (fSettings) {
    fSettings->UnbindReadout(fHover);
    fSettings->ClearModulatorHighlights();
  }
  fHover = nullptr;
}

bool ModulatedPane::EnsureCurrentSlotEnabled() {
  if (!fEnabledMux || !InSlotRange(fSelected) || SlotOn(fSelected)) return false;
  fValueMux->SetValue(0.0f, 0, this);
  fEnabledMux->SetValue(1, 0, this);
  Update();
  return true;
}

void ModulatedPane::OnModulationDragWillBegin() {
  if (EnsureCurrentSlotEnabled()) GetWidget()->Invalidate();
}

template <typename T>
void ModulatedPane::Gesture(TypedParameterInterface<T>& p, T value) {
  p.BeginEdit(value, this);
  p.SetValue(value, 0, this);
  p.EndEdit(this);
}

void ModulatedPane::SwapModulationRange() {
  if (!IsModulationShown() || !fValueMux || !fBase) return;
  const double base = fBase->GetValueAsDouble();
  const double amount = fValueMux->GetValue();
  double newBase = base + amount;
  if (fScale) fScale->Clamp(newBase);
  if (auto* f = dynamic_cast<TypedParameter<float>*>(fBase))
    Gesture(*f, static_cast<float>(newBase));
  else if (auto* i = dynamic_cast<TypedParameter<int32_t>*>(fBase))
    Gesture(*i, static_cast<int32_t>(newBase));
  Gesture<float>(*fValueMux, static_cast<float>(base - newBase));
}

void ModulatedPane::FillMenu(Menu& menu) {
  if (fBase) AppendMenuHeader(menu, fBase->GetDefinition().GetName());
  const bool selected = fEnabledMux && InSlotRange(fSelected);
  const bool on = selected && SlotOn(fSelected);
  const bool others = AnyOtherSlotOn();
  if (selected && !on) menu.AppendItem(P::kEnable::Get().GetText(), 0);
  if (on) menu.AppendItem(P::kDisable::Get().GetText(), 1);
  if (others) menu.AppendItem(P::kDisableAll::Get().GetText(), 2);
  if (on) {
    menu.AppendItem(P::kSwap::Get().GetText(), 3);
    menu.AppendItem(P::kInvert::Get().GetText(), 4);
  }
  if (others) menu.AppendItem(P::kInvertAll::Get().GetText(), 5);
  menu.AppendItem(P::kRandomizeBase::Get().GetText(), 6);
  menu.AppendItem(P::kRandomizeAll::Get().GetText(), 7);
  if (!fSound) return;
  if (fSound->GetControllerForParameter(fSpec.id) < 0 && !fSound->IsLearnTarget(fSpec.id))
    menu.AppendItem(P::kLearnCC::Get().GetText(), 8);
  else
    menu.AppendItem(P::kForgetCC::Get().GetText(), 9);
}

void ModulatedPane::PerformMenuCommand(int32_t tag) {
  const bool selected = fEnabledMux && InSlotRange(fSelected);
  switch (tag) {
    case 0:
    case 1:
      if (selected) fEnabledMux->SetValue(tag == 0 ? 1 : 0, 0, this);
      break;
    case 2:
      for (int32_t i = 0; i < 16 && fEnabledMux; ++i)
        if (auto* s = fParameters.FindTyped<int32_t>(fSpec.enabledBase + i))
          s->SetValue(0, 0, this);
      Invalidate();
      break;
    case 3: SwapModulationRange(); break;
    case 4:
      if (selected && SlotOn(fSelected)) fValueMux->SetValue(-fValueMux->GetValue(), 0, this);
      break;
    case 5:
      for (int32_t i = 0; i < 16; ++i) {
        if (!SlotOn(i)) continue;
        if (auto* v = fParameters.FindTyped<float>(fSpec.valueBase + i))
          v->SetValue(-v->GetValue(), 0, this);
      }
      break;
    case 6:
    case 7:
      if (fSound) fSound->RandomizePropertyWithFlags(fSpec.id, tag == 6 ? 1 : 3, 1.0f);
      break;
    case 8:
    case 9:
      if (!fSound) break;
      if (tag == 8)
        fSound->SetLearnTarget(fSpec.id);
      else
        fSound->RemoveControllerAssignment(fSpec.id);
      if (fSettings) fSettings->RefreshReadout();
      break;
    default: return;
  }
  Update();
}

// ---- the three forms ----------------------------------------------------------------------

ModulatedSliderPane::ModulatedSliderPane(int32_t layoutSet, const ModulatedControlSpec& spec,
                                         SettingsPane* settingsPane,
                                         const ParameterTable& parameters,
                                         InterfaceForPluginSubpane* layout, SynthKernel* kernel,
                                         const std::shared_ptr<Text::Style>& labelStyle,
                                         std::unique_ptr<ControlScale> scale)
    : ModulatedPane(spec, settingsPane, parameters, kernel) {
  const ControlLayout at(*layout, layoutSet);
  SetFrame(at.pane);
  const bool horizontal = at.IsHorizontal();
  auto slider =
      std::make_unique<ModSliderPane>(MakeFaderThumb(horizontal), MakeFaderTrack(horizontal),
                                      TakeScale(std::move(scale)), false, true);
  slider->SetSteps(spec.step, spec.fineStep);
  slider->SetHelpTag(spec.helpTag);
  fSlider = AddOwned(*this, std::move(slider), at.widget);
  Listen(fSlider);
  AddCaption(at.caption, !horizontal || layoutSet == 1010 ? 2 : 0, labelStyle);
  if (auto* base = MakeBaseInterface())
    Adopt(std::make_unique<ModSliderController>(base, fSlider, 0));
  if (auto* amount = MakeAmountInterface())
    Adopt(std::make_unique<ModSliderController>(amount, fSlider, 1));
  SelectionChanged();
}

bool ModulatedSliderPane::IsModulationBipolarShown() const {
  return fSlider->IsModulationBipolar();
}

ModulatedValuePane::ModulatedValuePane(int32_t layoutSet, const ModulatedControlSpec& spec,
                                       SettingsPane* settingsPane, const ParameterTable& parameters,
                                       InterfaceForPluginSubpane* layout, SynthKernel* kernel,
                                       const std::shared_ptr<Text::Style>& labelStyle,
                                       std::unique_ptr<ControlScale> scale)
    : ModulatedPane(spec, settingsPane, parameters, kernel) {
  const ControlLayout at(*layout, layoutSet);
  SetFrame(at.pane);
  auto knob = std::make_unique<ModKnobPane>(MakeKnobDrawer(), TakeScale(std::move(scale)));
  knob->SetHelpTag(spec.helpTag);
  fKnob = AddOwned(*this, std::move(knob), at.widget);
  Listen(fKnob);
  AddCaption(at.caption, 2, labelStyle);
  if (auto* base = MakeBaseInterface()) Adopt(std::make_unique<ModKnobController>(base, fKnob, 0));
  if (auto* amount = MakeAmountInterface())
    Adopt(std::make_unique<ModKnobController>(amount, fKnob, 1));
  SelectionChanged();
}

bool ModulatedValuePane::IsModulationBipolarShown() const { return fKnob->IsModulationBipolar(); }

ModulatedArcSliderPane::ModulatedArcSliderPane(const QD::Rect& frame, const ArcGeometry& geometry,
                                               const ModulatedControlSpec& spec,
                                               SettingsPane* settingsPane,
                                               const ParameterTable& parameters,
                                               InterfaceForPluginSubpane*, SynthKernel* kernel,
                                               std::unique_ptr<ControlScale> scale,
                                               const std::shared_ptr<Text::Style>& labelStyle)
    : ModulatedPane(spec, settingsPane, parameters, kernel) {
  SetFrame(frame);
  auto arc = std::make_unique<ModArcSliderPane>(geometry, TakeScale(std::move(scale)));
  arc->SetHelpTag(spec.helpTag);
  fArc = AddOwned(*this, std::move(arc), QD::Rect(0, 0, frame.Height(), frame.Width()));
  if (labelStyle) AddCaption(ArcCaptionFrame(frame, geometry), 2, labelStyle);
  Listen(fArc);
  if (auto* base = MakeBaseInterface())
    Adopt(std::make_unique<ModArcSliderController>(base, fArc, 0));
  if (auto* amount = MakeAmountInterface())
    Adopt(std::make_unique<ModArcSliderController>(amount, fArc, 1));
  SelectionChanged();
}

bool ModulatedArcSliderPane::ContainsPoint(const QD::Point& p) {
  const QD::Point local(static_cast<int16_t>(p.h - GetFrame().left),
                        static_cast<int16_t>(p.v - GetFrame().top));
  return fArc->GetThumb().Contains(local) || fArc->GetFrame().Contains(local);
}

bool ModulatedArcSliderPane::IsModulationBipolarShown() const {
  return fArc->IsModulationBipolar();
}

}  // namespace qz7
