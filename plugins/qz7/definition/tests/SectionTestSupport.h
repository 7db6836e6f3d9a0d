#pragma once
// Reading a property's name and value texts in tests.
#include <string>

#include "core/text/UtfConvert.h"
#include "qz7/model/PropertyInfo.h"
#include "qz7/model/PropertyValueDescriptor.h"

namespace deftest {

using namespace VEXA_QXR_Lumora;

inline std::string Narrow(const WideString& text) { return ToUtf8(text); }

inline std::string NameOf(const ScalarPropertyInfo& info) {
  WideString name;
  info.GetName(name);
  return Narrow(name);
}

// Number and unit, separated by a space when there is a unit.
inline std::string ValueText(const ScalarPropertyInfo& info, float value) {
  WideString text, unit;
  info.GetValueDescriptor()->GetValueText(value, text, unit);
  return unit.empty() ? Narrow(text) : Narrow(text) + " " + Narrow(unit);
}

}  // namespace deftest
