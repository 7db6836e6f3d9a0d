#include "DrommelEditor.h"

#define VEXA_FOLLOWER_PLUGIN_NAME "Drommel"
#define VEXA_FOLLOWER_DRY_SIGNAL_NAME "Bass Guitar"
#include "FollowerStrings.h"

namespace drommel {

namespace {

const FollowerLook& Look() {
  static const FollowerLook kLook("greenled", CG::Color{0.67f, 0.81f, 0.97f, 1.0f},
                                  LocalizedStrings::FollowerLabels());
  return kLook;
}

}  // namespace

MainPane::MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* bridge,
                   VexaPluginFramework::ParamProxyMgr* proxies)
    : FollowerMainPane(variant, bridge, proxies, Look()) {}

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeSynthFollowerEditorFactory() {
  return MakeFollowerEditorFactory<MainPane>();
}

}  // namespace drommel
