#pragma once
// An instance's settings as the host saves, restores and automates them: one setting per
// parameter, its value in the host's ramp set, read and written by the parameter's
// definition through the effect's parameter manager.
#include <cstdint>

#include "core/settings/ZunEffectSettings.h"
#include "qz7/shell/kernel/Kernel.h"

namespace qz7 {

class EffectVariantInfo;
class HandyZunEffect;

class HandyZunEffectSettings : public VexaPluginFramework::ZunEffectSettings {
 public:
  // Adds the variant's host ramps, each at its parameter's default; a ramp error thrown by
  // the host fails the construction.
  HandyZunEffectSettings(HandyZunEffect& effect, const EffectVariantInfo& variant);

  // What the kernel reads the ramps through; it lives as long as the settings.
  const RampSetRecord& GetRampRecord() const { return fRecord; }

 protected:
  int32_t DoGetSettingCount() override;
  uint32_t DoGetSettingID(int32_t index) override;
  void DoReadSetting(int32_t length, int32_t id, int32_t extra, IVexaStream* stream) override;
  void DoWriteSetting(int32_t id, IVexaStream* stream) override;

  HandyZunEffect& fEffect;
  const EffectVariantInfo& fVariant;
  RampSetRecord fRecord;
};

// No bypass: always off, and setting it does nothing.
class SynthSettings final : public HandyZunEffectSettings {
 public:
  using HandyZunEffectSettings::HandyZunEffectSettings;

 protected:
  bool DoIsBypassed() override { return false; }
  void DoSetBypassed(bool) override {}
};

}  // namespace qz7
