#include "qz7/editor/GraphControls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qz7 {

namespace {

// NaN-safe: a NaN limit or coordinate lands on the lower limit.
float Within(float v, float lo, float hi) {
  if (std::isnan(v)) return lo;
  return std::max(lo, std::min(v, hi));
}

}  // namespace

GraphControlPoint::GraphControlPoint(float minX, float maxX, float minY, float maxY)
    : fMinX(minX), fMaxX(maxX), fMinY(minY), fMaxY(maxY), fX(minX), fY(minY) {}

void GraphControlPoint::SetLimits(float minX, float maxX, float minY, float maxY) {
  fMinX = minX;
  fMaxX = maxX;
  fMinY = minY;
  fMaxY = maxY;
  MoveTo(fX, fY);
}

void GraphControlPoint::MoveTo(float x, float y, Dependent* skip) {
  fX = Within(x, fMinX, fMaxX);
  fY = Within(y, fMinY, fMaxY);
  BroadcastMessage(&GraphControlPointListener::PointMoved, this, fX, fY, skip);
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
