#pragma once
// A knob that shows a modulation amount beside its base value, as a ring segment around the
// knob from the base value to base plus amount (both sides when bipolar). A drag with Alt
// held turns the knob as base plus amount and edits the amount; the knob shows the base again
// when the drag ends.
#include <limits>
#include <utility>

#include "gui/controls/KnobPane.h"
#include "qz7/editor/ModArcSlider.h"

namespace qz7 {

class ModKnobPane;

using ModKnobPaneListener = ModControlListener<ModKnobPane>;

class ModKnobPane : public KnobPane {
 public:
  ModKnobPane(std::shared_ptr<KnobDrawer> drawer, std::shared_ptr<ControlScale> scale);

  double GetBaseValue() const { return fEditingModulation ? fBase : GetValue(); }
  void SetBaseValue(double value, Modifiers modifiers);
  double GetModulationAmount() const { return fModulation; }
  // Clamped to minus to plus the range's width; unchanged with no modifiers tells nothing.
  void SetModulationAmount(double amount, Modifiers modifiers);
  void SetDefaultModulationAmount(double amount) {
    fDefaultModulation = ClampModulationAmount(amount, GetRangeWidth());
  }
  double GetDefaultModulationAmount() const { return fDefaultModulation; }
  double GetRangeWidth() const { return GetScale()->GetMax() - GetScale()->GetMin(); }
  bool EditsModulation() const { return fEditingModulation; }
  void SetModulationBipolar(bool on);
  void SetModulationVisible(bool on);
  // The ring's ends as positions 0..1 along the knob's travel, the lower first.
  std::pair<double, double> ModulationSpan() const;
  void SetModulationColor(CG::Color color) { fColor = color; }
  bool IsModulationVisible() const { return fVisible; }
  bool IsModulationBipolar() const { return fBipolar; }
  // Where the modulation stands now, marked on the ring; NaN for none.
  void ShowModulatedValue(double value);
  double GetModulatedValue() const { return fModulated; }

  void SetRange(double minimum, double maximum) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;

 private:
  // The knob's own messages, told on as base or amount changes.
  class Relay final : public KnobListener {
   public:
    explicit Relay(ModKnobPane& pane) : fPane(pane) {}
    void ValueChanged(KnobPane*, ModifierKeys::Modifiers m) override { fPane.KnobMoved(m); }
    void TurnBegan(KnobPane*, ModifierKeys::Modifiers m) override;
    void TurnEnded(KnobPane*, ModifierKeys::Modifiers m) override;

   private:
    ModKnobPane& fPane;
  };
  void KnobMoved(Modifiers modifiers);
  void DrawRing(CG::Context& context, double from, double to, CG::Color color, float width);
  // Sets the knob without telling anybody.
  void SetKnobQuietly(double value);

  Relay fRelay{*this};
  double fBase = 0.0;
  double fModulation = 0.0;
  double fDefaultModulation = 0.0;
  bool fBipolar = false;
  bool fVisible = true;
  bool fEditingModulation = false;
  bool fQuiet = false;
  double fModulated = std::numeric_limits<double>::quiet_NaN();
  CG::Color fColor{0.35f, 0.8f, 0.95f, 1.0f};
};

}  // namespace qz7
