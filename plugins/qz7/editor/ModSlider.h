#pragma once
// A straight slider that shows a modulation amount beside its base value: a bar along the
// track from the base value to base plus amount, or to both sides of the base when the
// modulation is bipolar. A drag with Alt held edits the amount instead of the base.
#include <limits>
#include <utility>

#include "qz7/editor/ModArcSlider.h"
#include "qz7/editor/Slider.h"

namespace qz7 {

class ModSliderPane;

// A thumb drawn from the first frame of an icon set, the size of that frame.
class StandardModSliderThumb final : public SliderThumb {
 public:
  explicit StandardModSliderThumb(std::shared_ptr<CGIconSet> icons);
  void Draw(CG::Context& context, const CG::Rect& at) override {
    fIcons->DrawFrame(context, 0, at);
  }

 private:
  std::shared_ptr<CGIconSet> fIcons;
};

using ModSliderListener = ModControlListener<ModSliderPane>;

class ModSliderPane : public SliderPane {
 public:
  using SliderPane::SliderPane;

  double GetBaseValue() const { return GetValue(); }
  void SetBaseValue(double value, Modifiers modifiers) { SetValue(value, modifiers); }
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
  bool IsModulationVisible() const { return fVisible; }
  bool IsModulationBipolar() const { return fBipolar; }
  // Where the modulation stands now, marked on the bar; NaN for none.
  void ShowModulatedValue(double value);
  double GetModulatedValue() const { return fModulated; }
  // The bar's ends as values, the lower first, clamped to the range.
  std::pair<double, double> ModulationSpan() const;

  void SetRange(double minimum, double maximum) override;
  void TrackTo(double value, Modifiers modifiers) override;
  double TrackedValue() const override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;

 protected:
  void BroadcastValue(Modifiers modifiers) override;
  void BroadcastDragBegan(Modifiers modifiers) override;
  void BroadcastDragEnded(Modifiers modifiers) override;

 private:
  double fModulation = 0.0;
  double fDefaultModulation = 0.0;
  double fModulated = std::numeric_limits<double>::quiet_NaN();
  bool fBipolar = false;
  bool fVisible = true;
  bool fEditingModulation = false;
};

}  // namespace qz7
