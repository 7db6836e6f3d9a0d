#include "BrakkaEditor.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "BrakkaKernel.h"
#include "BrakkaStrings.h"
#include "EditorLook.h"
#include "gui/controls/IconPane.h"
#include "gui/layout/GridPane.h"

namespace brakka {

using namespace VexaPluginFramework;

namespace {

template <class T>
T& Require(T* p, const char* what) {
  if (!p) throw std::invalid_argument(std::string("brakka::MainPane: no ") + what);
  return *p;
}

ScalarParamProxy& ScalarProxy(ParamProxyMgr& proxies, int32_t id) {
  auto* proxy = dynamic_cast<ScalarParamProxy*>(proxies.GetProxyById(id));
  if (!proxy) throw std::out_of_range("parameter id");
  return *proxy;
}

}  // namespace

MainPane::MainPane(PluginVariant*, InterfaceForPluginSubpane* bridgePointer,
                   ParamProxyMgr* proxiesPointer) {
  InterfaceForPluginSubpane& bridge = Require(bridgePointer, "window");
  ParamProxyMgr& proxies = Require(proxiesPointer, "parameter proxies");
  SetFrame(bridge.GetLayoutRect(kLayoutSet, kPanelRect));

  std::unique_ptr<PluginSubpane> background =
      std::make_unique<IconPane>(GetEditorIcons(kBackgroundIcon), 0);
  background->SetFrame(QD::Rect(0, 0, GetFrame().Height(), GetFrame().Width()));
  AddChild(background);

  for (int row = 0; row < 3; ++row)
    fRows[size_t(row)] = static_cast<GridPane*>(bridge.AddPaneAtLayoutRect(
        std::make_unique<GridPane>(1, 0), kLayoutSet, kFirstRowRect + row, this));

  namespace labels = LocalizedStrings::kLabels;
  struct Group {
    int row;
    int32_t knob;
    int32_t res;  // -1: none
    const LocalizedStrings::LocalStr& name;
  } const groups[kGroupCount] = {
      {0, kAttackId, -1, labels::kAttack::Get()},
      {0, kLoLevelId, kLoResId, labels::kLo::Get()},
      {1, kMid1LevelId, kMid1ResId, labels::kMid1::Get()},
      {1, kMid2LevelId, kMid2ResId, labels::kMid2::Get()},
      {1, kHiLevelId, kHiResId, labels::kHi::Get()},
      {2, kToneId, -1, labels::kTone::Get()},
      {2, kFuzzOutputLevelId, -1, labels::kOutput::Get()},
  };
  for (int g = 0; g < kGroupCount; ++g) {
    const Group& group = groups[g];
    ScalarParamProxy& knob = ScalarProxy(proxies, group.knob);
    std::unique_ptr<KnobAndReadoutPane> pane;
    if (group.res < 0)
      pane = std::make_unique<KnobAndReadoutPane>(knob, bridge, group.name, kReadoutColour,
                                                  kLabelColour);
    else
      pane = std::make_unique<KnobSwitchAndReadoutPane>(
          knob, ScalarProxy(proxies, group.res), bridge, group.name, kReadoutColour, kLabelColour);
    fGroups[size_t(g)] = pane.get();
    std::unique_ptr<PluginSubpane> child = std::move(pane);
    fRows[size_t(group.row)]->AddChild(child);
  }
}

std::shared_ptr<PluginUIFactory> MakeBrakkaEditorFactory() {
  return std::make_shared<PluginSubpaneUIFactory>(
      std::make_shared<TypedPluginSubpaneFactory<MainPane>>());
}

}  // namespace brakka
