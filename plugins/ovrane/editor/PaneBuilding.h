#pragma once
// How the Ovrane editor builds its tree: every new pane is held by one owned pointer until
// its parent adopts it, so nothing is owned twice or lost when a constructor throws; the
// raw pointer comes back for further wiring. Positions come from rectangle set 0 of the
// bundle's "Layout" file.
#include <memory>
#include <stdexcept>

#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"

namespace ovrane {

constexpr int kLayoutSet = 0;

// The pane takes layout rectangle `rectId` as its frame and joins `parent` (the window's
// root when null).
template <class P>
P* AddPaneAtLayoutRect(InterfaceForPluginSubpane& layout, std::unique_ptr<P> pane, int rectId,
                       PluginCompoundPane* parent) {
  P* raw = pane.get();
  layout.AddPaneAtLayoutRect(std::move(pane), kLayoutSet, rectId, parent);
  return raw;
}

// The child joins `parent` with the frame it has.
template <class P>
P* AdoptSubpane(PluginCompoundPane& parent, std::unique_ptr<P> child) {
  P* raw = child.get();
  std::unique_ptr<PluginSubpane> owned(std::move(child));
  parent.AddChild(owned);
  return raw;
}

inline QD::Rect LayoutRect(InterfaceForPluginSubpane& layout, int rectId) {
  return layout.GetLayoutRect(kLayoutSet, rectId);
}

// The editor's proxy of a scalar parameter; throws std::out_of_range "parameter id" for an
// id the edited variant lacks.
inline VexaPluginFramework::ScalarParamProxy& ScalarProxy(
    VexaPluginFramework::ParamProxyMgr& proxies, int32_t id) {
  auto* proxy = dynamic_cast<VexaPluginFramework::ScalarParamProxy*>(proxies.GetProxyById(id));
  if (!proxy) throw std::out_of_range("parameter id");
  return *proxy;
}

// A proxy's value as an integer code (modulator, macro, routing): truncated, NaN as 0.
inline int32_t CodeOf(VexaPluginFramework::ScalarParamProxy& proxy) {
  const double v = proxy.GetValue();
  return v == v && v > -1e9 && v < 1e9 ? static_cast<int32_t>(v) : 0;
}

// A text pane of `text` in `style` on layout rectangle `rectId` of `parent`; dims to half
// while disabled. `vertical` turns the text to run upwards.
StringPane* AddLabel(InterfaceForPluginSubpane& layout, PluginCompoundPane* parent, int rectId,
                     const Text::TextDrawer::Settings& style, const WideString& text,
                     bool vertical = false, float disabledAlpha = 0.5f);

}  // namespace ovrane
