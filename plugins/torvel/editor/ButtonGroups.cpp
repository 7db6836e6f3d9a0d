#include "ButtonGroups.h"

#include <bit>

#include "CircuitComponents.h"
#include "RampPair.h"

namespace torvel {

namespace {

// 0.1 in single precision, as the knob's off position is judged.
constexpr double kAttackOff = static_cast<double>(0.1f);

int32_t IntegerPart(double value) { return ovrane::TruncateToInt(static_cast<float>(value)); }

// Sets a button only when its state differs, so a lit button is not told again.
void Show(ButtonPane* button, bool on) {
  if (button) button->SetValue(on ? 1.0 : 0.0);
}

}  // namespace

CompressionButtonCombinationGroup::CompressionButtonCombinationGroup(
    ButtonPane* button4, ButtonPane* button8, ButtonPane* button12, ButtonPane* button20,
    ButtonPane* combination, ScalarParamProxy* ratio, ScalarParamProxy* attack)
    : fButtons{button4, button8, button12, button20},
      fCombination(combination),
      fRatio(ratio),
      fAttack(attack) {
  for (ButtonPane* b : fButtons)
    if (b) b->AddDependent(static_cast<ButtonPaneListener*>(this));
  if (fCombination) fCombination->AddDependent(static_cast<ButtonPaneListener*>(this));
  Listen(fRatio);
  Listen(fAttack);
  SetButtons(RatioToButtons(Ratio()));
}

CompressionButtonCombinationGroup::~CompressionButtonCombinationGroup() = default;

int32_t CompressionButtonCombinationGroup::Ratio() const {
  return fRatio ? IntegerPart(fRatio->GetValue()) : 1;
}

void CompressionButtonCombinationGroup::SetButtons(int32_t mask) {
  fUpdating = true;
  for (int k = 0; k < 4; ++k) Show(fButtons[size_t(k)], (mask >> k) & 1);
  fUpdating = false;
}

void CompressionButtonCombinationGroup::StateChanged(ButtonPane* button,
                                                     ModifierKeys::Modifiers modifiers) {
  if (fUpdating || !fRatio) return;
  if (button == fCombination) {
    if (modifiers.Option()) {
      Show(fCombination, true);
      fRatio->SetValue(ButtonsToRatio(kButton4 | kButton8 | kButton12 | kButton20), nullptr);
    }
    return;
  }
  int clicked = -1;
  for (int k = 0; k < 4; ++k)
    if (fButtons[size_t(k)] == button) clicked = k;
  if (clicked < 0) return;
  int32_t mask = 0;
  if (fCombination && fCombination->GetValue() == 1.0) {
    for (int k = 0; k < 4; ++k)
      if (fButtons[size_t(k)] && fButtons[size_t(k)]->GetValue() == 1.0) mask |= 1 << k;
  } else {
    const int32_t current = RatioToButtons(Ratio());
    const bool single = std::popcount(static_cast<uint32_t>(current)) == 1;
    mask = single && button->GetValue() == 0.0 ? 0 : 1 << clicked;
  }
  fRatio->SetValue(ButtonsToRatio(mask), nullptr);
}

void CompressionButtonCombinationGroup::ValueChanged(const ParamProxy* proxy) {
  if (fInHandler || !fRatio || !fAttack) return;
  fInHandler = true;
  const double attack = fAttack->GetValue();
  if (proxy == fRatio) {
    if (attack < kAttackOff) {
      fAttack->SetValue(1.0, nullptr);
      fAttackOff = false;
    }
    SetButtons(RatioToButtons(Ratio()));
  } else if (attack < kAttackOff && !fAttackOff) {
    fSavedRatio = Ratio();
    fRatio->SetValue(0.0, nullptr);
    fAttackOff = true;
    SetButtons(0);
  } else if (attack > kAttackOff && fAttackOff) {
    fRatio->SetValue(fSavedRatio, nullptr);
    fAttackOff = false;
    SetButtons(RatioToButtons(Ratio()));
  }
  fInHandler = false;
}

MeterButtonCombinationGroup::MeterButtonCombinationGroup(ButtonPane* off, ButtonPane* plus4,
                                                         ButtonPane* plus8,
                                                         ButtonPane* gainReduction,
                                                         ScalarParamProxy* meter,
                                                         ScalarParamProxy* bypass)
    : fButtons{off, plus4, plus8, gainReduction}, fMeter(meter), fBypass(bypass) {
  for (ButtonPane* b : fButtons)
    if (b) b->AddDependent(static_cast<ButtonPaneListener*>(this));
  Listen(fMeter);
  Listen(fBypass);
  if (fMeter && fBypass) SetButtons(IntegerPart(fMeter->GetValue()), fBypass->GetValue() != 0.0);
}

MeterButtonCombinationGroup::~MeterButtonCombinationGroup() = default;

void MeterButtonCombinationGroup::SetButtons(int32_t index, bool bypassed) {
  fUpdating = true;
  if (bypassed) {
    for (size_t k = 1; k < 4; ++k) Show(fButtons[k], false);
    Show(fButtons[0], true);
  } else {
    for (ButtonPane* b : fButtons) Show(b, false);
    if (index >= 0 && index < 4) Show(fButtons[size_t(index)], true);
  }
  fUpdating = false;
}

void MeterButtonCombinationGroup::StateChanged(ButtonPane* button, ModifierKeys::Modifiers) {
  if (fUpdating || !fMeter || !fBypass) return;
  int position = -1;
  for (int k = 0; k < 4; ++k)
    if (fButtons[size_t(k)] == button) position = k;
  if (position < 0) return;
  fUpdating = true;
  button->SetValue(1.0);  // a click never releases a lit meter button
  if (position == 0) {
    fBypass->SetValue(1.0, nullptr);
  } else {
    fMeter->SetValue(position, nullptr);
    fBypass->SetValue(0.0, nullptr);
  }
  fUpdating = false;
}

void MeterButtonCombinationGroup::ValueChanged(const ParamProxy*) {
  if (!fMeter || !fBypass) return;
  SetButtons(IntegerPart(fMeter->GetValue()), fBypass->GetValue() != 0.0);
}

}  // namespace torvel
