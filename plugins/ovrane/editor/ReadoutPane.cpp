#include "ReadoutPane.h"

#include "EditorResources.h"
#include "OvraneParamIds.h"
#include "OvraneStrings.h"
#include "PaneBuilding.h"
#include "ValueTexts.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobPane.h"
#include "gui/strings/StringDrawer.h"

namespace ovrane {

using VexaPluginFramework::ScalarParamProxy;

namespace {

// Labels right-aligned, values left-aligned, both sitting on the line's bottom.
Text::TextDrawer::Settings LabelSide(const Text::TextDrawer::Settings& style) {
  Text::TextDrawer::Settings s = WithAlignment(style, 1);
  s.verticalAlignment = 2;
  return s;
}
Text::TextDrawer::Settings ValueSide(const Text::TextDrawer::Settings& style) {
  Text::TextDrawer::Settings s = WithAlignment(style, 0);
  s.verticalAlignment = 2;
  return s;
}

std::unique_ptr<StringDrawer> Drawer(const Text::TextDrawer::Settings& style) {
  return std::make_unique<StandardCGStringDrawer>(style, true, 0.5f);
}

WideString WithColon(const LocalStr& text) {
  return text.GetText() + GetNonParamLabel(kColon).GetText();
}

}  // namespace

ReadoutPane::ReadoutPane(InterfaceForPluginSubpane& layout, ScalarParamProxy& initial) {
  const Text::TextDrawer::Settings label = LabelStyle();
  fTitle = Line(layout, 89, label);
  fValue = Line(layout, 90, label);
  fValueController = Bind(initial, fValue);
  fSection = Line(layout, 91, SectionTitleStyle());
  fParamName = Line(layout, 92, label);
  fParamValue = Line(layout, 93, label);
  fParamValueController = Bind(initial, fParamValue);
  fModLabel = Line(layout, 94, label);
  fModValue = Line(layout, 95, label);
  fModValueController = Bind(initial, fModValue);
  fMacroLabel = Line(layout, 96, label);
  fMacroValue = Line(layout, 97, label);
  fMacroValueController = Bind(initial, fMacroValue);
  const int32_t texts[3] = {kSourcePaneInstructionsReadout, kModButtonInstructionsReadout,
                            kMacroButtonInstructionsReadout};
  for (int i = 0; i < 3; ++i) {
    fInstructions[i] = Line(layout, 98, label);
    // The instructions are sentences: they wrap within the readout.
    static_cast<StandardCGStringDrawer*>(fInstructions[i]->GetDrawer())
        ->GetTextDrawer()
        .SetWrap(true);
    fInstructions[i]->SizeToText(GetNonParamLabel(texts[i]).GetText());
  }
  for (StringPane* p :
       {fTitle, fValue, fSection, fParamName, fParamValue, fModLabel, fModValue, fMacroLabel,
        fMacroValue, fInstructions[0], fInstructions[1], fInstructions[2]})
    p->SetVisible(false);
}

ReadoutPane::~ReadoutPane() = default;

StringPane* ReadoutPane::Line(InterfaceForPluginSubpane& layout, int rectId,
                              const Text::TextDrawer::Settings& style) {
  return AddPaneAtLayoutRect(layout, std::make_unique<StringPane>(Drawer(style)), rectId, this);
}

std::unique_ptr<ReadoutPane::Controller> ReadoutPane::Bind(ScalarParamProxy& proxy,
                                                           StringPane* target) {
  std::unique_ptr<NumericFormater> formatter =
      std::make_unique<PercentFormater>(proxy.GetMin(), proxy.GetMax());
  return std::make_unique<Controller>(&proxy, formatter, target);
}

void ReadoutPane::ShowSingleParam(ScalarParamProxy& proxy, const Text::TextDrawer::Settings& style,
                                  std::shared_ptr<NumericFormater> formatter) {
  fTitle->SetDrawer(Drawer(LabelSide(style)));
  fTitle->SetText(WithColon(GetParamLabel(proxy.GetId())));
  fTitle->SetVisible(true);
  fValue->SetDrawer(Drawer(ValueSide(style)));
  fValueController->SetFormater(std::move(formatter));
  fValueController->SetProxy(&proxy);
  fValue->SetVisible(true);
}

void ReadoutPane::HideSingleParam() {
  fTitle->SetVisible(false);
  fValue->SetVisible(false);
}

void ReadoutPane::ShowParamModMacro(ScalarParamProxy& main, ScalarParamProxy& modAmount,
                                    ScalarParamProxy& macroAmount,
                                    const Text::TextDrawer::Settings& modStyle,
                                    const Text::TextDrawer::Settings& macroStyle,
                                    std::shared_ptr<NumericFormater> formatter,
                                    int32_t sectionLabel, bool hasModulator, bool hasMacro) {
  fSection->SetText(WithColon(GetNonParamLabel(sectionLabel)));
  fSection->SetVisible(true);
  fParamName->SetText(WithColon(GetParamLabel(main.GetId())));
  fParamName->SetVisible(true);
  fParamValueController->SetFormater(std::move(formatter));
  fParamValueController->SetProxy(&main);
  fParamValue->SetVisible(true);
  if (hasModulator) {
    fModLabel->SetDrawer(Drawer(LabelSide(modStyle)));
    fModLabel->SetText(GetNonParamLabel(kModReadoutLabel).GetText());
    fModLabel->SetVisible(true);
    fModValue->SetDrawer(Drawer(ValueSide(modStyle)));
    fModValueController->SetFormater(
        std::make_shared<NegativePercentFormater>(modAmount.GetMin(), modAmount.GetMax()));
    fModValueController->SetProxy(&modAmount);
    fModValue->SetVisible(true);
  }
  if (hasMacro) {
    fMacroLabel->SetDrawer(Drawer(LabelSide(macroStyle)));
    fMacroLabel->SetText(GetNonParamLabel(kMacroReadoutLabel).GetText());
    fMacroLabel->SetVisible(true);
    fMacroValue->SetDrawer(Drawer(ValueSide(macroStyle)));
    fMacroValueController->SetFormater(
        std::make_shared<NegativePercentFormater>(macroAmount.GetMin(), macroAmount.GetMax()));
    fMacroValueController->SetProxy(&macroAmount);
    fMacroValue->SetVisible(true);
  }
}

void ReadoutPane::HideParamModMacro() {
  for (StringPane* p :
       {fSection, fParamName, fParamValue, fModLabel, fModValue, fMacroLabel, fMacroValue})
    p->SetVisible(false);
}

void ReadoutPane::ShowInstructions(Instructions which, bool show) {
  fInstructions[which]->SetVisible(show);
}

std::shared_ptr<NumericFormater> MakeReadoutFormatter(ScalarParamProxy& main) {
  const int32_t id = main.GetId();
  if (id == param::kPan)
    return std::make_shared<NegativePercentFormater>(main.GetMin(), main.GetMax());
  if (id == param::kFilter1CutOff || id == param::kFilter2CutOff)
    return std::make_shared<FrequencyFormater>();
  return std::make_shared<PercentFormater>(main.GetMin(), main.GetMax());
}

int32_t ModuleTitleIndex(int32_t mainId) {
  switch (mainId) {
    case param::kSubOctaveGain: return kSubOctLabel;
    case param::kGuitarGain: return kGuitarLabel;
    case param::kOctaveGain: return kOctLabel;
    case param::kSquareGain: return kSquareLabel;
    case param::kFilter1CutOff:
    case param::kFilter1Res: return kFilter1Label;
    case param::kFilter2CutOff:
    case param::kFilter2Res: return kFilter2Label;
    case param::kAmp:
    case param::kPan:
    case param::kStereoWidth: return kAmpLabel;
    default: return kAttackLabel;
  }
}

// ---- actions ------------------------------------------------------------------------------

SingleParamReadoutAction::SingleParamReadoutAction(ScalarParamProxy& proxy,
                                                   const Text::TextDrawer::Settings& style,
                                                   std::shared_ptr<NumericFormater> formatter,
                                                   ReadoutPane& readout)
    : fProxy(proxy), fStyle(style), fFormatter(std::move(formatter)), fReadout(readout) {}

void SingleParamReadoutAction::Enter() { fReadout.ShowSingleParam(fProxy, fStyle, fFormatter); }
void SingleParamReadoutAction::Exit() { fReadout.HideSingleParam(); }

void SingleParamReadoutAction::AttachTo(PluginSubpane& pane) {
  auto self = shared_from_this();
  pane.AddAction(std::make_shared<EnterAction>([self] { self->Enter(); }));
  pane.AddAction(std::make_shared<ExitAction>([self] { self->Exit(); }));
}

ParamModMacroReadoutAction::ParamModMacroReadoutAction(
    ScalarParamProxy& main, ScalarParamProxy& modAmount, ScalarParamProxy& macroAmount,
    ScalarParamProxy& modulator, ScalarParamProxy& macro, ReadoutPane& readout)
    : fMain(main),
      fModAmount(modAmount),
      fMacroAmount(macroAmount),
      fModulator(modulator),
      fMacro(macro),
      fReadout(readout) {}

void ParamModMacroReadoutAction::Enter() {
  const int32_t modulator = CodeOf(fModulator), macro = CodeOf(fMacro);
  fReadout.ShowParamModMacro(fMain, fModAmount, fMacroAmount, ModulatorLabelStyle(modulator),
                             MacroLabelStyle(macro), MakeReadoutFormatter(fMain),
                             ModuleTitleIndex(fMain.GetId()), modulator != 0, macro != 0);
}

void ParamModMacroReadoutAction::Exit() { fReadout.HideParamModMacro(); }

void ParamModMacroReadoutAction::AttachTo(PluginSubpane& pane) {
  auto self = shared_from_this();
  pane.AddAction(std::make_shared<EnterAction>([self] { self->Enter(); }));
  pane.AddAction(std::make_shared<ExitAction>([self] { self->Exit(); }));
}

// ---- the master volume ----------------------------------------------------------------------

KnobPane* BuildMasterVolume(PluginCompoundPane& parent, ControllerOwner& owner,
                            InterfaceForPluginSubpane& layout,
                            VexaPluginFramework::ParamProxyMgr& proxies, ReadoutPane& readout) {
  KnobPane* knob =
      AddPaneAtLayoutRect(layout,
                          std::make_unique<KnobPane>(
                              std::make_shared<IconKnobDrawer>(RequireBundleImage(kSmallKnobGray),
                                                               kKnobFrames, kKnobDisabledOpacity),
                              std::make_shared<LinearControlScale>(0.0, 1.0)),
                          86, &parent);
  ScalarParamProxy& volume = ScalarProxy(proxies, param::kMasterVolume);
  owner.Adopt(std::make_unique<VexaPluginFrameworkGUI::ScalarParamController>(&volume, knob));
  AddLabel(layout, &parent, 87, LabelStyle(), GetNonParamLabel(kMasterVolumeLabel).GetText());
  auto action = std::make_shared<SingleParamReadoutAction>(
      volume, LabelStyle(), std::make_shared<MasterVolumeFormater>(), readout);
  action->AttachTo(*knob);
  return knob;
}

}  // namespace ovrane
