#pragma once
// The class object of this framework generation: HandyZunEffectClass answers the host's class
// questions from the variant manager it owns; SynthEffectClass is the synthesizer's (an
// instrument, and the keeper of the side-chain bus menus).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/effect/ZunEffectClass.h"
#include "qz7/shell/variant/VariantInfoMgr.h"

namespace qz7 {

class EffectVariantCreator;

class HandyZunEffectClass : public VexaPluginFramework::ZunEffectClass {
 public:
  explicit HandyZunEffectClass(std::unique_ptr<EffectVariantInfoMgr> manager);

  EffectVariantInfoMgr& GetVariantMgr() const { return *fManager; }
  // Throws std::out_of_range for a key that names no variant.
  EffectVariantCreator& GetVariant(int32_t key) const;
  const std::vector<WideString>& GetCategoryNames() const { return fCategories; }
  virtual bool IsInstrument() const { return false; }
  // The host's touch time-out in milliseconds (its answer to selector 8; 500 without one).
  double AskTouchTimeout();

 protected:
  void DoGetCodes(int32_t& maker, int32_t& product) override;
  WideString DoGetName() override;
  void DoSetPreferredCategory(const WideString& name) override;
  WideString DoGetCategory() override;
  int32_t DoGetPresetCount() override { return 0; }
  WideString DoGetPresetName(int32_t index) override;
  void DoLoadPreset(int32_t index, IVexaStream* settings, int32_t* out) override;
  int32_t DoGetVariantCount() override;
  int32_t DoGetVariantIDAt(int32_t index) override;
  bool HasVariant(int32_t variantId) override;
  int32_t DoGetVariantChannels(int32_t variantId, int32_t& inputs, int32_t& outputs) override;
  VexaPluginFramework::ZunEffect* DoCreateEffect(int32_t variantId, int32_t mode) override;
  int32_t DoGetParameterCount() override;
  int32_t DoGetParameterID(int32_t index) override;
  bool HasParameter(int32_t id) override;
  WideString DoGetParameterName(int32_t id) override;
  void DoGetParameterKind(int32_t id, uint16_t& type, uint16_t& flags) override;
  void DoGetParameterRange(int32_t id, double& minimum, double& maximum, double& mid,
                           double& def) override;
  bool DoQueryVariantParameter(int32_t variantId, int32_t paramId) override;
  bool DoGetBypassParameter(int32_t& id) override;
  bool DoCheckScalarValues(int32_t id, double a, double b) override;
  bool DoBytesValuesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                          int32_t bLength) override;
  bool DoScalarValuesEqual(int32_t id, double a, double b) override;
  WideString DoGetValueText(int32_t id, double value) override;
  bool DoTypedQuery(int32_t type, const void* in, void* out) override;
  bool ClassOverride() override { return IsInstrument(); }

 private:
  ParameterDef& RequirePublic(int32_t id) const;

  std::unique_ptr<EffectVariantInfoMgr> fManager;
  std::vector<WideString> fCategories;
};

class SynthEffectClass final : public HandyZunEffectClass {
 public:
  using HandyZunEffectClass::HandyZunEffectClass;
  bool IsInstrument() const override { return true; }

 protected:
  // Events 8 and 9 (the host's buses changed) refill the side-chain bus menus.
  void OwnEventHook(int32_t event) override;
};

// The synthesizer's class object as registration makes it (one reference); the 'ANLG' sound
// definition must be registered first.
SynthEffectClass* NewSynthEffectClass();
// Registers the synthesizer once per process: the sound definition over the module's bundle
// when none is registered yet, then the class object in the framework's class registry.
void RegisterQZ7Plugin();

}  // namespace qz7
