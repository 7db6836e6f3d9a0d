#include "FollowerMainPane.h"

#include <stdexcept>

#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/IconPane.h"

namespace drommel {

using namespace VexaPluginFramework;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

template <class T>
T& Require(T* p, const char* what) {
  if (!p) throw std::invalid_argument(std::string("drommel::MainPane: no ") + what);
  return *p;
}

}  // namespace

FollowerMainPane::FollowerMainPane(PluginVariant*, InterfaceForPluginSubpane* bridgePointer,
                                   ParamProxyMgr* proxiesPointer, const FollowerLook& look) {
  InterfaceForPluginSubpane& bridge = Require(bridgePointer, "window");
  ParamProxyMgr& proxies = Require(proxiesPointer, "parameter proxies");
  SetFrame(bridge.GetLayoutRect(kLayoutSet, kPanelRect));
  const QD::Rect whole(0, 0, GetFrame().Height(), GetFrame().Width());
  auto picture = [&](int iconSet) {
    std::unique_ptr<PluginSubpane> pane = std::make_unique<IconPane>(look.GetIconSet(iconSet), 0);
    pane->SetFrame(whole);
    AddChild(pane);
  };

  picture(kBackgroundIcon);
  for (int32_t id = 0; id < kSettingCount; ++id) {
    std::unique_ptr<FollowerKnobPane> pane;
    if (id == kMasterVolumeId)
      pane = std::make_unique<MasterVolumeKnobLabelAndReadoutPane>(proxies, bridge, look);
    else
      pane = std::make_unique<KnobLabelAndReadoutPane>(proxies, id, bridge, look);
    fKnobPanes[size_t(id)] = static_cast<FollowerKnobPane*>(
        bridge.AddPaneAtLayoutRect(std::move(pane), kLayoutSet, kFirstKnobPaneRect + id, this));
  }
  picture(kTextureOverlayIcon);
  for (FollowerKnobPane* pane : fKnobPanes) pane->CreateKnob();

  fIndicator = &RequireScalarProxy(proxies, kTriggerIndicatorId);
  fLed = static_cast<IconPane*>(bridge.AddPaneAtLayoutRect(
      std::make_unique<IconPane>(look.GetIconSet(kLedIcon), 0), kLayoutSet, kLedRect, this));
  ShowTrigger();

  // Frames: enabled, bypassed, then the same two pressed.
  std::unique_ptr<ButtonDrawer> drawer =
      std::make_unique<IconButtonDrawer>(look.GetIconSet(kSwitchIcon), 0, 2, false);
  fBypass = static_cast<ButtonPane*>(bridge.AddPaneAtLayoutRect(
      std::make_unique<ButtonPane>(2, drawer), kLayoutSet, kBypassRect, this));
  Adopt(std::make_unique<ScalarParamController>(&RequireScalarProxy(proxies, kBypassId), fBypass));
}

void FollowerMainPane::SelfIdle() { ShowTrigger(); }

void FollowerMainPane::ShowTrigger() { fLed->SetFrameIndex(fIndicator->GetValue() != 0.0 ? 1 : 0); }

}  // namespace drommel
