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
  if (modifiers.Option()) BroadcastMessage(&ModArcSliderListener::ModulationDragWillBegin, this);
  fEditingModulation = fVisible && modifiers.Option();
  const bool handled = ArcSliderPane::SelfMouseDown(p, modifiers);
  fEditingModulation = false;
  return handled;
}

void ModArcSliderPane::SetModulationBipolar(bool on) {
  fBipolar = on;
  Invalidate();
}

void ModArcSliderPane::SetModulationVisible(bool on) {
  fVisible = on;
  Invalidate();
}

void ModArcSliderPane::ShowModulatedValue(double value) {
  if (value == fModulated || (std::isnan(value) && std::isnan(fModulated))) return;
  fModulated = value;
  Invalidate();
}

void ModArcSliderPane::Draw(CG::Context& context, const QD::Rect& area) {
  ArcSliderPane::Draw(context, area);
  if (!fVisible) return;
  const auto& scale = *GetScale();
  const ArcGeometry& g = GetGeometry();
  double low = fBipolar ? GetBaseValue() - fModulation : GetBaseValue();
  double high = GetBaseValue() + fModulation;
  scale.Clamp(low);
  scale.Clamp(high);
  const double from = scale.ValueToPosition(low);
  const double to = scale.ValueToPosition(high);
  if (!std::isnan(from) && !std::isnan(to) && from != to)
    DrawArc(context, from, to, g.outerRadius + 3.0f, 3.0f, CG::Color{0.35f, 0.8f, 0.95f, 1.0f});
  if (std::isnan(fModulated)) return;
  const double at = scale.ValueToPosition(fModulated);
  DrawArc(context, at - 0.01, at + 0.01, g.outerRadius + 3.0f, 5.0f,
          CG::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace qz7
