#include "qz7/editor/GraphControls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "qz7/editor/GraphPane.h"

namespace qz7 {

namespace {

// NaN-safe: a NaN limit or coordinate lands on the lower limit.
float Within(float v, float lo, float hi) {
  if (std::isnan(v)) return lo;
  return std::max(lo, std::min(v, hi));
}

}  // namespace

GraphControlPoint::GraphControlPoint()
    : fMinX(-std::numeric_limits<float>::infinity()),
      fMaxX(std::numeric_limits<float>::infinity()),
      fMinY(-std::numeric_limits<float>::infinity()),
      fMaxY(std::numeric_limits<float>::infinity()),
      fX(0.0f),
      fY(0.0f) {}

GraphControlPoint::GraphControlPoint(float minX, float maxX, float minY, float maxY)
    : fMinX(minX), fMaxX(maxX), fMinY(minY), fMaxY(maxY), fX(minX), fY(minY) {}

void GraphControlPoint::SetLimits(float minX, float maxX, float minY, float maxY) {
  fMinX = minX;
  fMaxX = maxX;
  fMinY = minY;
  fMaxY = maxY;
  Clamp();
}

void GraphControlPoint::GetLimits(float& minX, float& maxX, float& minY, float& maxY) const {
  minX = fMinX;
  maxX = fMaxX;
  minY = fMinY;
  maxY = fMaxY;
}

void GraphControlPoint::MoveTo(float x, float y, Dependent* skip) {
  fX = x;
  fY = y;
  Clamp();
  BroadcastMessage(&GraphControlPointListener::PointMoved, this, fX, fY, skip);
}

// New limits only hold the point; its listeners hear of moves, so that a controller never
// writes a value that merely followed a limit (its owner refreshes it instead).
void GraphControlPoint::Clamp() {
  fX = Within(fX, fMinX, fMaxX);
  fY = Within(fY, fMinY, fMaxY);
  if (fPane != nullptr) {
    // Held where it can be seen: the visible axes bound it as well.
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    fPane->GetVisibleLimits(x0, x1, y0, y1);
    fX = Within(fX, x0, x1);
    fY = Within(fY, y0, y1);
    fPane->PointChanged();
  }
}

void GraphControlPoint::DragTo(float x, float y) {
  ConstrainMove(x, y);
  MoveTo(x, y);
}

void GraphControlPoint::SetVisible(bool on) {
  if (on == fVisible) return;
  fVisible = on;
  if (fPane != nullptr) fPane->PointChanged();
}

void GraphControlPoint::SetPane(GraphPane* pane) {
  fPane = pane;
  Clamp();
}

GraphControlPointController::GraphControlPointController(Parameter* parameter,
                                                         GraphControlPoint* point)
    : TypedController(parameter), fPoint(point) {
  UpdateFromParameter();
  Listen(fPoint);
}

void GraphControlPointController::UpdateFromParameter() {
  const FloatPair v = fParameter->GetValue();
  if (ValuesDiffer(v.first, fPoint->GetX()) || ValuesDiffer(v.second, fPoint->GetY()))
    SetPaneValue(v);
}

void GraphControlPointController::PointMoved(GraphControlPoint*, float, float) {
  const FloatPair shown = GetPaneValue();
  const FloatPair v = fParameter->GetValue();
  if (shown.first == v.first && shown.second == v.second) return;
  fParameter->SetValue(shown, 0, this);
}

HorizontalGraphControlPointController::HorizontalGraphControlPointController(
    Parameter* parameter, GraphControlPoint* point)
    : TypedController(parameter), fPoint(point) {
  UpdateFromParameter();
  Listen(fPoint);
}

void HorizontalGraphControlPointController::UpdateFromParameter() {
  const float v = fParameter->GetValue();
  if (ValuesDiffer(v, fPoint->GetX())) SetPaneValue(v);
}

void HorizontalGraphControlPointController::PointMoved(GraphControlPoint*, float, float) {
  const float x = fPoint->GetX();
  if (x == fParameter->GetValue()) return;
  fParameter->SetValue(x, 0, this);
}

PaneSwitcher::PaneSwitcher(std::vector<PluginSubpane*> pages,
                           TypedParameterInterface<int32_t>* parameter,
                           std::unique_ptr<Mapping> mapping)
    : fPages(std::move(pages)), fParameter(parameter), fMapping(std::move(mapping)) {
  if (fPages.empty() || !fMapping) throw std::invalid_argument("pane switcher");
  ShowMapped();
  fParameter->AddListener(this);
  fParameter->Retain();
}

PaneSwitcher::~PaneSwitcher() { fParameter->Release(); }

void PaneSwitcher::ShowMapped() {
  const int page = fMapping->Map(fParameter->GetValue());
  fShown = page >= 0 && page < static_cast<int>(fPages.size()) ? page : -1;
  for (size_t i = 0; i < fPages.size(); ++i) fPages[i]->SetVisible(static_cast<int>(i) == fShown);
}

}  // namespace qz7
