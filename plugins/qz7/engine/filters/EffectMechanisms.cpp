#include "qz7/engine/filters/EffectMechanisms.h"

namespace VEXA_QXR_Lumora {

std::array<EffectStep, 3> EffectChainOrder(int32_t layout, bool stereo) {
  static constexpr EffectUnit kOrders[6][3] = {
      {EffectUnit::kSlot1, EffectUnit::kSlot2, EffectUnit::kGate},
      {EffectUnit::kSlot1, EffectUnit::kGate, EffectUnit::kSlot2},
      {EffectUnit::kSlot2, EffectUnit::kSlot1, EffectUnit::kGate},
      {EffectUnit::kSlot2, EffectUnit::kGate, EffectUnit::kSlot1},
      {EffectUnit::kGate, EffectUnit::kSlot1, EffectUnit::kSlot2},
      {EffectUnit::kGate, EffectUnit::kSlot2, EffectUnit::kSlot1},
  };
  const int32_t row = layout >= 0 && layout < 6 ? layout : 0;
  std::array<EffectStep, 3> steps{};
  bool afterSlot2 = false;
  for (int i = 0; i < 3; ++i) {
    const EffectUnit unit = kOrders[row][i];
    EffectVariant variant = EffectVariant::kStereo;
    if (!stereo && !afterSlot2)
      variant = unit == EffectUnit::kSlot2 ? EffectVariant::kMonoIn : EffectVariant::kMono;
    if (unit == EffectUnit::kSlot2) afterSlot2 = true;
    steps[static_cast<size_t>(i)] = {unit, variant};
  }
  return steps;
}

}  // namespace VEXA_QXR_Lumora
