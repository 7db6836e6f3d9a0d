#pragma once
// Assigning a modulator or a macro by dragging: the user presses one of eight connectors
// (Envelope 1, Envelope 2, Envelope Follower, LFO 1, LFO 2, Pattern, Macro 1, Macro 2),
// drags a line in its colour onto a main knob and releases it there; the knob's modulator
// or macro selection then takes the connector's source, as one set-value without a gesture.
// ModAssignHelper runs the drag; it draws nothing itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/params/ParamProxyMgr.h"
#include "gui/controls/IconPane.h"
#include "gui/graphics/Color.h"
#include "gui/graphics/Path.h"
#include "gui/pane/PluginCompoundPane.h"

class KnobPane;

namespace ovrane {

class ModConnectorPane;
class ModLinePane;
class ParamModMacroReadoutAction;
class ReadoutPane;
class RoutingHelper;

class ModAssignHelper : public PluginCompoundPane {
 public:
  // Connectors 0 to 5 are modulators, 6 and 7 macros.
  static constexpr int kMacroConnectors = 6;

  // `panUnit`: the edited variant has Pan (mono to stereo), so knob 9 is the pan unit; else
  // the stereo width unit.
  ModAssignHelper(VexaPluginFramework::ParamProxyMgr& proxies, bool panUnit);

  // Takes part in ordinary hit tests only (never while a button is down).
  bool AcceptsMouse(bool buttonDown) override { return !buttonDown; }

  void AddConnector(ModConnectorPane* connector) { fConnectors.push_back(connector); }
  void AddKnob(KnobPane* knob) { fKnobs.push_back(knob); }
  void AddReadoutAction(ParamModMacroReadoutAction* action) { fReadoutActions.push_back(action); }
  void SetLine(ModLinePane* line) { fLine = line; }
  void SetRoutingHelper(RoutingHelper* helper) { fRoutingHelper = helper; }

  void BeginAssignDrag(ModConnectorPane& connector);
  // `p` in the root pane's coordinates.
  void TrackAssignDrag(const QD::Point& p);
  void EndAssignDrag();
  // A main knob's drag-enter and drag-exit (the knob's MainKnobPaneAction).
  void KnobDragEnter(KnobPane& knob);
  void KnobDragExit(KnobPane& knob);

  // The selection parameter a drop sets: knob 0 to 8 take 46 + k (modulator) or 64 + k
  // (macro), knob 9 pan's (89, 91) or stereo width's (94, 96); -1 for any other knob.
  int32_t GetMainParamModMacroConnectionParamID(const KnobPane* knob, bool modulator) const;
  int ConnectorIndex(const ModConnectorPane* connector) const;

  bool IsDragging() const { return fDraggedConnector != nullptr; }
  ModConnectorPane* GetDraggedConnector() const { return fDraggedConnector; }
  KnobPane* GetDropTarget() const { return fDropTarget; }
  bool IsPanUnit() const { return fPanUnit; }
  const std::vector<ModConnectorPane*>& GetConnectors() const { return fConnectors; }
  const std::vector<KnobPane*>& GetKnobs() const { return fKnobs; }
  const std::vector<ParamModMacroReadoutAction*>& GetReadoutActions() const {
    return fReadoutActions;
  }
  // Connectors under the mouse show their hover look (after a routing drag ends).
  void RaiseHotConnectors();

 private:
  // Helper coordinates, y up from the helper's bottom edge.
  CG::Point CentreOf(PluginSubpane& pane);
  CG::Point FromRoot(const QD::Point& p);
  void SnapLineToKnob();
  void DrawModLine(const CG::Point& end);
  void SetModConnection(KnobPane& knob);
  void RefreshConnectorFrames();
  void SetKnobImages(int32_t image);

  std::vector<ModConnectorPane*> fConnectors;
  std::vector<KnobPane*> fKnobs;
  std::vector<ParamModMacroReadoutAction*> fReadoutActions;
  ModConnectorPane* fDraggedConnector = nullptr;
  KnobPane* fDropTarget = nullptr;
  ModLinePane* fLine = nullptr;
  RoutingHelper* fRoutingHelper = nullptr;
  VexaPluginFramework::ParamProxyMgr& fProxies;
  bool fPanUnit;
  QD::Point fLastPoint;  // the last point seen over the drop target, in helper coordinates
};

// One connector button: frames base + 0 normal, + 1 dimmed, + 2 under the mouse, + 3
// pressed.
class ModConnectorPane : public IconPane {
 public:
  ModConnectorPane(ModAssignHelper& helper, RoutingHelper* routing, ReadoutPane& readout,
                   bool macro, std::shared_ptr<CGIconSet> image, int baseFrame);

  bool AcceptsMouse(bool) override { return true; }
  void SelfPointerEnter(const QD::Point& p, bool buttonDown) override;
  void SelfPointerExit(bool buttonDown) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

  int GetBaseFrame() const { return fBaseFrame; }
  bool IsMacro() const { return fMacro; }
  // The frame of a state offset (0 normal, 1 dimmed, 2 hot, 3 pressed).
  void ShowState(int offset) { SetFrameIndex(fBaseFrame + offset); }

 private:
  bool AnythingDragged() const;

  ModAssignHelper& fHelper;
  RoutingHelper* fRouting;
  ReadoutPane& fReadout;
  bool fMacro;
  int fBaseFrame;
};

// A connector of image "assignbtns" at `baseFrame` (a macro connector above frame 35).
std::unique_ptr<ModConnectorPane> MakeModConnectorPane(ModAssignHelper& helper,
                                                       RoutingHelper* routing, ReadoutPane& readout,
                                                       int baseFrame);

// A line across the editor (from a connector or a routing source to the mouse), stroked 5
// wide; it never takes part in hit tests.
class LinePane : public PluginSubpane {
 public:
  explicit LinePane(const CG::Color& colour) : fColour(colour) {}
  bool AcceptsMouse(bool) override { return false; }
  void Draw(CG::Context& context, const QD::Rect& area) override;

  void SetStart(const CG::Point& p) { fStart = p; }
  const CG::Point& GetStart() const { return fStart; }
  void SetColour(const CG::Color& colour) { fColour = colour; }
  const CG::Color& GetColour() const { return fColour; }
  // The path from the start to `end`; Clear empties it.
  void LineTo(const CG::Point& end);
  void Clear();
  bool HasLine() const { return fHasLine; }
  const CG::Point& GetEnd() const { return fEnd; }

 private:
  CG::Point fStart, fEnd;
  CG::Path fPath;
  CG::Color fColour;
  bool fHasLine = false;
};

// The assignment line, in the dragged connector's half-transparent colour.
class ModLinePane : public LinePane {
 public:
  ModLinePane() : LinePane(CG::Color{0, 0, 0, 1}) {}
};

}  // namespace ovrane
