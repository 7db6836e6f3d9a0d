#pragma once
// The plain value descriptor: a setting without texts of its own (number and unit empty), so
// that the host shows the value its own way.
#include "core/params/ValueDescriptor.h"

class DefaultValueDescriptor : public ValueDescriptor {
 public:
  WideString MakeDisplayText(float) const override { return WideString(); }
  void GetTextAndUnit(float, WideString& text, WideString& unit) const override {
    text.clear();
    unit.clear();
  }
};
