#pragma once
// The routing window: six sources (square wave, octave, input, sub octave, Filter 1,
// Filter 2), each routed to one destination (Filter 1, Filter 2, Amp, Output) by one routing
// parameter. The user drags a line from a source to a destination to route it, or clicks a
// source to clear its routing; a picture per source shows where it goes, and a filter only
// routes forward. Routings made by the host show the same way.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ModAssign.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/IconPane.h"
#include "gui/pane/PluginCompoundPane.h"

class BlockPane;

namespace ovrane {

class ReadoutPane;
class SourcePane;
class DestinationPane;

// Source index 0 to 5 and its routing parameter (85, 84, 83, 82, 86, 87).
constexpr int kSourceCount = 6;
constexpr int kDestinationCount = 4;
int32_t SourceRoutingId(int source);

// The routing line, in the half-transparent routing red.
class RoutingLinePane : public LinePane {
 public:
  RoutingLinePane();
};

class RoutingHelper : public PluginSubpane, public VexaPluginFramework::ParamProxyListener {
 public:
  RoutingHelper(VexaPluginFramework::ParamProxyMgr& proxies, ModAssignHelper& assign);

  // Takes part in hit tests for a press, and during a drag only while a source is pressed.
  bool AcceptsMouse(bool buttonDown) override { return !buttonDown || fActiveSource; }
  bool MouseUp(const QD::Point& p, Modifiers modifiers) override;
  void SelfPointerMove(const QD::Point& p, bool buttonDown) override;
  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override;

  void AddSource(SourcePane* source) { fSources.push_back(source); }
  void AddDestination(DestinationPane* destination) { fDestinations.push_back(destination); }
  void AddIndicator(IconPane* indicator);
  void SetLine(RoutingLinePane* line) { fLine = line; }

  void BeginRoutingDrag(SourcePane& source);
  // `p` in the root pane's coordinates.
  void TrackRoutingDrag(const QD::Point& p);
  void EndRoutingDrag(const QD::Point& p);

  bool HasActiveSource() const { return fActiveSource != nullptr; }
  SourcePane* GetActiveSource() const { return fActiveSource; }
  // The routing code of a source (0 none, 1 Filter 1, 2 Filter 2, 3 Amp, 4 Output).
  int32_t RoutingOf(int source) const;
  // Sources under the mouse show their hover look (after an assignment drag ends).
  void RaiseHotSources();
  const std::vector<SourcePane*>& GetSources() const { return fSources; }
  const std::vector<DestinationPane*>& GetDestinations() const { return fDestinations; }
  const std::vector<IconPane*>& GetIndicators() const { return fIndicators; }
  ModAssignHelper& GetAssign() const { return fAssign; }

 private:
  int IndexOf(const SourcePane* source) const;
  // A destination whose frame holds the root point, or none.
  DestinationPane* DestinationAt(const QD::Point& p);
  CG::Point FromRoot(const QD::Point& p);
  CG::Point CentreOf(PluginSubpane& pane);
  void SetRouting(DestinationPane* destination);
  void ShowRouting(int source);
  void RefreshSourceFrames();

  std::vector<SourcePane*> fSources;
  std::vector<DestinationPane*> fDestinations;
  std::vector<IconPane*> fIndicators;
  std::vector<VexaPluginFramework::ScalarParamProxy*> fRoutingProxies;
  SourcePane* fActiveSource = nullptr;
  RoutingLinePane* fLine = nullptr;
  ModAssignHelper& fAssign;
  VexaPluginFramework::ParamProxyMgr& fProxies;
  bool fMoved = false;
};

// A source's button: frames from a base (0 without a routing, 4 with one): + 1 dimmed, + 2
// under the mouse, + 3 pressed.
class SourcePane : public IconPane {
 public:
  SourcePane(RoutingHelper& routing, ModAssignHelper& assign, ReadoutPane& readout,
             std::shared_ptr<CGIconSet> image, int firstFrame);

  bool AcceptsMouse(bool) override { return true; }
  void SelfPointerEnter(const QD::Point& p, bool buttonDown) override;
  void SelfPointerExit(bool buttonDown) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

  // `routed` picks the base frame; `offset` the state.
  void ShowState(bool routed, int offset) { SetFrameIndex((routed ? 4 : 0) + offset); }
  bool IsShownRouted() const { return GetFrameIndex() >= 4; }

 private:
  bool AnythingDragged() const;

  RoutingHelper& fRouting;
  ModAssignHelper& fAssign;
  ReadoutPane& fReadout;
};

// A destination's button: frame 8 at rest, 9 not allowed for the pressed source, 10 allowed,
// 11 allowed and under the mouse. It never takes a press.
class DestinationPane : public IconPane {
 public:
  DestinationPane(RoutingHelper& routing, std::shared_ptr<CGIconSet> image, int frame);

  bool AcceptsMouse(bool buttonDown) override { return buttonDown; }
  void SelfPointerEnter(const QD::Point& p, bool buttonDown) override;
  void SelfPointerExit(bool buttonDown) override;

  void Arm(bool allowed);
  void Disarm();
  bool IsArmed() const { return fArmed; }

 private:
  RoutingHelper& fRouting;
  bool fArmed = false;
};

// Source `source`'s button, showing whether it is routed.
std::unique_ptr<SourcePane> MakeSourcePane(RoutingHelper& routing, ModAssignHelper& assign,
                                           ReadoutPane& readout, int source,
                                           VexaPluginFramework::ParamProxyMgr& proxies);
// The six pictures of where each source goes, on the routing window (rectangle 119) in
// `parent`.
void BuildRoutingIndicators(PluginCompoundPane& parent, InterfaceForPluginSubpane& layout,
                            RoutingHelper& routing);

// The editor's mouse at its root: a move with the button down drags the routing line while
// a source is pressed, else the assignment line; a release (or a move without the button
// while a source is pressed) ends the drag. True when a drag took the event.
bool TrackDrags(RoutingHelper* routing, ModAssignHelper* assign, const QD::Point& rootPoint,
                bool buttonDown);
bool EndDrags(RoutingHelper* routing, ModAssignHelper* assign, const QD::Point& rootPoint);

// ---- dimming ------------------------------------------------------------------------------

// The nine boxes over the modules: square wave, octave, input, sub octave, Filter 1,
// Filter 2, Amp, and the output twice.
constexpr int kDimmingBoxes = 9;
// Which modules carry no signal to the output, from the six routing codes in source order.
std::array<bool, kDimmingBoxes> DimmedModules(const std::array<int32_t, kSourceCount>& codes);

class DimmingModuleBoxes : public PluginCompoundPane,
                           public VexaPluginFramework::ParamProxyListener {
 public:
  static constexpr float kDimmedAlpha = 0.8f;

  DimmingModuleBoxes(InterfaceForPluginSubpane& layout,
                     VexaPluginFramework::ParamProxyMgr& proxies);
  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override;

  BlockPane* GetBox(int box) const { return fBoxes[size_t(box)]; }

 private:
  std::array<bool, kDimmingBoxes> Compute();

  std::array<VexaPluginFramework::ScalarParamProxy*, kSourceCount> fProxies{};
  std::array<BlockPane*, kDimmingBoxes> fBoxes{};
};

}  // namespace ovrane
