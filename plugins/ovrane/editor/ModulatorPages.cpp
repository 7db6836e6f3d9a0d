#include "ModulatorPages.h"

#include "EditorResources.h"
#include "ModAssign.h"
#include "OvraneParamIds.h"
#include "OvraneStaticData.h"
#include "OvraneStrings.h"
#include "PaneBuilding.h"
#include "ReadoutPane.h"
#include "ValueTexts.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobPane.h"
#include "gui/controls/LabelledIconButtonDrawer.h"
#include "gui/controls/RadioGroup.h"
#include "gui/layout/GridPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/strings/StringDrawer.h"

namespace ovrane {

using VexaPluginFramework::ScalarParamProxy;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

constexpr int kFirstLetterStage = 2;  // attack; decay, sustain and release follow
constexpr int kStageLetters = 4;
constexpr int kSteps = 16;

// A knob bound to a parameter that shows its label and value in the readout while the mouse
// is over it.
KnobPane* AddKnobWithReadout(InterfaceForPluginSubpane& layout, PluginCompoundPane& parent,
                             ParamControllerOwner& owner, int rect, int32_t image, int32_t paramId,
                             std::shared_ptr<NumericFormater> formatter,
                             const Text::TextDrawer::Settings& readoutStyle, ReadoutPane& readout,
                             VexaPluginFramework::ParamProxyMgr& proxies) {
  KnobPane* knob = AddPaneAtLayoutRect(
      layout,
      std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(
                                     RequireBundleImage(image), kKnobFrames, kKnobDisabledOpacity),
                                 std::make_shared<LinearControlScale>(0.0, 1.0)),
      rect, &parent);
  ScalarParamProxy& proxy = ScalarProxy(proxies, paramId);
  owner.Adopt(std::make_unique<ScalarParamController>(&proxy, knob));
  std::make_shared<SingleParamReadoutAction>(proxy, readoutStyle, std::move(formatter), readout)
      ->AttachTo(*knob);
  return knob;
}

std::shared_ptr<NumericFormater> PercentOf(ScalarParamProxy& proxy) {
  return std::make_shared<PercentFormater>(proxy.GetMin(), proxy.GetMax());
}

// A menu over a backdrop picture, its text in black.
MenuPane* AddMenu(InterfaceForPluginSubpane& layout, PluginCompoundPane& parent,
                  ParamControllerOwner& owner, int rect, int textRect, int backdropFrame,
                  const std::shared_ptr<Menu>& menu, ScalarParamProxy& proxy) {
  AddPaneAtLayoutRect(layout,
                      std::make_unique<IconPane>(RequireBundleImage(kMenuImage), backdropFrame),
                      rect, &parent);
  const QD::Rect box = LayoutRect(layout, textRect);
  MenuPane* pane = AddPaneAtLayoutRect(
      layout,
      std::make_unique<MenuPane>(
          menu, std::make_unique<TextMenuDrawer>(
                    TextStyle(11, kBlackColor), 2, QD::Rect(0, 0, box.Height(), box.Width()),
                    std::make_shared<StandardMenuItemLabeller>(1), false)),
      rect, &parent);
  owner.Adopt(std::make_unique<ScalarParamController>(&proxy, pane));
  return pane;
}

void AddConnector(InterfaceForPluginSubpane& layout, PluginCompoundPane& parent,
                  ModAssignHelper& assign, RoutingHelper& routing, ReadoutPane& readout,
                  int baseFrame, int rect) {
  assign.AddConnector(AddPaneAtLayoutRect(
      layout, MakeModConnectorPane(assign, &routing, readout, baseFrame), rect, &parent));
}

template <class P>
P* AddToGrid(GridPane& grid, std::unique_ptr<P> pane) {
  return AdoptSubpane(grid, std::move(pane));
}

}  // namespace

// ---- envelopes ------------------------------------------------------------------------------

