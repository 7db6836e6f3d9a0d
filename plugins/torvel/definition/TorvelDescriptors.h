#pragma once
// Value texts of the limiter's knobs, as the host shows them.
#include "core/params/ValueDescriptor.h"

namespace torvel {

// Input and Output Gain: the knob position as decibels, "-∞" at the bottom of the travel;
// number "-24.0", unit "dB", joined as "-24.0dB".
class GainKnob1176Descriptor : public ValueDescriptor {
 public:
  WideString MakeDisplayText(float value) const override;
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;
};

// Attack: "Off" below 0.1, "1.0" from 0.1 up to 1 (the circuit's slowest attack), then the
// position.
class AttackKnob1176Descriptor : public ValueDescriptor {
 public:
  WideString MakeDisplayText(float value) const override;
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;
};

// The position in decibels, single precision (-24 at 5, 0 at 9).
float GainKnobDecibels(float position);
// "%.1f" of a value, whatever the process locale.
WideString OneDecimal(double value);

}  // namespace torvel
