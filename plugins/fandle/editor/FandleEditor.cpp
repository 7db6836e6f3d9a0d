#include "FandleEditor.h"

#define VEXA_FOLLOWER_PLUGIN_NAME "Fandle"
#define VEXA_FOLLOWER_DRY_SIGNAL_NAME "Guitar"
#include "FollowerStrings.h"

namespace fandle {

namespace {

const drommel::FollowerLook& Look() {
  static const drommel::FollowerLook kLook("blueled", CG::Color{0.0f, 0.78f, 0.41f, 1.0f},
                                           LocalizedStrings::FollowerLabels());
  return kLook;
}

}  // namespace

MainPane::MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* bridge,
                   VexaPluginFramework::ParamProxyMgr* proxies)
    : FollowerMainPane(variant, bridge, proxies, Look()) {}

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeSynthFollowerEditorFactory() {
  return drommel::MakeFollowerEditorFactory<MainPane>();
}

}  // namespace fandle
