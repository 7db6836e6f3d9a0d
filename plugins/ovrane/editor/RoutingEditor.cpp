#include "RoutingEditor.h"

#include <algorithm>

#include "EditorResources.h"
#include "OvraneParamIds.h"
#include "OvraneStaticData.h"
#include "PaneBuilding.h"
#include "ReadoutPane.h"
#include "RoutingCodes.h"

namespace ovrane {

using VexaPluginFramework::ParamProxy;
using VexaPluginFramework::ScalarParamProxy;

namespace {

constexpr int kFirstDestinationFrame = 8;  // at rest; + 1 not allowed, + 2 allowed, + 3 hot
constexpr int kRoutingWindowRect = 119;
constexpr int kRoutingBackdropFrame = 24;

QD::Rect RootFrame(PluginSubpane& pane) { return pane.GetFrame() + pane.GetRootOffset(); }
QD::Point TopLeftOf(const QD::Rect& r) { return QD::Point(r.top, r.left); }

// Filters only route forward: the first destination a source may reach.
int FirstAllowedDestination(int source) { return std::max(0, source - 3); }

}  // namespace

int32_t SourceRoutingId(int source) {
  static constexpr int32_t kIds[kSourceCount] = {param::kSquareRout,  param::kOctaveRout,
                                                 param::kGuitarRout,  param::kSubOctaveRout,
                                                 param::kFilter1Rout, param::kFilter2Rout};
  return kIds[source];
}

RoutingLinePane::RoutingLinePane() : LinePane(kRoutingLineColor) {}

// ---- the helper ---------------------------------------------------------------------------

RoutingHelper::RoutingHelper(VexaPluginFramework::ParamProxyMgr& proxies, ModAssignHelper& assign)
    : fAssign(assign), fProxies(proxies) {
  for (int i = 0; i < kSourceCount; ++i) {
    ScalarParamProxy& proxy = ScalarProxy(proxies, SourceRoutingId(i));
    fRoutingProxies.push_back(&proxy);
    Listen(&proxy);
  }
}

int32_t RoutingHelper::RoutingOf(int source) const {
  return RoutingCodeFromValue(SourceRoutingId(source), fRoutingProxies[size_t(source)]->GetValue());
}

int RoutingHelper::IndexOf(const SourcePane* source) const {
  auto it = std::find(fSources.begin(), fSources.end(), source);
  return it == fSources.end() ? -1 : int(it - fSources.begin());
}

void RoutingHelper::AddIndicator(IconPane* indicator) {
  fIndicators.push_back(indicator);
  ShowRouting(int(fIndicators.size()) - 1);
}

CG::Point RoutingHelper::FromRoot(const QD::Point& p) {
  const QD::Point local = p - TopLeftOf(RootFrame(*this));
  return CG::Point(float(local.h), float(GetFrame().Height() - local.v));
}

CG::Point RoutingHelper::CentreOf(PluginSubpane& pane) {
  const QD::Rect r = RootFrame(pane) - TopLeftOf(RootFrame(*this));
  return CG::Point(float(r.left) + float(r.Width()) / 2,
                   float(GetFrame().Height()) - (float(r.bottom) - float(r.Height()) / 2));
}

DestinationPane* RoutingHelper::DestinationAt(const QD::Point& p) {
  for (DestinationPane* d : fDestinations)
    if (RootFrame(*d).Contains(p)) return d;
  return nullptr;
}

void RoutingHelper::ShowRouting(int source) {
  if (source < 0 || source >= kSourceCount) return;
  const int32_t code = RoutingOf(source);
  if (size_t(source) < fSources.size()) fSources[size_t(source)]->ShowState(code != 0, 0);
  if (size_t(source) < fIndicators.size()) {
    IconPane* indicator = fIndicators[size_t(source)];
    if (code != 0) indicator->SetFrameIndex(code + 4 * source - 1);
    indicator->SetVisible(code != 0);
  }
}

void RoutingHelper::ValueChanged(const ParamProxy* proxy) {
  for (int i = 0; i < kSourceCount; ++i)
    if (fRoutingProxies[size_t(i)] == proxy) ShowRouting(i);
}

void RoutingHelper::BeginRoutingDrag(SourcePane& source) {
  const int k = IndexOf(&source);
  if (k < 0) return;
  fActiveSource = &source;
  fMoved = false;
  if (fLine) {
    const CG::Point c = CentreOf(source);
    fLine->SetStart(CG::Point(c.x + 2.0f, c.y + 2.0f));
  }
  for (SourcePane* s : fSources) s->ShowState(s->IsShownRouted(), s == &source ? 3 : 1);
  const int first = FirstAllowedDestination(k);
  for (int d = 0; d < int(fDestinations.size()); ++d) fDestinations[size_t(d)]->Arm(d >= first);
}

void RoutingHelper::TrackRoutingDrag(const QD::Point& p) {
  if (!fActiveSource) return;
  fMoved = true;
  DestinationPane* d = DestinationAt(p);
  const CG::Point end = d && d->IsArmed() ? CentreOf(*d) : FromRoot(p);
  if (fLine) {
    fLine->LineTo(end);
    fLine->Invalidate();
  }
  Invalidate();
}

void RoutingHelper::SetRouting(DestinationPane* destination) {
  const int k = IndexOf(fActiveSource);
  if (k < 0) return;
  int32_t code = kRoutedNowhere;
  if (destination) {
    auto it = std::find(fDestinations.begin(), fDestinations.end(), destination);
    code = int32_t(it - fDestinations.begin()) + 1;
  }
  // One set-value, no gesture; the listeners (this helper among them) follow.
  fRoutingProxies[size_t(k)]->SetValue(RoutingValueFromCode(SourceRoutingId(k), code), nullptr);
}

void RoutingHelper::RefreshSourceFrames() {
  for (int i = 0; i < int(fSources.size()); ++i)
    fSources[size_t(i)]->ShowState(RoutingOf(i) != 0, fSources[size_t(i)]->IsMouseOver() ? 2 : 0);
  fAssign.RaiseHotConnectors();
}

void RoutingHelper::EndRoutingDrag(const QD::Point& p) {
  if (!fActiveSource) return;
  if (fMoved) {
    // A release anywhere but on an allowed destination changes nothing.
    DestinationPane* d = DestinationAt(p);
    if (d && d->IsArmed()) SetRouting(d);
  } else {
    SetRouting(nullptr);  // a click clears the routing
  }
  fActiveSource = nullptr;
  fMoved = false;
  RefreshSourceFrames();
  for (DestinationPane* d : fDestinations) d->Disarm();
  if (fLine) {
    fLine->Clear();
    fLine->Invalidate();
  }
  Invalidate();
}

void RoutingHelper::RaiseHotSources() {
  for (int i = 0; i < int(fSources.size()); ++i)
    if (fSources[size_t(i)]->IsMouseOver()) fSources[size_t(i)]->ShowState(RoutingOf(i) != 0, 2);
}

bool RoutingHelper::MouseUp(const QD::Point& p, Modifiers) {
  return EndDrags(this, &fAssign, p + GetRootOffset());
}

void RoutingHelper::SelfPointerMove(const QD::Point& p, bool buttonDown) {
  if (buttonDown) TrackDrags(this, &fAssign, p + GetRootOffset(), true);
}

bool TrackDrags(RoutingHelper* routing, ModAssignHelper* assign, const QD::Point& rootPoint,
                bool buttonDown) {
  if (routing && routing->HasActiveSource()) {
    if (buttonDown)
      routing->TrackRoutingDrag(rootPoint);
    else
      routing->EndRoutingDrag(rootPoint);
    return true;
  }
  if (buttonDown && assign && assign->IsDragging()) {
    assign->TrackAssignDrag(rootPoint);
    return true;
  }
  return false;
}

bool EndDrags(RoutingHelper* routing, ModAssignHelper* assign, const QD::Point& rootPoint) {
  if (routing && routing->HasActiveSource()) {
    routing->EndRoutingDrag(rootPoint);
    return true;
  }
  if (assign && assign->IsDragging()) {
    assign->EndAssignDrag();
    return true;
  }
  return false;
}

// ---- sources and destinations -------------------------------------------------------------

SourcePane::SourcePane(RoutingHelper& routing, ModAssignHelper& assign, ReadoutPane& readout,
                       std::shared_ptr<CGIconSet> image, int firstFrame)
    : IconPane(std::move(image), firstFrame),
      fRouting(routing),
      fAssign(assign),
      fReadout(readout) {}

bool SourcePane::AnythingDragged() const {
  return fAssign.IsDragging() || fRouting.HasActiveSource();
}

void SourcePane::SelfPointerEnter(const QD::Point&, bool) {
  if (AnythingDragged()) return;
  ShowState(IsShownRouted(), 2);
  fReadout.ShowInstructions(ReadoutPane::kSourceInstructions, true);
}

void SourcePane::SelfPointerExit(bool) {
  if (!AnythingDragged()) ShowState(IsShownRouted(), 0);
  fReadout.ShowInstructions(ReadoutPane::kSourceInstructions, false);
}

bool SourcePane::SelfMouseDown(const QD::Point&, Modifiers) {
  fRouting.BeginRoutingDrag(*this);
  return true;
}

DestinationPane::DestinationPane(RoutingHelper& routing, std::shared_ptr<CGIconSet> image,
                                 int frame)
    : IconPane(std::move(image), frame), fRouting(routing) {}

void DestinationPane::Arm(bool allowed) {
  fArmed = allowed;
  SetFrameIndex(kFirstDestinationFrame + (allowed ? 2 : 1));
}

void DestinationPane::Disarm() {
  fArmed = false;
  SetFrameIndex(kFirstDestinationFrame);
}

void DestinationPane::SelfPointerEnter(const QD::Point&, bool buttonDown) {
  if (buttonDown && fRouting.HasActiveSource() && fArmed) SetFrameIndex(kFirstDestinationFrame + 3);
}

void DestinationPane::SelfPointerExit(bool buttonDown) {
  if (buttonDown && fRouting.HasActiveSource() && fArmed) SetFrameIndex(kFirstDestinationFrame + 2);
}

std::unique_ptr<SourcePane> MakeSourcePane(RoutingHelper& routing, ModAssignHelper& assign,
                                           ReadoutPane& readout, int source,
                                           VexaPluginFramework::ParamProxyMgr& proxies) {
  const int32_t id = SourceRoutingId(source);
  const bool routed = RoutingCodeFromValue(id, ScalarProxy(proxies, id).GetValue()) != 0;
  return std::make_unique<SourcePane>(routing, assign, readout,
                                      RequireBundleImage(kAssignButtonsImage), routed ? 4 : 0);
}

void BuildRoutingIndicators(PluginCompoundPane& parent, InterfaceForPluginSubpane& layout,
                            RoutingHelper& routing) {
  for (int i = 0; i < kSourceCount; ++i)
    routing.AddIndicator(AddPaneAtLayoutRect(
        layout, std::make_unique<IconPane>(RequireBundleImage(kRoutingAssignmentsImage), 4 * i),
        kRoutingWindowRect, &parent));
}

// ---- dimming ------------------------------------------------------------------------------

std::array<bool, kDimmingBoxes> DimmedModules(const std::array<int32_t, kSourceCount>& codes) {
  enum { kFilter1Box = 4, kFilter2Box = 5, kAmpBox = 6, kOutBox = 7, kOutBox2 = 8 };
  std::array<bool, kDimmingBoxes> dimmed;
  dimmed.fill(true);
  const int32_t f1 = codes[4], f2 = codes[5];
  const bool filter2Out = f2 == kRoutedIntoAmp || f2 == kRoutedToOutput;
  const bool filter1Out =
      f1 == kRoutedIntoAmp || f1 == kRoutedToOutput || (f1 == kRoutedIntoFilter2 && filter2Out);
  auto clear = [&](int box) { dimmed[size_t(box)] = false; };
  for (int voice = 0; voice < 4; ++voice) {
    switch (codes[size_t(voice)]) {
      case kRoutedToOutput:
        clear(voice);
        clear(kOutBox);
        break;
      case kRoutedIntoAmp:
        clear(voice);
        clear(kOutBox);
        clear(kAmpBox);
        break;
      case kRoutedIntoFilter1:
        if (!filter1Out) break;
        clear(voice);
        clear(kFilter1Box);
        clear(kOutBox);
        if (f1 == kRoutedIntoFilter2) {
          clear(kFilter2Box);
          if (f2 == kRoutedIntoAmp) clear(kAmpBox);
        } else if (f1 == kRoutedIntoAmp) {
          clear(kAmpBox);
        }
        break;
      case kRoutedIntoFilter2:
        if (!filter2Out) break;
        clear(voice);
        clear(kFilter2Box);
        clear(kOutBox);
        if (f2 == kRoutedIntoAmp) clear(kAmpBox);
        break;
      default: break;
    }
  }
  dimmed[kOutBox2] = dimmed[kOutBox];
  return dimmed;
}

namespace {
CG::Color BoxColour(bool dimmed) {
  return MakeColor(0.11f, 0.118f, 0.122f, dimmed ? DimmingModuleBoxes::kDimmedAlpha : 0.0f);
}
}  // namespace

DimmingModuleBoxes::DimmingModuleBoxes(InterfaceForPluginSubpane& layout,
                                       VexaPluginFramework::ParamProxyMgr& proxies) {
  for (int i = 0; i < kSourceCount; ++i) {
    fProxies[size_t(i)] = &ScalarProxy(proxies, SourceRoutingId(i));
    Listen(fProxies[size_t(i)]);
  }
  const std::array<bool, kDimmingBoxes> dimmed = Compute();
  for (int b = 0; b < kDimmingBoxes; ++b)
    fBoxes[size_t(b)] = AddPaneAtLayoutRect(
        layout, std::make_unique<BlockPane>(BoxColour(dimmed[size_t(b)])), 99 + b, this);
}

std::array<bool, kDimmingBoxes> DimmingModuleBoxes::Compute() {
  std::array<int32_t, kSourceCount> codes{};
  for (int i = 0; i < kSourceCount; ++i)
    codes[size_t(i)] = RoutingCodeFromValue(SourceRoutingId(i), fProxies[size_t(i)]->GetValue());
  return DimmedModules(codes);
}

void DimmingModuleBoxes::ValueChanged(const ParamProxy*) {
  const std::array<bool, kDimmingBoxes> dimmed = Compute();
  for (int b = 0; b < kDimmingBoxes; ++b) fBoxes[size_t(b)]->SetColor(BoxColour(dimmed[size_t(b)]));
}

}  // namespace ovrane
