#pragma once
// A bus property (-1 none, else a host bus) as the index of a bus menu whose first item is
// "none": index = value + 1. The kernel's bus count is read at every call, so a change of
// the host's buses takes effect without rebuilding the translator.
#include <cstdint>

#include "qz7/parameters/Translators.h"

namespace qz7 {

class SynthKernel;

class BusTranslator final : public TypedParameterTranslator<int32_t, int32_t> {
 public:
  BusTranslator(TypedParameterInterface<int32_t>* bus, const SynthKernel& kernel)
      : TypedParameterTranslator<int32_t, int32_t>(bus), fKernel(kernel) {}

  // The menu side: indices 0..32767, "none" by default.
  int32_t GetMinValue() override { return 0; }
  int32_t GetMaxValue() override { return 32767; }
  int32_t GetDefaultValue() override { return 0; }

  // A negative value or one above the bus count reads as "none"; an index outside the menu
  // writes -2, which the property's range handling constrains.
  int32_t FromInner(int32_t value) const override;
  int32_t ToInner(int32_t index) const override;

 private:
  const SynthKernel& fKernel;
};

}  // namespace qz7
