#include "qz7/editor/BusTranslator.h"

#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

int32_t BusTranslator::FromInner(int32_t value) const {
  return value >= 0 && value <= fKernel.GetBusCount() ? value + 1 : 0;
}

int32_t BusTranslator::ToInner(int32_t index) const {
  return index >= 0 && index <= fKernel.GetBusCount() ? index - 1 : -2;
}

}  // namespace qz7
