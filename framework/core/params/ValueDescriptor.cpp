#include "core/params/ValueDescriptor.h"

WideString ValueDescriptor::GetDisplayText(float value) const { return MakeDisplayText(value); }

void ValueDescriptor::GetTextWithoutUnit(float value, WideString& text, WideString& unit) const {
  text = GetDisplayText(value);
  unit.clear();
}

void ValueDescriptor::GetTextAndUnit(float value, WideString& text, WideString& unit) const {
  text = MakeDisplayText(value);
  unit.clear();
}

void ValueDescriptor::GetTextWithoutUnit2(float value, WideString& text, WideString& unit) const {
  GetTextWithoutUnit(value, text, unit);
}

void ValueDescriptor::GetSingleText(float value, WideString& text, WideString& unit) const {
  GetTextAndUnit(value, text, unit);
}

void ValueDescriptor::ValueFromText(std::optional<float>& value, const WideString&) const {
  value.reset();
}
