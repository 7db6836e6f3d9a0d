#include "qz7/editor/ModSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "gui/graphics/Context.h"

namespace qz7 {

namespace {

QD::Rect CellFrame(const std::shared_ptr<CGIconSet>& icons) {
  if (!icons) throw std::invalid_argument("slider thumb icons");
  return QD::Rect(0, 0, static_cast<int16_t>(icons->CellHeight()),
                  static_cast<int16_t>(icons->CellWidth()));
}

}  // namespace

StandardModSliderThumb::StandardModSliderThumb(std::shared_ptr<CGIconSet> icons)
    : SliderThumb(CellFrame(icons)), fIcons(std::move(icons)) {}

void ModSliderPane::SetModulationAmount(double amount, Modifiers modifiers) {
  amount = ClampModulationAmount(amount, GetRangeWidth());
  if (amount == fModulation && modifiers.IsNone()) return;
  fModulation = amount;
  Redraw();
  BroadcastMessage(&ModSliderListener::ModulationChanged, this, modifiers);
}

void ModSliderPane::SetModulationBipolar(bool on) {
  fBipolar = on;
  Invalidate();
}

void ModSliderPane::SetModulationVisible(bool on) {
  fVisible = on;
  Invalidate();
}

void ModSliderPane::ShowModulatedValue(double value) {
  if (value == fModulated || (std::isnan(value) && std::isnan(fModulated))) return;
  fModulated = value;
  Invalidate();
}

std::pair<double, double> ModSliderPane::ModulationSpan() const {
  double a = fBipolar ? GetBaseValue() - fModulation : GetBaseValue();
  double b = GetBaseValue() + fModulation;
  GetScale()->Clamp(a);
  GetScale()->Clamp(b);
  return {std::min(a, b), std::max(a, b)};
}

void ModSliderPane::SetRange(double minimum, double maximum) {
  SliderPane::SetRange(minimum, maximum);
  fModulation = ClampModulationAmount(fModulation, GetRangeWidth());
  fDefaultModulation = ClampModulationAmount(fDefaultModulation, GetRangeWidth());
}

// While the amount is edited the pointer stands for base plus amount.
void ModSliderPane::TrackTo(double value, Modifiers modifiers) {
  if (!fEditingModulation) return SliderPane::TrackTo(value, modifiers);
  SetModulationAmount(value - GetBaseValue(), modifiers);
}

double ModSliderPane::TrackedValue() const {
  return fEditingModulation ? GetBaseValue() + fModulation : GetBaseValue();
}

void ModSliderPane::BroadcastValue(Modifiers modifiers) {
  SliderPane::BroadcastValue(modifiers);
  BroadcastMessage(&ModSliderListener::BaseValueChanged, this, modifiers);
}

void ModSliderPane::BroadcastDragBegan(Modifiers modifiers) {
  SliderPane::BroadcastDragBegan(modifiers);
  BroadcastMessage(&ModSliderListener::DragBegan, this, modifiers);
}

void ModSliderPane::BroadcastDragEnded(Modifiers modifiers) {
  SliderPane::BroadcastDragEnded(modifiers);
  BroadcastMessage(&ModSliderListener::DragEnded, this, modifiers);
}

bool ModSliderPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (modifiers.Option()) BroadcastMessage(&ModSliderListener::ModulationDragWillBegin, this);
  fEditingModulation = fVisible && modifiers.Option();
  const bool handled = SliderPane::SelfMouseDown(p, modifiers);
  fEditingModulation = false;
  return handled;
}

void ModSliderPane::Draw(CG::Context& context, const QD::Rect& area) {
  SliderPane::Draw(context, area);
  if (!fVisible) return;
  CG::ContextStateSaver saver(context);
  const auto [lo, hi] = ModulationSpan();
  const QD::Rect& f = GetFrame();
  const bool horizontal = IsHorizontal();
  // The bar runs along the slider's lower (horizontal) or right (vertical) edge, 3 pixels
  // thick, between the thumb centres of its two ends.
  const float start =
      horizontal ? 0.5f * (f.Width() - TravelLength()) : 0.5f * (f.Height() - TravelLength());
  const auto from = start + static_cast<float>(OffsetOfValue(lo));
  const auto to = start + static_cast<float>(OffsetOfValue(hi));
  context.SetRGBFillColor(0.35f, 0.8f, 0.95f, 1.0f);
  if (to > from)
    context.FillRect(horizontal ? CG::Rect(from, 0, to - from, 3)
                                : CG::Rect(static_cast<float>(f.Width()) - 3, from, 3, to - from));
  if (std::isnan(fModulated)) return;
  const auto at = start + static_cast<float>(OffsetOfValue(fModulated));
  context.SetRGBFillColor(1.0f, 1.0f, 1.0f, 1.0f);
  context.FillRect(horizontal ? CG::Rect(at - 1, 0, 2, 5)
                              : CG::Rect(static_cast<float>(f.Width()) - 5, at - 1, 5, 2));
}

}  // namespace qz7
