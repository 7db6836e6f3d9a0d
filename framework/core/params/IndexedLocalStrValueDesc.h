#pragma once
// The descriptor of enumerated settings: one localized name per value, starting at a first
// value. Lookups clamp the index into the name list (NaN gives the first name), so a host
// value out of range never reads past the list.
#include <cstdint>
#include <vector>

#include "core/params/ValueDescriptor.h"
#include "core/strings/LocalStr.h"

class IndexedLocalStrValueDesc : public ValueDescriptor {
 public:
  // The names are shared statics, not owned.
  IndexedLocalStrValueDesc(std::vector<const LocalizedStrings::LocalStr*> names,
                           int32_t firstValue = 0);

  WideString MakeDisplayText(float value) const override;
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override;
  // The index as a decimal number.
  void GetSingleText(float value, WideString& text, WideString& unit) const override;

  // The entry of a value: truncated, less the first value, clamped into the list.
  size_t IndexOf(float value) const;
  size_t Count() const { return fNames.size(); }

 private:
  std::vector<const LocalizedStrings::LocalStr*> fNames;
  int32_t fFirstValue;
};
