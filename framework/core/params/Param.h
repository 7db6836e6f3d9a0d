#pragma once
// Run-time parameters beside the kernel of an effect instance. A scalar keeps a stored value
// (starting at the definition's default); while attached (the effect's variant has it) it
// also has a live value: the host's current ramp value for ramped settings, the kernel's
// member for the others. Values travel as 8-byte little-endian doubles.
#include <cstdint>
#include <vector>

#include "core/params/ParamInterface.h"

namespace VexaPluginFramework {

class Kernel;
class KernelToRendererInterface;
class ParamDef;
class ScalarParamDef;

class Param : public ParamInterface {
 public:
  Param(KernelToRendererInterface* owner, Kernel* kernel);
  virtual void SetAttached(bool attached) { fAttached = attached; }
  virtual const ParamDef* GetParamDef() const = 0;
  // For parameter kinds a product adds; the framework's kinds answer `out` untouched.
  virtual void* Forward(void* out, void* /*argument*/, int32_t /*count*/) { return out; }
  bool IsAttached() const { return fAttached; }

 protected:
  KernelToRendererInterface* fOwner;
  Kernel* fKernel;
  bool fAttached = false;
};

class ScalarParam : public Param {
 public:
  ScalarParam(KernelToRendererInterface* owner, Kernel* kernel, const ScalarParamDef* def);
  int32_t GetId() const override;
  // Stores the value read from the 8 bytes; when attached, sets the live value too.
  void SetValueBytes(const void* bytes, int32_t length) override;
  // The live value when attached, else the stored one.
  void GetValueBytes(std::vector<uint8_t>& out) const override;
  const ParamDef* GetParamDef() const override;
  virtual double GetLiveValue() const = 0;
  virtual void SetLiveValue(double value) = 0;

  const ScalarParamDef* GetScalarParamDef() const { return fDef; }
  double GetStoredValue() const { return fValue; }
  void SetStoredValue(double value) { fValue = value; }

 protected:
  const ScalarParamDef* fDef;
  double fValue;
};

// Ramped settings: live value from the host's ramp set.
class AutoScalarParam final : public ScalarParam {
 public:
  using ScalarParam::ScalarParam;
  double GetLiveValue() const override;
  void SetLiveValue(double value) override;
};

// Every other scalar: live value through the definition's kernel manipulator; a set also
// informs the editor.
class NonautoScalarParam final : public ScalarParam {
 public:
  using ScalarParam::ScalarParam;
  double GetLiveValue() const override;
  void SetLiveValue(double value) override;
};

}  // namespace VexaPluginFramework
