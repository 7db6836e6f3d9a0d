#include "TikkatModePane.h"

#include <cmath>

#include "TikkatDefinition.h"
#include "TikkatLayout.h"
#include "TikkatPaneSupport.h"
#include "gui/controls/LabelledIconButtonDrawer.h"

namespace Tikkat {

using namespace TikkatLayout;

TikkatButtonCombinationGroup::TikkatButtonCombinationGroup(
    ButtonPane* button1, ButtonPane* button2, ButtonPane* button3,
    VexaPluginFramework::ScalarParamProxyInterface* proxy)
    : fProxy(proxy), fButtons{button1, button2, button3} {
  for (ButtonPane* b : fButtons) Dependent::Listen(b);
  fProxy->AddListener(this);
  Update();
}

void TikkatButtonCombinationGroup::Update() {
  fBusy = true;
  for (ButtonPane* b : fButtons) b->SetStateAndNotify(0, ModifierKeys::Modifiers());
  // A value outside the buttons (there are exactly three modes) leaves them all up.
  const double v = fProxy->GetValue();
  if (v >= 0 && v < static_cast<double>(fButtons.size()))
    fButtons[static_cast<size_t>(v)]->SetStateAndNotify(1, ModifierKeys::Modifiers());
  fBusy = false;
}

void TikkatButtonCombinationGroup::ValueChanged(const VexaPluginFramework::ParamProxy*) {
  Update();
}

void TikkatButtonCombinationGroup::StateChanged(ButtonPane* button, ModifierKeys::Modifiers) {
  if (fBusy) return;
  fBusy = true;
  size_t i = 0;
  while (i < fButtons.size() && fButtons[i] != button) ++i;
  button->SetValue(1.0);
  if (i < fButtons.size()) fProxy->SetValue(static_cast<double>(i), nullptr);
  fBusy = false;
}

TikkatModePane::TikkatModePane(InterfaceForPluginSubpane* layoutPointer,
                               VexaPluginFramework::ParamProxyMgr* proxyPointer) {
  static constexpr char kWho[] = "TikkatModePane";
  InterfaceForPluginSubpane& layout = RequireLayout(layoutPointer, kWho);
  VexaPluginFramework::ParamProxyMgr& proxies = RequireProxies(proxyPointer, kWho);
  namespace l = LocalizedStrings::kLabels;
  const struct {
    int rect;
    const LocalizedStrings::LocalStr& label;
  } kButtons[] = {
      {kSynchronizeButtonRect, l::kModeSynchronize::Get()},
      {kStillframeButtonRect, l::kModeStillframe::Get()},
      {kFreewheelButtonRect, l::kModeFreewheel::Get()},
  };
  std::shared_ptr<CGIconSet> tabs = GetIconSet(kTabButtonImage);
  for (const auto& b : kButtons) {
    auto label = std::make_unique<StandardCGStringDrawer>(
        MakeTikkatLabelStyle(kTextSize, kBlack, 2), true, 0.5f);
    std::unique_ptr<ButtonDrawer> drawer = std::make_unique<LabelledIconButtonDrawer>(
        b.label.GetText(), std::move(label), LabelledIconButtonDrawer::Insets{}, 0, 0, 0, tabs, 0,
        0, 0);
    fButtons.push_back(static_cast<ButtonPane*>(layout.AddPaneAtLayoutRect(
        std::make_unique<ButtonPane>(2, drawer), kRectSet, b.rect, this)));
  }
  fGroup = std::make_unique<TikkatButtonCombinationGroup>(fButtons[0], fButtons[1], fButtons[2],
                                                          ScalarProxy(proxies, kGeneratorModeId));
}

}  // namespace Tikkat
