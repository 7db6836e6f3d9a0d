#include "MainPane.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "TikkatDefinition.h"
#include "TikkatLayout.h"
#include "TikkatModePane.h"
#include "TikkatOutputLevelPane.h"
#include "TikkatPaneSupport.h"
#include "editvalue/IconEditPaneDrawer.h"
#include "gui/controls/IconPane.h"

namespace Tikkat {

using namespace TikkatLayout;
using TikkatParams::Settings::GUIData;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

// Binds the custom offset field to the frame offset. The field clamps a value to the day of
// the format it shows, and that format follows the kernel a tick after the host's frame rate
// changed; so a value copied in from the parameter is shown, and what the field made of it is
// not written back. The user's own changes reach the parameter as with any controller.
class OffsetFieldController : public ScalarParamController {
 public:
  using ScalarParamController::ScalarParamController;

  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override {
    fCopying = true;
    ScalarParamController::ValueChanged(proxy);
    fCopying = false;
  }
  void ValueChanged(ScalarProvider* control, ModifierKeys::Modifiers keys) override {
    if (!fCopying) ScalarParamController::ValueChanged(control, keys);
  }

 private:
  bool fCopying = false;
};

}  // namespace

MainPane::MainPane(VexaPluginFramework::PluginVariant*, InterfaceForPluginSubpane* layoutPointer,
                   VexaPluginFramework::ParamProxyMgr* proxyPointer) {
  static constexpr char kWho[] = "Tikkat::MainPane";
  InterfaceForPluginSubpane& layout = RequireLayout(layoutPointer, kWho);
  VexaPluginFramework::ParamProxyMgr& proxies = RequireProxies(proxyPointer, kWho);

  SetFrame(layout.GetLayoutRect(kRectSet, kMainRect));
  AddAt(*this, layout, std::make_unique<IconPane>(GetIconSet(kPanelImage), 0), kMainRect);
  AddAt(*this, layout, std::make_unique<TikkatOutputLevelPane>(&layout, &proxies), kLevelPaneRect);
  AddAt(*this, layout, std::make_unique<TikkatSyncPane>(&layout, &proxies), kSyncPaneRect);
  AddAt(*this, layout, std::make_unique<TikkatModePane>(&layout, &proxies), kModePaneRect);
  fFrameRate = AddAt(*this, layout, std::make_unique<TikkatFrameRateMenuPane>(&layout, &proxies),
                     kFrameRatePaneRect);
  fReadout = AddAt(*this, layout, std::make_unique<TikkatFrameReadoutPane>(&layout, &proxies),
                   kReadoutPaneRect);

  // One selection colour for both fields: the amber at half brightness.
  CG::Color darker = kTikkatAmber;
  const auto selection = std::make_shared<const CG::Color>(darker.Scale(0.5f));
  // The text box inside the field's artwork, turned into the field's y-up coordinates.
  const QD::Rect field = layout.GetLayoutRect(kRectSet, kOffsetFieldRect);
  const QD::Rect box = layout.GetLayoutRect(kRectSet, kOffsetTextRect);
  const CG::Rect textBox(box.left, static_cast<float>(field.Height() - box.bottom),
                         static_cast<float>(box.right - box.left),
                         static_cast<float>(box.bottom - box.top));

  Field custom = BuildOffsetField(layout, kTikkatAmber, textBox, selection);
  fCustomOffset = custom.pane;
  fCustomFormatter = custom.formatter;
  fFrameOffset = ScalarProxy(proxies, kFrameOffsetId);
  fCustomController = Adopt(std::make_unique<OffsetFieldController>(fFrameOffset, fCustomOffset));

  CG::Color dimmed = kTikkatAmber;
  dimmed.alpha = 0.5f;
  Field host = BuildOffsetField(layout, dimmed, textBox, selection);
  fHostOffset = host.pane;
  fHostFormatter = host.formatter;
  fHostOffset->SetEnabled(false);

  auto* useHost = static_cast<ButtonPane*>(layout.AddPaneAtLayoutRect(
      MakeTikkatCheckbox(LocalizedStrings::kLabels::kUseHostOffset::Get().GetText()), kRectSet,
      kUseHostOffsetRect, this));
  fOffsetSource = ScalarProxy(proxies, kFrameOffsetSourceId);
  Listen(fOffsetSource);
  Adopt(std::make_unique<ScalarParamController>(fOffsetSource, useHost));

  fGUIData = &VexaPluginFramework::GetNonscalarProxy<GUIData>(proxies, kGUIDataId);
  Update();
}

MainPane::Field MainPane::BuildOffsetField(InterfaceForPluginSubpane& layout,
                                           const CG::Color& colour, const CG::Rect& textBox,
                                           std::shared_ptr<const CG::Color> selection) {
  auto formatter = std::make_shared<TimecodeFormatter>();
  auto pane = std::make_unique<EditValuePane>(
      std::make_shared<IconEditPaneDrawer>(GetIconSet(kMenuBackgroundImage), 1, textBox),
      MakeTikkatTextStyle(kTextSize, colour), 1, formatter);
  pane->SetSelectionColor(std::move(selection));
  Text::TextDrawer::Settings centred;
  centred.verticalAlignment = 1;
  pane->ConfigureText(centred);
  return Field{AddAt(*this, layout, std::move(pane), kOffsetFieldRect), formatter};
}

void MainPane::Update() {
  // A state that cannot be read (no kernel has published one yet) shows as not running.
  GUIData data;
  try {
    fGUIData->GetRecord(data);
  } catch (const std::exception&) {
    data = GUIData();
  }
  fData = data;
  fReadout->Update(fData);
  fFrameRate->SetHostFormatText(fData);

  const bool custom = fOffsetSource->GetValue() == static_cast<double>(kSourceCustom);
  fCustomOffset->SetVisible(custom);
  fHostOffset->SetVisible(!custom);
  fHostOffset->SetValue(std::max(fData.fHostOffset, 0));
  if (fHostFormatter->GetFormatIndex() != fData.fHostFormatIndex) {
    fHostFormatter->SetFormatIndex(fData.fHostFormatIndex);
    fHostOffset->RefreshText();
  }
  if (fCustomFormatter->GetFormatIndex() != fData.fFormatIndex) {
    fCustomFormatter->SetFormatIndex(fData.fFormatIndex);
    // The field may hold the offset clamped to the old format's day: take it again.
    fCustomController->ValueChanged(fFrameOffset);
    fCustomOffset->RefreshText();
  }
}

}  // namespace Tikkat
