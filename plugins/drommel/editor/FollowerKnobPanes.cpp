#include "FollowerKnobPanes.h"

#include <stdexcept>
#include <string>

#include "FollowerFormaters.h"
#include "editvalue/EditPaneDrawer.h"
#include "editvalue/EditValuePane.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobDrawer.h"
#include "gui/controls/KnobPane.h"
#include "gui/strings/StringPane.h"

namespace drommel {

using namespace VexaPluginFramework;
using VexaPluginFrameworkGUI::ReadoutController;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

constexpr int kCentred = 2;
constexpr int kMiddle = 1;
constexpr float kDisabledAlpha = 0.5f;

std::unique_ptr<StringPane> MakeText(const Text::TextDrawer::Settings& settings) {
  return std::make_unique<StringPane>(
      std::make_unique<StandardCGStringDrawer>(settings, true, kDisabledAlpha));
}

}  // namespace

ScalarParamProxy& RequireScalarProxy(ParamProxyMgr& proxies, int32_t id) {
  auto* proxy = dynamic_cast<ScalarParamProxy*>(proxies.GetProxy(uint32_t(id)));
  if (!proxy) throw std::logic_error("drommel editor: no scalar parameter " + std::to_string(id));
  return *proxy;
}

FollowerKnobPane::FollowerKnobPane(ParamProxyMgr& proxies, int32_t id,
                                   InterfaceForPluginSubpane& bridge, const FollowerLook& look)
    : fProxy(RequireScalarProxy(proxies, id)), fBridge(bridge), fLook(look) {
  SetFrame(bridge.GetLayoutRect(kLayoutSet, kKnobPaneRect));
}

void FollowerKnobPane::MakeLabel(int32_t id) {
  fLabel = static_cast<StringPane*>(
      fBridge.AddPaneAtLayoutRect(MakeText(fLook.LabelSettings()), kLayoutSet, kLabelRect, this));
  fLabel->SetText(fLook.Label(id).GetText());
}

void FollowerKnobPane::MakeKnob(int iconSet, int rect) {
  auto drawer = std::make_shared<IconKnobDrawer>(fLook.GetIconSet(iconSet), 101, 0.75f);
  fKnob = static_cast<KnobPane*>(fBridge.AddPaneAtLayoutRect(
      std::make_unique<KnobPane>(std::move(drawer), std::make_shared<LinearControlScale>(0.0, 1.0)),
      kLayoutSet, rect, this));
  Adopt(std::make_unique<ScalarParamController>(&fProxy, fKnob));
}

KnobLabelAndReadoutPane::KnobLabelAndReadoutPane(ParamProxyMgr& proxies, int32_t id,
                                                 InterfaceForPluginSubpane& bridge,
                                                 const FollowerLook& look)
    : FollowerKnobPane(proxies, id, bridge, look) {
  auto readout = std::make_unique<EditValuePane>(
      std::make_shared<FramelessEditPaneDrawer>(CG::Color{0.0f, 0.0f, 0.0f, 0.0f}),
      look.ReadoutStyle(), kCentred, std::make_shared<PercentFormater>());
  fReadout = static_cast<EditValuePane*>(
      bridge.AddPaneAtLayoutRect(std::move(readout), kLayoutSet, kReadoutRect, this));
  // While typed into: black on white in a black frame. Set once the field is in the tree: a
  // pane without a parent counts as focused and would take the typing style at once.
  fReadout->SetFocusedDrawer(std::make_shared<FramedEditPaneDrawer>(
      CG::Color{1.0f, 1.0f, 1.0f, 1.0f}, CG::Color{0.0f, 0.0f, 0.0f, 1.0f}));
  fReadout->SetFocusedStyle(look.FocusedReadoutStyle());
  Adopt(std::make_unique<ScalarParamController>(&fProxy, fReadout));
  MakeLabel(id);
}

void KnobLabelAndReadoutPane::CreateKnob() { MakeKnob(kKnobIcon, kKnobRect); }

MasterVolumeKnobLabelAndReadoutPane::MasterVolumeKnobLabelAndReadoutPane(
    ParamProxyMgr& proxies, InterfaceForPluginSubpane& bridge, const FollowerLook& look)
    : FollowerKnobPane(proxies, kMasterVolumeId, bridge, look) {
  // Right-aligned and vertically centred, cut at a whole character when too long.
  constexpr int kRight = 1, kTrimmed = 0, kLineMetrics = 0;
  fReadout = static_cast<StringPane*>(bridge.AddPaneAtLayoutRect(
      std::make_unique<StringPane>(std::make_unique<StandardCGStringDrawer>(
          look.MasterReadoutStyle(), kRight, kMiddle, kTrimmed, kLineMetrics, 0.0f, true)),
      kLayoutSet, kReadoutRect, this));
  std::unique_ptr<NumericFormater> formatter = std::make_unique<MasterVolumeFormater>();
  Adopt(std::make_unique<ReadoutController>(&fProxy, formatter, fReadout));
  MakeLabel(kMasterVolumeId);
}

void MasterVolumeKnobLabelAndReadoutPane::CreateKnob() {
  MakeKnob(kSmallKnobIcon, kMasterKnobRect);
}

}  // namespace drommel