ADSRLabelAndHighlightPane::ADSRLabelAndHighlightPane(InterfaceForPluginSubpane& layout,
                                                     const WideString& label) {
  SetFrame(LayoutRect(layout, 16));
  AddLabel(layout, this, 17, LabelStyle(), label);
  for (int e = 0; e < 2; ++e) {
    fHighlights[e] = AddPaneAtLayoutRect(
        layout, std::make_unique<IconPane>(RequireBundleImage(kEnv1StageImage + e), 0), 18 + e,
        this);
    fHighlights[e]->SetVisible(false);
  }
}

ADSRKnobPane::ADSRKnobPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                           int32_t knobImage, const Text::TextDrawer::Settings& readoutStyle,
                           int32_t paramId, VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 13));
  const bool sustain = paramId == param::kEnvelope1Sustain || paramId == param::kEnvelope2Sustain;
  std::shared_ptr<NumericFormater> formatter;
  if (sustain)
    formatter = PercentOf(ScalarProxy(proxies, paramId));
  else
    formatter = std::make_shared<ADSRFormater>();
  AddKnobWithReadout(layout, *this, *this, 14, knobImage, paramId, std::move(formatter),
                     readoutStyle, readout, proxies);
}

IndividualEnvelopePane::IndividualEnvelopePane(InterfaceForPluginSubpane& layout,
                                               ReadoutPane& readout, int32_t knobImage,
                                               const Text::TextDrawer::Settings& readoutStyle,
                                               int envelope,
                                               VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 11));
  auto grid = std::make_unique<GridPane>(1, 4);
  grid->SetFrame(LayoutRect(layout, 12));
  for (int32_t first : {param::kEnvelope1Attack, param::kEnvelope1Decay, param::kEnvelope1Sustain,
                        param::kEnvelope1Release})
    AddToGrid(*grid, std::make_unique<ADSRKnobPane>(layout, readout, knobImage, readoutStyle,
                                                    first + envelope, proxies));
  AdoptSubpane(*this, std::move(grid));
}

EnvelopePane::EnvelopePane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                           RoutingHelper& routing, ModAssignHelper& assign,
                           VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 3));
  AddPaneAtLayoutRect(layout, std::make_unique<IconPane>(RequireBundleImage(kEnvelopePageImage), 0),
                      3, this);
  auto* rows = AddPaneAtLayoutRect(layout, std::make_unique<GridPane>(2, 1), 10, this);
  AddToGrid(*rows,
            std::make_unique<IndividualEnvelopePane>(
                layout, readout, kSmallKnobGreen1, LabelStyleIn(12, kEnvelope1Color), 0, proxies));
  AddToGrid(*rows,
            std::make_unique<IndividualEnvelopePane>(
                layout, readout, kSmallKnobGreen2, LabelStyleIn(12, kEnvelope2Color), 1, proxies));
  auto* letters = AddPaneAtLayoutRect(layout, std::make_unique<GridPane>(1, 4), 15, this);
  for (int letter = 0; letter < kStageLetters; ++letter)
    fStages[size_t(letter)] =
        AddToGrid(*letters, std::make_unique<ADSRLabelAndHighlightPane>(
                                layout, GetNonParamLabel(kAttackLabel + letter).GetText()));
  fStage[0] = &ScalarProxy(proxies, param::kEnvelope1Stage);
  fStage[1] = &ScalarProxy(proxies, param::kEnvelope2Stage);
  fFinished[0] = &ScalarProxy(proxies, param::kEnvelope1Finished);
  fFinished[1] = &ScalarProxy(proxies, param::kEnvelope2Finished);

  const Text::TextDrawer::Settings title = SectionTitleStyle();
  AddLabel(layout, this, 20, title, GetNonParamLabel(kEnv1Label).GetText(), true);
  AddLabel(layout, this, 21, title, GetNonParamLabel(kEnv2Label).GetText(), true);
  AddLabel(layout, this, 22, title, GetNonParamLabel(kEnvFollowLabel).GetText());

  ScalarParamProxy& trigger = ScalarProxy(proxies, param::kTriggerLevel);
  AddKnobWithReadout(layout, *this, *this, 23, kKnobGray, param::kTriggerLevel, PercentOf(trigger),
                     LabelStyleIn(12, kEnvelopeTabColor), readout, proxies);
  AddLabel(layout, this, 24, LabelStyle(), GetNonParamLabel(kTriggerLabel).GetText());
  fTriggerLamp = AddPaneAtLayoutRect(
      layout, std::make_unique<IconPane>(RequireBundleImage(kTriggerLedImage), 0), 25, this);
  fGate = &ScalarProxy(proxies, param::kTriggered);
  UpdateStageHighlights();
  fTriggerLamp->SetFrameIndex(fGate->GetValue() != 0 ? 0 : 1);

  ScalarParamProxy& sensitivity = ScalarProxy(proxies, param::kEnvFollowSensitivity);
  AddKnobWithReadout(layout, *this, *this, 26, kKnobGreen3, param::kEnvFollowSensitivity,
                     PercentOf(sensitivity), LabelStyleIn(12, kEnvFollowerColor), readout, proxies);
  AddLabel(layout, this, 27, LabelStyle(), GetNonParamLabel(kSensitivityLabel).GetText());

  AddConnector(layout, *this, assign, routing, readout, 12, 120);
  AddConnector(layout, *this, assign, routing, readout, 16, 121);
  AddConnector(layout, *this, assign, routing, readout, 20, 122);
}

