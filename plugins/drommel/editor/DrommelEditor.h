#pragma once
// Drommel's editor: the follower's panel with the green LED, light blue readouts and the
// "Bass Guitar" knob.
#include <memory>

#include "FollowerMainPane.h"
#include "gui/bridge/PluginUIFactory.h"

namespace drommel {

class MainPane : public FollowerMainPane {
 public:
  MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* bridge,
           VexaPluginFramework::ParamProxyMgr* proxies);
};

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeSynthFollowerEditorFactory();

}  // namespace drommel
