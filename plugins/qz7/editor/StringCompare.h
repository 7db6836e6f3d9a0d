#pragma once
// The locale-aware comparison and case mapping of names, and menu items shown in upper case.
#include "gui/menumodel/Menu.h"
#include "qz7/model/StringCompare.h"
#include "win/WideString.h"

namespace qz7 {

// Menu items shown in upper case: their labels (useLabel non-zero) or their names.
class UpperCaseMenuItemLabeller final : public StandardMenuItemLabeller {
 public:
  using StandardMenuItemLabeller::StandardMenuItemLabeller;
  WideString Label(const MenuItem& item) const override {
    return ToUpperString(StandardMenuItemLabeller::Label(item));
  }
};

}  // namespace qz7
