#pragma once
// The readouts' texts: percentages of a setting's range that can be typed back, and the master
// volume in decibels.
#include "ValueTexts.h"
#include "editvalue/ValueFormater.h"

namespace drommel {

// "37%" for 0.37 of 0..1, and for a sweep frequency the percentage of its log2 range; typed
// text reads back the same way ("37" gives 0.37). Steps by 0.05 of the value.
class PercentFormater : public CStyleValueFormater {
 public:
  PercentFormater() : CStyleValueFormater("%.0f%%", 0.05) {}
  float TextToValue(const WideString& text) const override;
  WideString ValueToText(double value) const override;
};

// "-∞ dB" at 0, "0.0 dB" at unity (0.5), "+9.3 dB" above it.
class MasterVolumeFormater : public ovrane::MasterVolumeFormater {};

}  // namespace drommel
