#include "qz7/editor/SettingsPane.h"

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/graphics/Context.h"
#include "qz7/editor/ModulationPanes.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

namespace {

constexpr int32_t kModulatorSelection = ModulationPane::kModulatorSelection;

}  // namespace

SettingsPane::SettingsPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                           SynthKernel* kernel)
    : fParameters(parameters), fLayout(layout), fKernel(kernel) {
  // The modulation pane first: the other panels' controls ask it about the modulators.
  fModulation = static_cast<ModulationPane*>(
      AddPanel(std::make_unique<ModulationPane>(parameters, layout, kernel), kModulationRect));
  auto readout = std::make_unique<ReadoutPane>(layout, kernel);
  fReadout = readout.get();
  AddPanel(std::move(readout), kReadoutRect);
  fSelection = parameters.Find(kModulatorSelection);
  if (fSelection) fSelection->AddDependent(this);
  Retitle();
}

SettingsPane::~SettingsPane() {
  if (fSelection) fSelection->RemoveDependent(this);
}

PluginSubpane* SettingsPane::AddPanel(std::unique_ptr<PluginSubpane> panel, int rect) {
  if (fLayout) panel->SetFrame(fLayout->GetLayoutRect(kLayoutSet, rect));
  std::unique_ptr<PluginSubpane> owned(std::move(panel));
  return AddChild(owned);
}

void SettingsPane::BindReadout(ParameterBase* base, ParameterBase* amount, bool bipolar) {
  fReadout->Bind(base, amount, bipolar);
  Retitle();
}

void SettingsPane::UnbindReadout(ParameterBase* base) { fReadout->Unbind(base); }

void SettingsPane::SetModulatorHighlight(int32_t i, bool on) {
  fModulation->SetModulatorHighlight(i, on);
}

bool SettingsPane::IsModulatorHighlighted(int32_t i) const {
  return fModulation->IsModulatorHighlighted(i);
}

void SettingsPane::ClearModulatorHighlights() {
  for (int32_t i = 0; i < ModulationPane::kModulatorCount; ++i) SetModulatorHighlight(i, false);
}

bool SettingsPane::IsModulatorBipolar(int32_t i) { return fModulation->IsModulatorBipolar(i); }

WideString SettingsPane::GetModulatorDescription(int32_t i) {
  return fModulation->GetModulatorDescription(i);
}

void SettingsPane::Retitle() {
  const int32_t selected = fSelection ? static_cast<int32_t>(fSelection->GetValueAsDouble()) : -1;
  fReadout->SetTitle(GetModulatorDescription(selected));
}

void SettingsPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == nullptr || parameter == fSelection) Retitle();
}

void SettingsPane::DrawBeforeChildren(CG::Context& context, const QD::Rect&) {
  const QD::Rect& f = GetFrame();
  if (auto background = GetIconSets().Find(1)) {
    background->DrawFrame(context, 0, CG::Rect(0, 0, f.Width(), f.Height()));
    return;
  }
  context.SetRGBFillColor(0.1f, 0.11f, 0.12f, 1.0f);
  context.FillRect(CG::Rect(0, 0, f.Width(), f.Height()));
}

}  // namespace qz7
