#include "qz7/editor/ModKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/graphics/Context.h"
#include "qz7/editor/Controllers.h"

namespace qz7 {

ModKnobPane::ModKnobPane(std::shared_ptr<KnobDrawer> drawer, std::shared_ptr<ControlScale> scale)
    : KnobPane(std::move(drawer), std::move(scale)) {
  fRelay.Listen(this);
}

void ModKnobPane::Relay::TurnBegan(KnobPane*, ModifierKeys::Modifiers m) {
  fPane.BroadcastMessage(&ModKnobPaneListener::DragBegan, &fPane, m);
}

void ModKnobPane::Relay::TurnEnded(KnobPane*, ModifierKeys::Modifiers m) {
  fPane.BroadcastMessage(&ModKnobPaneListener::DragEnded, &fPane, m);
}

void ModKnobPane::SetKnobQuietly(double value) {
  ScopedFlag quiet(fQuiet);
  SetValue(value);
}

void ModKnobPane::KnobMoved(Modifiers modifiers) {
  if (fQuiet) return;
  if (!fEditingModulation) {
    BroadcastMessage(&ModKnobPaneListener::BaseValueChanged, this, modifiers);
    return;
  }
  const double amount = ClampModulationAmount(GetValue() - fBase, GetRangeWidth());
  if (amount == fModulation && modifiers.IsNone()) return;
  fModulation = amount;
  BroadcastMessage(&ModKnobPaneListener::ModulationChanged, this, modifiers);
}

void ModKnobPane::SetBaseValue(double value, Modifiers modifiers) {
  if (!fEditingModulation) return SetValue(value, modifiers);
  // The knob stands for base plus amount until the drag ends.
  GetScale()->Clamp(value);
  fBase = value;
}

void ModKnobPane::SetModulationAmount(double amount, Modifiers modifiers) {
  amount = ClampModulationAmount(amount, GetRangeWidth());
  if (amount == fModulation && modifiers.IsNone()) return;
  fModulation = amount;
  if (fEditingModulation) SetKnobQuietly(fBase + fModulation);
  Redraw();
  BroadcastMessage(&ModKnobPaneListener::ModulationChanged, this, modifiers);
}

void ModKnobPane::SetModulationBipolar(bool on) {
  fBipolar = on;
  Invalidate();
}

void ModKnobPane::SetModulationVisible(bool on) {
  fVisible = on;
  Invalidate();
}

void ModKnobPane::SetRange(double minimum, double maximum) {
  KnobPane::SetRange(minimum, maximum);
  fModulation = ClampModulationAmount(fModulation, GetRangeWidth());
  fDefaultModulation = ClampModulationAmount(fDefaultModulation, GetRangeWidth());
}

std::pair<double, double> ModKnobPane::ModulationSpan() const {
  const ControlScale& scale = *GetScale();
  const double base = GetBaseValue();
  double a = fBipolar ? base - fModulation : base;
  double b = base + fModulation;
  scale.Clamp(a);
  scale.Clamp(b);
  const double pa = scale.ValueToPosition(a), pb = scale.ValueToPosition(b);
  return {std::min(pa, pb), std::max(pa, pb)};
}

bool ModKnobPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (modifiers.Option()) BroadcastMessage(&ModKnobPaneListener::ModulationDragWillBegin, this);
  if (!(fVisible && modifiers.Option())) return KnobPane::SelfMouseDown(p, modifiers);
  const double oldDefault = GetDefault();
  fBase = GetValue();
  // Back to the base however the drag ends.
  struct Restore {
    ModKnobPane& pane;
    double oldDefault;
    ~Restore() {
      pane.fEditingModulation = false;
      pane.KnobPane::SetDefault(oldDefault);
      pane.SetKnobQuietly(pane.fBase);
      pane.Redraw();
    }
  } restore{*this, oldDefault};
  fEditingModulation = true;
  // The knob turns as base plus amount; a double click resets the amount.
  KnobPane::SetDefault(fBase + fDefaultModulation);
  SetKnobQuietly(fBase + fModulation);
  return KnobPane::SelfMouseDown(p, modifiers);
}

void ModKnobPane::ShowModulatedValue(double value) {
  if (value == fModulated || (std::isnan(value) && std::isnan(fModulated))) return;
  fModulated = value;
  Invalidate();
}

void ModKnobPane::Draw(CG::Context& context, const QD::Rect& area) {
  KnobPane::Draw(context, area);
  if (!fVisible) return;
  const auto [from, to] = ModulationSpan();
  if (!std::isnan(fModulated)) {
    // The live value: a short white arc on the ring.
    const double at = GetScale()->ValueToPosition(fModulated);
    DrawRing(context, at - 0.012, at + 0.012, CG::Color{1, 1, 1, 1}, 4.0f);
  }
  if (!(to > from)) return;
  DrawRing(context, from, to, fColor, 2.5f);
}

void ModKnobPane::DrawRing(CG::Context& context, double from, double to, CG::Color color,
                           float width) {
  // A ring just inside the frame over the usual 270-degree travel, lowest at lower left.
  CG::ContextStateSaver saver(context);
  const auto w = static_cast<float>(GetFrame().Width());
  const auto h = static_cast<float>(GetFrame().Height());
  const float radius = std::min(w, h) / 2.0f - 1.5f;
  const int steps = std::max(2, static_cast<int>((to - from) * 90.0));
  context.BeginPath();
  for (int i = 0; i <= steps; ++i) {
    const double pos = from + (to - from) * i / steps;
    // Angles on screen clockwise from the right; the context's y runs up.
    const double a = (135.0 + 270.0 * pos) * std::numbers::pi / 180.0;
    const auto x = static_cast<float>(w / 2.0 + radius * std::cos(a));
    const auto y = static_cast<float>(h / 2.0 - radius * std::sin(a));
    if (i == 0)
      context.MoveToPoint(x, y);
    else
      context.AddLineToPoint(x, y);
  }
  context.SetLineWidth(width);
  context.SetLineCap(1);
  context.SetRGBStrokeColor(color.red, color.green, color.blue, color.alpha);
  context.StrokePath();
}

}  // namespace qz7