void EnvelopePane::UpdateStageHighlights() {
  for (int e = 0; e < 2; ++e) {
    if (fShown[e] >= 0) fStages[size_t(fShown[e])]->GetHighlight(e)->SetVisible(false);
    fShown[e] = -1;
    const double stage = fStage[e]->GetValue();
    // Only the four lettered stages light a letter; idle, finished or unknown stages none.
    if (fFinished[e]->GetValue() != 0 || !(stage >= kFirstLetterStage) ||
        stage >= kFirstLetterStage + kStageLetters)
      continue;
    fShown[e] = int(stage) - kFirstLetterStage;
    fStages[size_t(fShown[e])]->GetHighlight(e)->SetVisible(true);
  }
}

void EnvelopePane::SelfIdle() {
  fTriggerLamp->SetFrameIndex(fGate->GetValue() != 0 ? 0 : 1);
  UpdateStageHighlights();
}

// ---- LFOs -------------------------------------------------------------------------------------

IndividualLFOPane::IndividualLFOPane(InterfaceForPluginSubpane& layout,
                                     const std::shared_ptr<Menu>& speeds, int lfo,
                                     VexaPluginFramework::ParamProxyMgr& proxies) {
  namespace H = LocalizedStrings::kHelpTags;
  SetFrame(LayoutRect(layout, 29));
  fWaveforms = std::make_unique<RadioGroup>(this, false);
  const LocalizedStrings::HelpTag* tags[4] = {&H::kLFOsine::Get(), &H::kLFOsquare::Get(),
                                              &H::kLFOtriangle::Get(), &H::kLFOsaw::Get()};
  for (int w = 0; w < 4; ++w) {
    const int frame = 4 * w + 2 * lfo;
    std::unique_ptr<ButtonDrawer> drawer =
        std::make_unique<IconButtonDrawer>(RequireBundleImage(kLFOWavesImage), frame, frame, false);
    fWaveforms->AddButton(drawer, LayoutRect(layout, 30 + w), tags[w]);
  }
  Adopt(std::make_unique<ScalarParamController>(&ScalarProxy(proxies, param::kLFO1Waveform + lfo),
                                                fWaveforms.get()));
  AddMenu(layout, *this, *this, 34 + 2 * lfo, 35 + 2 * lfo, lfo, speeds,
          ScalarProxy(proxies, param::kLFO1Freq + lfo));
}

IndividualLFOPane::~IndividualLFOPane() = default;

