#pragma once
// The readouts' texts: the value as a whole percentage ("50%" for 0.5), and typed text read
// back as a percentage ("75" gives 0.75), limited to the parameter's range either way.
#include "editvalue/ValueFormater.h"

namespace brakka {

class PercentFormater : public CStyleValueFormater {
 public:
  PercentFormater() : CStyleValueFormater("%.0f%%", 1.0) {}
  // NaN (text that reads as no number) passes unchanged, for the validity test to refuse.
  float TextToValue(const WideString& text) const override;
  WideString ValueToText(double value) const override;
};

}  // namespace brakka
