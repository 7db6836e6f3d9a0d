#pragma once
// Small rules the definition shares with the editor: instance numbers in display names,
// modulation sources with a settings page of their own, and the bits of a randomize request.
#include <cstdint>

#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

// Replaces the first "#" of `text` with `number`; a text without "#" is left as it is.
void FillNumberPlaceholder(WideString& text, const WideString& number);

// Pitchbend, the six LFOs and the pattern sequencer.
constexpr bool IsSpecialModSource(int32_t value) {
  return value == 3 || (value >= 8 && value <= 13) || value == 26;
}

enum RandomizeFlags : int32_t {
  kRandomizeValue = 0x01,
  kRandomizeModAmounts = 0x02,
  kRandomizeModSwitches = 0x04,
  kRandomizeOscPitch = 0x08,
  kRandomizeFilterFM = 0x40,
  kRandomizeFilterLayout = 0x80,
};

}  // namespace VEXA_QXR_Lumora
