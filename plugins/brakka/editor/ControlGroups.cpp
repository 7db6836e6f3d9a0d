#include "ControlGroups.h"

#include "BrakkaStrings.h"
#include "EditorLook.h"
#include "PercentFormater.h"
#include "editvalue/EditPaneDrawer.h"
#include "editvalue/EditValuePane.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobDrawer.h"
#include "gui/controls/KnobPane.h"
#include "gui/strings/StringPane.h"
#include "gui/text/TextStyle.h"

namespace brakka {

using VexaPluginFramework::ScalarParamProxy;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

constexpr int kCentred = 2;
constexpr int kMiddle = 1;

std::unique_ptr<StringPane> MakeLabel(const Text::TextDrawer::Settings& settings) {
  return std::make_unique<StringPane>(
      std::make_unique<StandardCGStringDrawer>(settings, true, 0.5f));
}

}  // namespace

KnobAndReadoutPane::KnobAndReadoutPane(ScalarParamProxy& knob, InterfaceForPluginSubpane& bridge,
                                       const LocalizedStrings::LocalStr& name,
                                       const CG::Color& readoutColour, const CG::Color& labelColour)
    : KnobAndReadoutPane(knob, bridge, name, readoutColour, labelColour, kLabelRect) {}

KnobAndReadoutPane::KnobAndReadoutPane(ScalarParamProxy& knob, InterfaceForPluginSubpane& bridge,
                                       const LocalizedStrings::LocalStr& name,
                                       const CG::Color& readoutColour, const CG::Color& labelColour,
                                       int labelRect) {
  SetFrame(bridge.GetLayoutRect(kLayoutSet, kGroupRect));

  auto drawer = std::make_shared<IconKnobDrawer>(GetEditorIcons(kKnobIcon), kKnobFrames, 0.75f);
  fKnob = static_cast<KnobPane*>(bridge.AddPaneAtLayoutRect(
      std::make_unique<KnobPane>(std::move(drawer), std::make_shared<LinearControlScale>(0.0, 1.0)),
      kLayoutSet, kKnobRect, this));
  Adopt(std::make_unique<ScalarParamController>(&knob, fKnob));

  auto readout = std::make_unique<EditValuePane>(
      std::make_shared<FramelessEditPaneDrawer>(kTransparent),
      MakeDefaultTextStyle(14, readoutColour), kCentred, std::make_shared<PercentFormater>());
  Text::TextDrawer::Settings middle;
  middle.verticalAlignment = kMiddle;
  readout->ConfigureText(middle);
  fReadout = static_cast<EditValuePane*>(
      bridge.AddPaneAtLayoutRect(std::move(readout), kLayoutSet, kReadoutRect, this));
  // While typed into: black on white in a black frame. Set once the field is in the tree: a
  // pane without a parent counts as focused and would take the typing style at once.
  fReadout->SetFocusedDrawer(std::make_shared<FramedEditPaneDrawer>(kWhite, kBlack));
  fReadout->SetFocusedStyle(MakeDefaultTextStyle(14, kBlack));
  Adopt(std::make_unique<ScalarParamController>(&knob, fReadout));

  fLabel = static_cast<StringPane*>(bridge.AddPaneAtLayoutRect(
      MakeLabel(MakeLabelSettings(MakeDefaultTextStyle(14, labelColour), 2)), kLayoutSet, labelRect,
      this));
  fLabel->SetText(name.GetText());
}

KnobSwitchAndReadoutPane::KnobSwitchAndReadoutPane(ScalarParamProxy& level, ScalarParamProxy& res,
                                                   InterfaceForPluginSubpane& bridge,
                                                   const LocalizedStrings::LocalStr& name,
                                                   const CG::Color& readoutColour,
                                                   const CG::Color& labelColour)
    : KnobAndReadoutPane(level, bridge, name, readoutColour, labelColour, kSwitchGroupLabelRect) {
  // Frames: 0 "High", 1 "Low".
  std::unique_ptr<ButtonDrawer> drawer =
      std::make_unique<IconButtonDrawer>(GetEditorIcons(kSwitchIcon), 0, 0, false);
  fSwitch = static_cast<ButtonPane*>(bridge.AddPaneAtLayoutRect(
      std::make_unique<ButtonPane>(2, drawer), kLayoutSet, kSwitchRect, this));
  Adopt(std::make_unique<ScalarParamController>(&res, fSwitch));

  fCaption = static_cast<StringPane*>(bridge.AddPaneAtLayoutRect(
      MakeLabel(MakeLabelSettings(MakeTextStyle(11, readoutColour, 0, -1, 0), kMiddle)), kLayoutSet,
      kBoostCaptionRect, this));
  fCaption->SetText(LocalizedStrings::kLabels::kBoost::Get().GetText());
}

}  // namespace brakka
