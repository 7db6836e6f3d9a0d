#pragma once
// Turns a scalar setting's value into text. Values arrive in single precision.
#include <optional>

#include "win/WideString.h"

class ValueDescriptor {
 public:
  virtual ~ValueDescriptor() = default;
  // The display text (built from MakeDisplayText).
  virtual WideString GetDisplayText(float value) const;
  virtual WideString MakeDisplayText(float value) const = 0;
  // The display text with the unit emptied.
  virtual void GetTextWithoutUnit(float value, WideString& text, WideString& unit) const;
  // Number and unit apart; by default the whole display text and no unit.
  virtual void GetTextAndUnit(float value, WideString& text, WideString& unit) const;
  virtual void GetTextWithoutUnit2(float value, WideString& text, WideString& unit) const;
  // The single-text form; by default as GetTextAndUnit.
  virtual void GetSingleText(float value, WideString& text, WideString& unit) const;
  // Text to value: no descriptor of the base kind parses text.
  virtual void ValueFromText(std::optional<float>& value, const WideString& text) const;
};
