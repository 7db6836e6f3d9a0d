#pragma once
// The routing window: six sources (square wave, octave, input, sub octave, Filter 1,
// Filter 2), each routed to one destination (Filter 1, Filter 2, Amp, Output) by one
// routing parameter. The user drags a line from a source to a destination to route it, or
// clicks a source to clear its routing; pictures show the routings made.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/params/ParamProxyMgr.h"
#include "gui/controls/IconPane.h"
#include "gui/pane/PluginSubpane.h"

namespace ovrane {

class ModAssignHelper;
class SourcePane;

class RoutingHelper : public PluginSubpane, public VexaPluginFramework::ParamProxyListener {
 public:
  RoutingHelper(VexaPluginFramework::ParamProxyMgr& proxies, ModAssignHelper& assign);

  void AddSource(SourcePane* source) { fSources.push_back(source); }

  bool HasActiveSource() const { return fActiveSource != nullptr; }
  // Sources under the mouse show their hover look (after an assignment drag ends).
  void RaiseHotSources();

 private:
  std::vector<SourcePane*> fSources;
  SourcePane* fActiveSource = nullptr;
  VexaPluginFramework::ParamProxyMgr& fProxies;
  ModAssignHelper& fAssign;
};

// A routing source's button: base frame 0 without a routing, 4 with one; + 1 dimmed, + 2
// under the mouse, + 3 pressed.
class SourcePane : public IconPane {
 public:
  SourcePane(std::shared_ptr<CGIconSet> image, int firstFrame)
      : IconPane(std::move(image), firstFrame) {}
  int BaseFrame() const { return GetFrameIndex() >= 4 ? 4 : 0; }
  void ShowState(int offset) { SetFrameIndex(BaseFrame() + offset); }
};

}  // namespace ovrane
