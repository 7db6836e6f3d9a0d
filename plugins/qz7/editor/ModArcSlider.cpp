#include "qz7/editor/ModArcSlider.h"

#include <algorithm>
#include <cmath>

#include "gui/graphics/Context.h"

namespace qz7 {

double ClampModulationAmount(double amount, double width) {
  if (std::isnan(amount)) return width;
  return std::clamp(amount, -width, width);
}

double ModArcSliderPane::ClampAmount(double amount) const {
  return ClampModulationAmount(amount, GetRangeWidth());
}

void ModArcSliderPane::SetModulationAmount(double amount, Modifiers modifiers) {
  amount = ClampAmount(amount);
  if (amount == fModulation && modifiers.IsNone()) return;
  fModulation = amount;
  Redraw();
  BroadcastMessage(&ModArcSliderListener::ModulationChanged, this, modifiers);
}

void ModArcSliderPane::SetRange(double minimum, double maximum) {
  ArcSliderPane::SetRange(minimum, maximum);
  fModulation = ClampAmount(fModulation);
  fDefaultModulation = ClampAmount(fDefaultModulation);
}

void ModArcSliderPane::BroadcastValue(Modifiers modifiers) {
  ArcSliderPane::BroadcastValue(modifiers);
  BroadcastMessage(&ModArcSliderListener::BaseValueChanged, this, modifiers);
}

// While the amount is edited the thumb stands for base plus amount.
void ModArcSliderPane::SetPosition(double position, Modifiers modifiers) {
  if (!fEditingModulation) return ArcSliderPane::SetPosition(position, modifiers);
  const double target = GetScale()->PositionToValue(std::clamp(position, 0.0, 1.0));
  SetModulationAmount(target - GetBaseValue(), modifiers);
}

void ModArcSliderPane::StepBy(int pixels, Modifiers modifiers) {
  if (!fEditingModulation) return ArcSliderPane::StepBy(pixels, modifiers);
  if (pixels == 0) return;
  const double base = GetBaseValue();
  SetModulationAmount(GetScale()->FineStepBy(base + fModulation, pixels) - base, modifiers);
}

void ModArcSliderPane::SetToDefault(Modifiers modifiers) {
  if (fEditingModulation)
    SetModulationAmount(fDefaultModulation, modifiers);
  else
    ArcSliderPane::SetToDefault(modifiers);
}

void ModArcSliderPane::BroadcastDragBegan(Modifiers modifiers) {
  ArcSliderPane::BroadcastDragBegan(modifiers);
  BroadcastMessage(&ModArcSliderListener::DragBegan, this, modifiers);
}

void ModArcSliderPane::BroadcastDragEnded(Modifiers modifiers) {
  ArcSliderPane::BroadcastDragEnded(modifiers);
  BroadcastMessage(&ModArcSliderListener::DragEnded, this, modifiers);
}

bool ModArcSliderPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  fEditingModulation = modifiers.Shift();
  const bool handled = ArcSliderPane::SelfMouseDown(p, modifiers);
  fEditingModulation = false;
  return handled;
}

void ModArcSliderPane::Draw(CG::Context& context, const QD::Rect& area) {
  ArcSliderPane::Draw(context, area);
  const auto& scale = *GetScale();
  const double from = scale.ValueToPosition(GetBaseValue());
  double target = GetBaseValue() + fModulation;
  scale.Clamp(target);
  const double to = scale.ValueToPosition(target);
  if (std::isnan(from) || std::isnan(to) || from == to) return;
  const ArcGeometry& g = GetGeometry();
  DrawArc(context, from, to, g.outerRadius + 3.0f, 3.0f, CG::Color{0.35f, 0.8f, 0.95f, 1.0f});
}

}  // namespace qz7
