#include "ModAssign.h"

#include <algorithm>

#include "EditorResources.h"
#include "OvraneParamIds.h"
#include "OvraneStaticData.h"
#include "PaneBuilding.h"
#include "ReadoutPane.h"
#include "RoutingEditor.h"
#include "gui/controls/KnobPane.h"

namespace ovrane {

namespace {

// The frame of a pane in root coordinates.
QD::Rect RootFrame(PluginSubpane& pane) { return pane.GetFrame() + pane.GetRootOffset(); }

QD::Point TopLeftOf(const QD::Rect& r) { return QD::Point(r.top, r.left); }

}  // namespace

// ---- the helper -------------------------------------------------------------------------------

ModAssignHelper::ModAssignHelper(VexaPluginFramework::ParamProxyMgr& proxies, bool panUnit)
    : fProxies(proxies), fPanUnit(panUnit) {}

CG::Point ModAssignHelper::FromRoot(const QD::Point& p) {
  const QD::Point local = p - TopLeftOf(RootFrame(*this));
  return CG::Point(float(local.h), float(GetFrame().Height() - local.v));
}

CG::Point ModAssignHelper::CentreOf(PluginSubpane& pane) {
  const QD::Rect r = RootFrame(pane) - TopLeftOf(RootFrame(*this));
  return CG::Point(float(r.left) + float(r.Width()) / 2,
                   float(GetFrame().Height()) - (float(r.bottom) - float(r.Height()) / 2));
}

int ModAssignHelper::ConnectorIndex(const ModConnectorPane* connector) const {
  auto it = std::find(fConnectors.begin(), fConnectors.end(), connector);
  return it == fConnectors.end() ? -1 : int(it - fConnectors.begin());
}

int32_t ModAssignHelper::GetMainParamModMacroConnectionParamID(const KnobPane* knob,
                                                               bool modulator) const {
  auto it = std::find(fKnobs.begin(), fKnobs.end(), knob);
  if (it == fKnobs.end()) return -1;
  const int32_t k = int32_t(it - fKnobs.begin());
  if (k <= 8) return (modulator ? param::kFirstModulator : param::kFirstMacro) + k;
  if (k == 9) {
    const param::ModulatedIds& unit = fPanUnit ? param::kPanIds : param::kStereoWidthIds;
    return modulator ? unit.modulator : unit.macro;
  }
  return -1;
}

void ModAssignHelper::SetKnobImages(int32_t image) {
  for (KnobPane* knob : fKnobs)
    knob->SetDrawer(std::make_shared<IconKnobDrawer>(RequireBundleImage(image), kKnobFrames,
                                                     kKnobDisabledOpacity));
}

void ModAssignHelper::BeginAssignDrag(ModConnectorPane& connector) {
  const int index = ConnectorIndex(&connector);
  if (index < 0) return;
  fDraggedConnector = &connector;
  fDropTarget = nullptr;
  if (fLine) {
    fLine->SetStart(CentreOf(connector));
    fLine->SetColour(kModSourceLineColors[size_t(index)]);
  }
  // The dragged connector looks pressed, the others dimmed; every main knob lights up.
  for (ModConnectorPane* c : fConnectors) c->ShowState(c == &connector ? 3 : 1);
  SetKnobImages(kKnobWhite);
}

void ModAssignHelper::DrawModLine(const CG::Point& end) {
  if (!fLine) return;
  fLine->LineTo(end);
  fLine->Invalidate();
}

void ModAssignHelper::SnapLineToKnob() {
  if (!fDropTarget) return;
  DrawModLine(CentreOf(*fDropTarget));
  Invalidate();
}

void ModAssignHelper::TrackAssignDrag(const QD::Point& p) {
  if (!fDraggedConnector) return;
  if (fDropTarget) {
    SnapLineToKnob();
    fLastPoint = p - TopLeftOf(RootFrame(*this));
    return;
  }
  DrawModLine(FromRoot(p));
  Invalidate();
}

void ModAssignHelper::KnobDragEnter(KnobPane& knob) {
  if (!fDraggedConnector) return;
  fDropTarget = &knob;
  SnapLineToKnob();
  knob.SetDrawer(std::make_shared<IconKnobDrawer>(
      RequireBundleImage(AssignButtonKnobImage(ConnectorIndex(fDraggedConnector))), kKnobFrames,
      kKnobDisabledOpacity));
}

void ModAssignHelper::KnobDragExit(KnobPane& knob) {
  if (fDropTarget == &knob) fDropTarget = nullptr;
  if (!fDraggedConnector) return;
  DrawModLine(CG::Point(float(fLastPoint.h), float(GetFrame().Height() - fLastPoint.v)));
  knob.SetDrawer(std::make_shared<IconKnobDrawer>(RequireBundleImage(kKnobWhite), kKnobFrames,
                                                  kKnobDisabledOpacity));
}

void ModAssignHelper::SetModConnection(KnobPane& knob) {
  const int c = ConnectorIndex(fDraggedConnector);
  const bool modulator = c < kMacroConnectors;
  const int32_t id = GetMainParamModMacroConnectionParamID(&knob, modulator);
  if (id < 0 || c < 0) return;
  // One set-value, no gesture: the host and every listener follow.
  ScalarProxy(fProxies, id).SetValue(modulator ? c + 1 : c - kMacroConnectors + 1, nullptr);
}

void ModAssignHelper::RefreshConnectorFrames() {
  for (ModConnectorPane* c : fConnectors) c->ShowState(c->IsMouseOver() ? 2 : 0);
  if (fRoutingHelper) fRoutingHelper->RaiseHotSources();
}

void ModAssignHelper::RaiseHotConnectors() {
  for (ModConnectorPane* c : fConnectors)
    if (c->IsMouseOver()) c->ShowState(2);
}

void ModAssignHelper::EndAssignDrag() {
  if (!fDraggedConnector) return;
  if (KnobPane* target = fDropTarget) {
    SetModConnection(*target);
    auto it = std::find(fKnobs.begin(), fKnobs.end(), target);
    const size_t k = size_t(it - fKnobs.begin());
    if (k < fReadoutActions.size() && fReadoutActions[k]) fReadoutActions[k]->Enter();
    fDropTarget = nullptr;
  }
  fDraggedConnector = nullptr;
  RefreshConnectorFrames();
  SetKnobImages(kKnobGray);
  if (fLine) {
    fLine->Clear();
    fLine->Invalidate();
  }
  Invalidate();
}

// ---- connectors -------------------------------------------------------------------------------

ModConnectorPane::ModConnectorPane(ModAssignHelper& helper, RoutingHelper* routing,
                                   ReadoutPane& readout, bool macro,
                                   std::shared_ptr<CGIconSet> image, int baseFrame)
    : IconPane(std::move(image), baseFrame),
      fHelper(helper),
      fRouting(routing),
      fReadout(readout),
      fMacro(macro),
      fBaseFrame(baseFrame) {}

bool ModConnectorPane::AnythingDragged() const {
  return fHelper.IsDragging() || (fRouting && fRouting->HasActiveSource());
}

void ModConnectorPane::SelfPointerEnter(const QD::Point&, bool) {
  if (AnythingDragged()) return;
  ShowState(2);
  fReadout.ShowInstructions(
      fMacro ? ReadoutPane::kMacroInstructions : ReadoutPane::kModInstructions, true);
}

void ModConnectorPane::SelfPointerExit(bool) {
  if (!AnythingDragged()) ShowState(0);
  fReadout.ShowInstructions(
      fMacro ? ReadoutPane::kMacroInstructions : ReadoutPane::kModInstructions, false);
}

bool ModConnectorPane::SelfMouseDown(const QD::Point&, Modifiers) {
  fHelper.BeginAssignDrag(*this);
  return true;
}

std::unique_ptr<ModConnectorPane> MakeModConnectorPane(ModAssignHelper& helper,
                                                       RoutingHelper* routing, ReadoutPane& readout,
                                                       int baseFrame) {
  return std::make_unique<ModConnectorPane>(helper, routing, readout, baseFrame > 35,
                                            RequireBundleImage(kAssignButtonsImage), baseFrame);
}

// ---- lines --------------------------------------------------------------------------------------

void LinePane::LineTo(const CG::Point& end) {
  fEnd = end;
  fPath.Reset();
  fPath.MoveToPoint(fStart.x, fStart.y);
  fPath.AddLineToPoint(end.x, end.y);
  fHasLine = true;
}

void LinePane::Clear() {
  fPath.Reset();
  fHasLine = false;
}

void LinePane::Draw(CG::Context& context, const QD::Rect&) {
  if (!fHasLine) return;
  context.BeginPath();
  context.AddPath(fPath);
  context.SetStrokeColor(fColour.red, fColour.green, fColour.blue, fColour.alpha);
  context.SetLineWidth(5.0f);
  context.StrokePath();
}

}  // namespace ovrane
