#pragma once
// An effect's settings object: every persistent parameter of the bound variant is one host
// setting whose id is the parameter id; setting 0x01020304 carries the whole state as a
// native preset (read only; written by the user preset manager). It owns the host ramp set
// through which the host automates the parameters, and answers bypass.
#include <cstdint>
#include <vector>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "core/settings/IZunEffectSettings.h"

struct ZunRampIter;

namespace VexaPluginFramework {

class ParamRenderer;
class PluginVariant;

// The ramp set the processor iterates over, made for this settings object.
struct RampSetHolder {
  ZunRampSet* rampSet;
  ZunRampIter* rampIter;
  RampSetHolder* self;
  int32_t reserved;
};

// One ramp with its starting value.
struct HostRampEntry {
  int32_t id;
  float value;
};
// Offers the ramps to the host at once (hook 6), else adds them one by one; a host error is
// thrown as a VexaException.
void OfferHostRamps(ZunRampSet* set, const std::vector<HostRampEntry>& entries);

class ZunEffectSettings
    : public VexaCOM::ImplementsCOM<IZunEffectSettings, kZunEffectSettingsUUID> {
 public:
  ZunEffectSettings();  // throws std::bad_alloc when the host gives no ramp set
  ~ZunEffectSettings() override;

  // Host-facing slots: each calls one operation below; nothing throws to the host.
  int32_t GetSettingCount() final;
  uint32_t GetSettingID(int32_t index) final;
  void ReadSetting(VexaErrorInfo* error, int32_t length, int32_t id, int32_t extra,
                   IVexaStream* stream) final;
  int32_t GetSettingsVersion() final;
  void WriteSetting(VexaErrorInfo* error, int32_t id, IVexaStream* stream) final;
  bool IsBypassed() final;
  void SetBypassed(bool bypassed) final;
  bool Query11(const void*, double, int32_t) final { return false; }
  // Answers as slot 11.
  bool Call12(VexaErrorInfo*, int32_t, double b, IVexaStream*) final {
    return Query11(nullptr, b, 0);
  }
  bool Query13(int32_t, double, int32_t) final { return false; }
  void Call14(VexaErrorInfo*, int32_t, double, int32_t) final {}
  ZunRampSet* GetRampSet() final { return fHolder->rampSet; }
  bool Query16() final { return false; }

  RampSetHolder* GetRampSetHolder() const { return fHolder; }

 protected:
  virtual int32_t DoGetSettingCount() { return 0; }
  virtual uint32_t DoGetSettingID(int32_t) { return 0xFFFFFFFFu; }
  virtual void DoReadSetting(int32_t length, int32_t id, int32_t extra, IVexaStream* stream);
  virtual void DoWriteSetting(int32_t id, IVexaStream* stream);
  virtual bool DoIsBypassed() { return false; }
  virtual void DoSetBypassed(bool) {}
  virtual int32_t DoGetSettingsVersion() { return 0; }

 private:
  RampSetHolder* fHolder;
};

class VariantZunEffectSettings : public ZunEffectSettings {
 public:
  VariantZunEffectSettings(ParamRenderer& renderer);

  ParamRenderer& GetRenderer() const { return fRenderer; }

 protected:
  int32_t DoGetSettingCount() override;
  uint32_t DoGetSettingID(int32_t index) override;
  void DoReadSetting(int32_t length, int32_t id, int32_t extra, IVexaStream* stream) override;
  void DoWriteSetting(int32_t id, IVexaStream* stream) override;
  bool DoIsBypassed() override;
  void DoSetBypassed(bool bypassed) override;
  int32_t DoGetSettingsVersion() override;

 private:
  double CurrentValue(int32_t id) const;

  ParamRenderer& fRenderer;
  const PluginVariant& fVariant;
};

}  // namespace VexaPluginFramework
