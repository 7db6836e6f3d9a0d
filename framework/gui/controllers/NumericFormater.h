#pragma once
// Turns a value into the text a readout shows.
#include <string>

#include "win/WideString.h"

class NumericFormater {
 public:
  virtual ~NumericFormater() = default;
  virtual WideString Format(double value) const = 0;
};
