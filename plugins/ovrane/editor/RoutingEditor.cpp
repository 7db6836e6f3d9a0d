#include "RoutingEditor.h"

namespace ovrane {

RoutingHelper::RoutingHelper(VexaPluginFramework::ParamProxyMgr& proxies, ModAssignHelper& assign)
    : fProxies(proxies), fAssign(assign) {}

void RoutingHelper::RaiseHotSources() {
  for (SourcePane* s : fSources)
    if (s->IsMouseOver()) s->ShowState(2);
}

}  // namespace ovrane
