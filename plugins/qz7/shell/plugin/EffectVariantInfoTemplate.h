#pragma once
// The variant that makes an instance's objects: its effect, settings, kernel, processor and
// pane, each of the class given.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "qz7/shell/variant/EffectVariantInfo.h"

class IZunProcessingContext;

namespace VexaPluginFramework {
class EffectView;
class ZunEffectProc;
}  // namespace VexaPluginFramework

namespace qz7 {

class HandyZunEffect;
class HandyZunEffectClass;
class HandyZunEffectSettings;
class SynthKernel;

class EffectVariantCreator : public EffectVariantInfo {
 public:
  using EffectVariantInfo::EffectVariantInfo;

  // One reference, for the host.
  virtual HandyZunEffect* CreateEffect(HandyZunEffectClass& owner, int32_t hostArgument) = 0;
  // One reference, owned by the effect.
  virtual HandyZunEffectSettings* CreateSettings(HandyZunEffect& effect) = 0;
  virtual std::unique_ptr<SynthKernel> CreateKernel(const RampSetRecord& record, double sampleRate,
                                                    int32_t blockLimit) = 0;
  virtual VexaPluginFramework::ZunEffectProc* CreateProc(HandyZunEffect& effect,
                                                         IZunProcessingContext* context,
                                                         int32_t index) = 0;
  // Null while the product has no pane of its own.
  virtual VexaPluginFramework::EffectView* CreatePane(HandyZunEffect& effect) = 0;
};

// `Pane` void: the variant makes no pane.
template <class Effect, class Settings, class KernelType, class Proc, class Pane>
class EffectVariantInfoTemplate final : public EffectVariantCreator {
 public:
  EffectVariantInfoTemplate(int32_t key, std::vector<int32_t> hostParameterIDs)
      : EffectVariantCreator(key, 1, std::move(hostParameterIDs), 0, 2, 0) {}

  HandyZunEffect* CreateEffect(HandyZunEffectClass& owner, int32_t hostArgument) override {
    return new Effect(owner, GetKey(), hostArgument);
  }
  HandyZunEffectSettings* CreateSettings(HandyZunEffect& effect) override {
    return new Settings(effect, *this);
  }
  std::unique_ptr<SynthKernel> CreateKernel(const RampSetRecord& record, double sampleRate,
                                            int32_t blockLimit) override {
    return std::make_unique<KernelType>(record, static_cast<float>(sampleRate), blockLimit);
  }
  VexaPluginFramework::ZunEffectProc* CreateProc(HandyZunEffect& effect,
                                                 IZunProcessingContext* context,
                                                 int32_t index) override {
    return new Proc(effect, context, index);
  }
  VexaPluginFramework::EffectView* CreatePane(HandyZunEffect& effect) override {
    if constexpr (std::is_void_v<Pane>) {
      (void)effect;
      return nullptr;
    } else {
      return new Pane(effect);
    }
  }
};

}  // namespace qz7