LFOPane::LFOPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                 const std::shared_ptr<Menu>& speeds, RoutingHelper& routing,
                 ModAssignHelper& assign, VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 3));
  AddPaneAtLayoutRect(layout, std::make_unique<IconPane>(RequireBundleImage(kLFOPageImage), 0), 3,
                      this);
  auto* rows = AddPaneAtLayoutRect(layout, std::make_unique<GridPane>(2, 1), 28, this);
  for (int lfo = 0; lfo < 2; ++lfo)
    AddToGrid(*rows, std::make_unique<IndividualLFOPane>(layout, speeds, lfo, proxies));
  const Text::TextDrawer::Settings title = SectionTitleStyle();
  AddLabel(layout, this, 20, title, GetNonParamLabel(kLFO1Label).GetText(), true);
  AddLabel(layout, this, 21, title, GetNonParamLabel(kLFO2Label).GetText(), true);
  AddLabel(layout, this, 38, LabelStyle(), GetParamLabel(param::kLFO1Freq).GetText());
  AddConnector(layout, *this, assign, routing, readout, 24, 120);
  AddConnector(layout, *this, assign, routing, readout, 28, 121);
}

// ---- macros -----------------------------------------------------------------------------------

IndividualMacroPane::IndividualMacroPane(InterfaceForPluginSubpane& layout, int32_t knobImage,
                                         const Text::TextDrawer::Settings& readoutStyle, int macro,
                                         ReadoutPane& readout,
                                         VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 58));
  const int32_t id = param::kMacro1 + macro;
  AddKnobWithReadout(layout, *this, *this, 59, knobImage, id, PercentOf(ScalarProxy(proxies, id)),
                     readoutStyle, readout, proxies);
}

MacrosPane::MacrosPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                       VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 55));
  AddLabel(layout, this, 56, LabelStyleIn(14, kMacroTabColor),
           GetNonParamLabel(kMacroTabLabel).GetText());
  auto* grid = AddPaneAtLayoutRect(layout, std::make_unique<GridPane>(1, 2), 57, this);
  AddToGrid(*grid, std::make_unique<IndividualMacroPane>(
                       layout, kKnobBlue1, LabelStyleIn(12, kMacro1Color), 0, readout, proxies));
  AddToGrid(*grid, std::make_unique<IndividualMacroPane>(
                       layout, kKnobBlue2, LabelStyleIn(12, kMacro2Color), 1, readout, proxies));
  AddLabel(layout, this, 60, SectionTitleStyle(), GetNonParamLabel(kMacro1Label).GetText());
  AddLabel(layout, this, 61, SectionTitleStyle(), GetNonParamLabel(kMacro2Label).GetText());
}

// ---- the pattern ------------------------------------------------------------------------------

PatternStep::PatternStep(InterfaceForPluginSubpane& layout,
                         VexaPluginFramework::ParamProxyMgr& proxies, int step) {
  SetFrame(LayoutRect(layout, 41));
  auto label = [](const CG::Color& colour) {
    return std::make_unique<StandardCGStringDrawer>(LabelStyleIn(12, colour), true, 0.5f);
  };
  std::unique_ptr<ButtonDrawer> drawer = std::make_unique<LabelledIconButtonDrawer>(
      GetParamLabel(param::kPatternStage1 + step).GetText(), label(kPatternColor),
      label(kPatternColor), label(kBlackColor), label(kBlackColor),
      LabelledIconButtonDrawer::Insets{}, 0, 0, 0, RequireBundleImage(kStepsImage), 0, 0, 0);
  fStageButton = AddPaneAtLayoutRect(layout, std::make_unique<ButtonPane>(2, drawer), 42, this);
  Adopt(std::make_unique<ScalarParamController>(&ScalarProxy(proxies, param::kPatternStage1 + step),
                                                fStageButton));
  fCurrentLamp = AddPaneAtLayoutRect(
      layout, std::make_unique<IconPane>(RequireBundleImage(kCurrentStepImage), 0), 43, this);
  fCurrentLamp->SetVisible(false);
}

