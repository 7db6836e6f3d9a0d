#pragma once
// The host's view of an effect's saved state: a list of settings by id, each carried in a
// host stream, plus bypass and the host ramp set.
#include <cstdint>

#include "core/com/ErrorInfo.h"
#include "core/com/VexaCOM.h"

class IVexaStream;
struct ZunRampSet;

class IZunEffectSettings : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t GetSettingCount() = 0;
  virtual uint32_t GetSettingID(int32_t index) = 0;
  virtual void ReadSetting(VexaErrorInfo* error, int32_t length, int32_t id, int32_t extra,
                           IVexaStream* stream) = 0;
  virtual int32_t GetSettingsVersion() = 0;
  virtual void WriteSetting(VexaErrorInfo* error, int32_t id, IVexaStream* stream) = 0;
  virtual bool IsBypassed() = 0;
  virtual void SetBypassed(bool bypassed) = 0;
  // A stored plug-in reference record for the class object to match.
  virtual bool Query11(const void* record, double b, int32_t c) = 0;
  // A host preset in the host's chunk framing.
  virtual bool Call12(VexaErrorInfo* error, int32_t a, double b, IVexaStream* stream) = 0;
  virtual bool Query13(int32_t a, double b, int32_t c) = 0;
  virtual void Call14(VexaErrorInfo* error, int32_t a, double b, int32_t c) = 0;
  virtual ZunRampSet* GetRampSet() = 0;
  virtual bool Query16() = 0;

 protected:
  ~IZunEffectSettings() = default;
};
