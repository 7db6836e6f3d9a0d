#pragma once
// Fandle's editor: the follower's panel with the blue LED, green readouts and the
// "Guitar" knob.
#include <memory>

#include "FollowerMainPane.h"
#include "gui/bridge/PluginUIFactory.h"

namespace fandle {

class MainPane : public drommel::FollowerMainPane {
 public:
  MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* bridge,
           VexaPluginFramework::ParamProxyMgr* proxies);
};

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeSynthFollowerEditorFactory();

}  // namespace fandle
