#include "TorvelStrings.h"

namespace torvel {

const std::array<const LocalizedStrings::LocalStr*, 4>& KnobLabels() {
  namespace l = LocalizedStrings::kLabels;
  static const std::array<const LocalizedStrings::LocalStr*, 4> kLabels = {
      &l::kInputGainLabel::Get(), &l::kOutputGainLabel::Get(), &l::kAttackLabel::Get(),
      &l::kReleaseLabel::Get()};
  return kLabels;
}

}  // namespace torvel
