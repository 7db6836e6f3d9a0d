#include "TikkatPaneSupport.h"

#include <stdexcept>
#include <string>

#include "TikkatLayout.h"

namespace Tikkat {

InterfaceForPluginSubpane& RequireLayout(InterfaceForPluginSubpane* layout, const char* who) {
  if (!layout) throw std::invalid_argument(std::string(who) + ": no window");
  return *layout;
}

VexaPluginFramework::ParamProxyMgr& RequireProxies(VexaPluginFramework::ParamProxyMgr* proxies,
                                                   const char* who) {
  if (!proxies) throw std::invalid_argument(std::string(who) + ": no parameter proxies");
  return *proxies;
}

VexaPluginFramework::ScalarParamProxy* ScalarProxy(VexaPluginFramework::ParamProxyMgr& proxies,
                                                   int32_t id) {
  auto* proxy =
      dynamic_cast<VexaPluginFramework::ScalarParamProxy*>(proxies.GetProxy(uint32_t(id)));
  if (!proxy)
    throw std::logic_error("Tikkat editor: parameter " + std::to_string(id) + " is not scalar");
  return proxy;
}

std::unique_ptr<StringPane> MakeTextPane(double size, const CG::Color& colour, int justification) {
  return std::make_unique<StringPane>(std::make_unique<StandardCGStringDrawer>(
      TikkatLayout::MakeTikkatLabelStyle(size, colour, justification), true, 0.5f));
}

}  // namespace Tikkat