PatternStepsPane::PatternStepsPane(InterfaceForPluginSubpane& layout,
                                   VexaPluginFramework::ParamProxyMgr& proxies,
                                   ScalarParamProxy& stepCount)
    : fNumStepsProxy(stepCount) {
  SetFrame(LayoutRect(layout, 40));
  auto grid = std::make_unique<GridPane>(1, kSteps);
  for (int i = 0; i < kSteps; ++i)
    fSteps.push_back(AddToGrid(*grid, std::make_unique<PatternStep>(layout, proxies, i)));
  AddPaneAtLayoutRect(layout, std::move(grid), 40, this);
  Listen(&fNumStepsProxy);
  EnableSteps();
  fCurrentStepProxy = &ScalarProxy(proxies, param::kCurrentPatternStep);
  ShowCurrentStep();
}

void PatternStepsPane::EnableSteps() {
  const int32_t last = CodeOf(fNumStepsProxy);  // value n - 1 for n steps
  for (int i = 0; i < kSteps; ++i) fSteps[size_t(i)]->GetButton()->SetEnabled(i <= last);
}

void PatternStepsPane::ShowCurrentStep() {
  if (fCurrentStep >= 0) fSteps[size_t(fCurrentStep)]->GetLamp()->SetVisible(false);
  fCurrentStep = -1;
  // Steps count from 1; before the pattern has stepped, or for a value out of range, no lamp.
  const double playing = fCurrentStepProxy->GetValue();
  if (!(playing >= 1 && playing < kSteps + 1)) return;
  fCurrentStep = int(playing) - 1;
  fSteps[size_t(fCurrentStep)]->GetLamp()->SetVisible(true);
}

void PatternStepsPane::SelfIdle() { ShowCurrentStep(); }

void PatternStepsPane::ValueChanged(const VexaPluginFramework::ParamProxy* proxy) {
  if (proxy == &fNumStepsProxy) EnableSteps();
}

PatternPane::PatternPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                         const std::shared_ptr<Menu>& speeds,
                         const std::shared_ptr<Menu>& stepCounts, RoutingHelper& routing,
                         ModAssignHelper& assign, VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 3));
  AddPaneAtLayoutRect(layout, std::make_unique<IconPane>(RequireBundleImage(kPatternPageImage), 0),
                      3, this);
  const Text::TextDrawer::Settings readoutStyle = LabelStyleIn(12, kPatternColor);
  ScalarParamProxy& attack = ScalarProxy(proxies, param::kPatternAttack);
  AddKnobWithReadout(layout, *this, *this, 44, kKnobYellow, param::kPatternAttack,
                     PercentOf(attack), readoutStyle, readout, proxies);
  AddLabel(layout, this, 45, LabelStyle(), GetNonParamLabel(kAttackLabel).GetText());
  ScalarParamProxy& release = ScalarProxy(proxies, param::kPatternRelease);
  AddKnobWithReadout(layout, *this, *this, 46, kKnobYellow, param::kPatternRelease,
                     PercentOf(release), readoutStyle, readout, proxies);
  AddLabel(layout, this, 47, LabelStyle(), GetNonParamLabel(kReleaseLabel).GetText());

  ScalarParamProxy& count = ScalarProxy(proxies, param::kNumPatternSteps);
  AddMenu(layout, *this, *this, 48, 49, 3, stepCounts, count);
  AddLabel(layout, this, 50, LabelStyle(), GetParamLabel(param::kNumPatternSteps).GetText());
  AddMenu(layout, *this, *this, 51, 52, 2, speeds, ScalarProxy(proxies, param::kPatternSpeed));
  AddLabel(layout, this, 53, LabelStyle(), GetParamLabel(param::kPatternSpeed).GetText());

  fSteps = AddPaneAtLayoutRect(layout, std::make_unique<PatternStepsPane>(layout, proxies, count),
                               39, this);
  AddConnector(layout, *this, assign, routing, readout, 32, 121);
}

}  // namespace ovrane
