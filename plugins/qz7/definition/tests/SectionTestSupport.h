#pragma once
// Reading a property's name and value texts in tests.
#include <gtest/gtest.h>

#include <string>

#include "core/text/UtfConvert.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/model/PropertyInfo.h"
#include "qz7/model/PropertyValueDescriptor.h"
#include "qz7/patches/SoundDef.h"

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

// The property's slot blocks (none when enabledBase is negative); the amounts span its range.
inline void ExpectSlots(const SoundDef& def, PropertyID id, PropertyID enabledBase,
                        PropertyID valueBase) {
  const auto* slots = FindModulationSlots(id);
  if (enabledBase < 0) {
    EXPECT_EQ(slots, nullptr) << id;
    return;
  }
  ASSERT_NE(slots, nullptr) << id;
  EXPECT_EQ(slots->enabledBase, enabledBase) << id;
  EXPECT_EQ(slots->valueBase, valueBase) << id;
  const auto* info = def.GetScalarPropertyInfo(id);
  EXPECT_FLOAT_EQ(def.GetScalarPropertyInfo(valueBase + 15)->GetMax(),
                  info->GetMax() - info->GetMin())
      << id;
}

}  // namespace deftest
