#include "TorvelDescriptors.h"

#include <charconv>

namespace torvel {

WideString OneDecimal(double value) {
  // Room for any double: a sign, 309 digits, the point and one decimal.
  char buffer[320];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return WideString(buffer, result.ptr);
}

float GainKnobDecibels(float position) {
  return position < 3.0f ? 12.0f * position - 72.0f : 6.0f * position - 54.0f;
}

void GainKnob1176Descriptor::GetTextAndUnit(float value, WideString& text, WideString& unit) const {
  text = value < 1.05f ? WideString(u"-\u221E") : OneDecimal(GainKnobDecibels(value));
  unit = u"dB";
}

WideString GainKnob1176Descriptor::MakeDisplayText(float value) const {
  WideString text, unit;
  GetTextAndUnit(value, text, unit);
  return text + unit;
}

void AttackKnob1176Descriptor::GetTextAndUnit(float value, WideString& text,
                                              WideString& unit) const {
  if (value < 0.1f)
    text = u"Off";
  else if (value < 1.0f)
    text = u"1.0";
  else
    text = OneDecimal(value);
  unit.clear();
}

WideString AttackKnob1176Descriptor::MakeDisplayText(float value) const {
  WideString text, unit;
  GetTextAndUnit(value, text, unit);
  return text;
}

}  // namespace torvel
