#pragma once
// What every pane of the timecode editor does while it is built: checks that it was given a
// window and proxies, finds its scalar proxies and places children by layout id.
#include <cstdint>
#include <memory>

#include "core/params/ParamProxy.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"

namespace Tikkat {

// std::invalid_argument naming `who` for a missing window or proxy manager.
InterfaceForPluginSubpane& RequireLayout(InterfaceForPluginSubpane* layout, const char* who);
VexaPluginFramework::ParamProxyMgr& RequireProxies(VexaPluginFramework::ParamProxyMgr* proxies,
                                                   const char* who);

// The scalar proxy of `id`: std::out_of_range "parameter id" for an unknown id,
// std::logic_error for a parameter that is not scalar.
VexaPluginFramework::ScalarParamProxy* ScalarProxy(VexaPluginFramework::ParamProxyMgr& proxies,
                                                   int32_t id);

// Adds `pane` to `parent` with the frame of layout rectangle `id` (set 1000); answers it.
template <class P>
P* AddAt(PluginCompoundPane& parent, InterfaceForPluginSubpane& layout, std::unique_ptr<P> pane,
         int id) {
  P* raw = pane.get();
  std::unique_ptr<PluginSubpane> child(pane.release());
  child->SetFrame(layout.GetLayoutRect(1000, id));
  parent.AddChild(child);
  return raw;
}

// A text pane drawn in the editor's label style.
std::unique_ptr<StringPane> MakeTextPane(double size, const CG::Color& colour, int justification);

}  // namespace Tikkat
