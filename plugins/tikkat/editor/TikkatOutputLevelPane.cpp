#include "TikkatOutputLevelPane.h"

#include "TikkatDefinition.h"
#include "TikkatLayout.h"
#include "TikkatPaneSupport.h"
#include "editvalue/EditValuePane.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/KnobDrawer.h"
#include "gui/controls/KnobPane.h"

namespace TikkatLayout {

WideString TikkatdBFormater::ValueToText(double value) const {
  return DecibelValueFormater::ValueToText(value) + u" dB";
}

}  // namespace TikkatLayout

namespace Tikkat {

using namespace TikkatLayout;
using VexaPluginFrameworkGUI::ScalarParamController;

TikkatOutputLevelPane::TikkatOutputLevelPane(InterfaceForPluginSubpane* layoutPointer,
                                             VexaPluginFramework::ParamProxyMgr* proxyPointer) {
  static constexpr char kWho[] = "TikkatOutputLevelPane";
  InterfaceForPluginSubpane& layout = RequireLayout(layoutPointer, kWho);
  VexaPluginFramework::ParamProxyMgr& proxies = RequireProxies(proxyPointer, kWho);

  StringPane* label =
      AddAt(*this, layout, MakeTextPane(kTextSize, kTikkatGrey, 2), kLevelLabelRect);
  label->SizeToText(LocalizedStrings::kLabels::kLevel::Get().GetText());
  AddAt(*this, layout, std::make_unique<IconPane>(GetIconSet(kKnobReadoutImage), 0),
        kLevelValueBackgroundRect);

  auto* knob = static_cast<KnobPane*>(layout.AddPaneAtLayoutRect(
      std::make_unique<KnobPane>(
          std::make_shared<IconKnobDrawer>(GetIconSet(kKnobImage), kKnobFrames, 0.75f, 0, false),
          std::make_shared<LinearControlScale>(0.0, 1.0)),
      kRectSet, kLevelKnobRect, this));
  VexaPluginFramework::ScalarParamProxy* level = ScalarProxy(proxies, kOutputLevelId);
  Adopt(std::make_unique<ScalarParamController>(level, knob));

  auto field = std::make_unique<EditValuePane>(
      std::make_shared<FramelessEditPaneDrawer>(CG::Color{0, 0, 0, 0}),
      MakeTikkatTextStyle(kTextSize, kTikkatAmber), 1, std::make_shared<TikkatdBFormater>());
  Text::TextDrawer::Settings centred;
  centred.verticalAlignment = 1;
  field->ConfigureText(centred);
  EditValuePane* value = AddAt(*this, layout, std::move(field), kLevelValueRect);
  // While typed into: black on white in a black frame. Set once the field is in the tree: a
  // pane without a parent counts as focused and would take the black text at once.
  value->SetFocusedDrawer(
      std::make_shared<FramedEditPaneDrawer>(CG::Color{1, 1, 1, 1}, CG::Color{0, 0, 0, 1}));
  value->SetFocusedStyle(MakeTikkatTextStyle(kTextSize, kBlack));
  Adopt(std::make_unique<ScalarParamController>(level, value));
}

}  // namespace Tikkat
