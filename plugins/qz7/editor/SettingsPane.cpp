#include "qz7/editor/SettingsPane.h"

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/graphics/Context.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/model/PropertyID.h"
#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

namespace {

constexpr int32_t kModulatorSelection = 16386;

bool InSlotRange(int32_t i) { return i >= 0 && i < 16; }

}  // namespace

SettingsPane::SettingsPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                           SynthKernel* kernel)
    : fParameters(parameters), fLayout(layout), fKernel(kernel) {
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
  if (!InSlotRange(i)) return;
  fHighlights[static_cast<size_t>(i)] = on;
  if (fModulators) fModulators->SetModulatorHighlight(i, on);
}

bool SettingsPane::IsModulatorHighlighted(int32_t i) const {
  return InSlotRange(i) && fHighlights[static_cast<size_t>(i)];
}

void SettingsPane::ClearModulatorHighlights() {
  for (int32_t i = 0; i < 16; ++i) SetModulatorHighlight(i, false);
}

int32_t SettingsPane::RoutingValue(int32_t id) const {
  ScalarParameter* p = fParameters.Find(id);
  return p ? static_cast<int32_t>(p->GetValueAsDouble()) : -1;
}

bool SettingsPane::IsModulatorBipolar(int32_t i) {
  if (fModulators) return fModulators->IsModulatorBipolar(i);
  if (!InSlotRange(i)) return false;
  return IsBipolarModulator(RoutingValue(ModSourceParamIDBase(i)),
                            RoutingValue(ModSourceParamIDBase(i) + 1));
}

WideString SettingsPane::GetModulatorDescription(int32_t i) {
  if (fModulators) return fModulators->GetModulatorDescription(i);
  if (!InSlotRange(i)) return {};
  // The value texts of the source and the shaper stand in for the modulation pane's menus.
  ScalarParameter* source = fParameters.Find(ModSourceParamIDBase(i));
  ScalarParameter* shaper = fParameters.Find(ModSourceParamIDBase(i) + 1);
  if (!source || source->GetValueAsDouble() == -1) return {};
  WideString text = source->FormatValueWithUnit(static_cast<float>(source->GetValueAsDouble()));
  if (shaper && shaper->GetValueAsDouble() != -1)
    text += u" x " + shaper->FormatValueWithUnit(static_cast<float>(shaper->GetValueAsDouble()));
  return text;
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
