#pragma once
// The editor's two button rows, which do not map one to one onto parameters. The ratio row
// (four ratio buttons and a combination button) drives Compression Ratio and, through the
// attack's off position, Attack; the meter row drives Meter and Bypass. Each group follows
// its buttons and its two parameters and ignores the notices its own changes cause.
#include <array>

#include "core/params/ParamProxy.h"
#include "gui/controls/ButtonPane.h"

namespace torvel {

using VexaPluginFramework::ParamProxy;
using VexaPluginFramework::ScalarParamProxy;

class CompressionButtonCombinationGroup : public VexaPluginFramework::ParamProxyListener,
                                          public ButtonPaneListener {
 public:
  // The ratio buttons in bit order: "4", "8", "12", "20".
  CompressionButtonCombinationGroup(ButtonPane* button4, ButtonPane* button8, ButtonPane* button12,
                                    ButtonPane* button20, ButtonPane* combination,
                                    ScalarParamProxy* ratio, ScalarParamProxy* attack);
  ~CompressionButtonCombinationGroup() override;

  void ValueChanged(const ParamProxy* proxy) override;
  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers modifiers) override;
  // Lights the ratio buttons of a bitmask; the combination button stays as it is.
  void SetButtons(int32_t mask);

 private:
  int32_t Ratio() const;

  std::array<ButtonPane*, 4> fButtons;
  ButtonPane* fCombination;
  ScalarParamProxy* fRatio;
  ScalarParamProxy* fAttack;
  bool fUpdating = false;
  bool fInHandler = false;
  int32_t fSavedRatio = 1;
  bool fAttackOff = false;
};

class MeterButtonCombinationGroup : public VexaPluginFramework::ParamProxyListener,
                                    public ButtonPaneListener {
 public:
  // Position 0 is the off button, then the buttons of Meter 1 ("+4 dB"), 2 ("+8 dB") and
  // 3 ("Gain Reduction").
  MeterButtonCombinationGroup(ButtonPane* off, ButtonPane* plus4, ButtonPane* plus8,
                              ButtonPane* gainReduction, ScalarParamProxy* meter,
                              ScalarParamProxy* bypass);
  ~MeterButtonCombinationGroup() override;

  void ValueChanged(const ParamProxy* proxy) override;
  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers modifiers) override;
  void SetButtons(int32_t index, bool bypassed);

 private:
  std::array<ButtonPane*, 4> fButtons;
  ScalarParamProxy* fMeter;
  ScalarParamProxy* fBypass;
  bool fUpdating = false;
};

}  // namespace torvel
