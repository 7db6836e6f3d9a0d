#pragma once
// The attack knob's picture and the readouts' texts of the gain and attack knobs.
#include <memory>

#include "gui/controllers/NumericFormater.h"
#include "gui/controls/KnobDrawer.h"

namespace torvel {

// 54 frames: 0 to 52 sweep Attack 1 to 7, frame 53 is the off position (below 0.1); from 0.1
// up to 1 the knob rests on frame 0.
class AttackKnobDrawer : public KnobDrawer {
 public:
  static constexpr int kFrameCount = 54;
  static constexpr int kOffFrame = 53;

  explicit AttackKnobDrawer(std::shared_ptr<CGIconSet> icons) : fIcons(std::move(icons)) {}
  void Draw(CG::Context& context, const QD::Rect& area) override;
  // `position` is (value − 0) / 7; true when the frame changed.
  bool SetPosition(double position, bool enabled, bool hot) override;
  int CurrentFrame() const { return fFrame; }

 private:
  std::shared_ptr<CGIconSet> fIcons;
  int fFirstFrame = 0;
  int fFrame = 0;
};

// "-∞ dB" at the bottom of the travel, else whole decibels ("-24 dB" at 5, "0 dB" at 9).
class GainKnob1176Formater : public NumericFormater {
 public:
  WideString Format(double value) const override;
};

// "Off", "1.0" from 0.1 up to 1, then "%.1f".
class AttackKnob1176Formater : public NumericFormater {
 public:
  WideString Format(double value) const override;
};

}  // namespace torvel
