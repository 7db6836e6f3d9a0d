#pragma once
// Formats a value with a printf-style format of the product's (for example "%.1f dB").
#include <string>

#include "gui/controllers/NumericFormater.h"

class CStyleFormater : public NumericFormater {
 public:
  explicit CStyleFormater(std::string format) : fFormat(std::move(format)) {}
  // At most 99 bytes of output, decoded as UTF-8.
  WideString Format(double value) const override;

 private:
  std::string fFormat;
};
