#pragma once
// Record-valued parameters: an id in the parameter table whose value is a record of the
// product's own type. The value crosses every boundary (settings, presets, editor, kernel) as
// the bytes of one marshalling routine of the record type; the kernel is never fed through
// ramps: a manipulator asks a member function of the kernel for the current record.
//
// The untyped part lives here; TypedNonscalarParam.h adds the record type.
#include <cstdint>
#include <vector>

#include "core/params/NonscalarParamProxyInterface.h"
#include "core/params/Param.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxy.h"

namespace VexaPluginFramework {

class NonscalarParamDef : public ParamDef {
 public:
  NonscalarParamDef(int32_t id, WideString name, uint32_t flags);
  int32_t GetValueSize() const override { return 0; }
};

// The run-time parameter of one effect: stored bytes, and while attached to a running kernel
// the kernel's own record.
class NonscalarParam : public Param {
 public:
  NonscalarParam(KernelToRendererInterface* owner, Kernel* kernel) : Param(owner, kernel) {}

  // Stores a copy; attached, also pushes the bytes towards the kernel.
  void SetValueBytes(const void* bytes, int32_t length) override;
  // Attached: the kernel's record; otherwise the stored bytes (empty when never set).
  void GetValueBytes(std::vector<uint8_t>& out) const override;

  const std::vector<uint8_t>& GetStoredBytes() const { return fStored; }

 protected:
  // Decodes the bytes, hands the record to the kernel and tells an open editor.
  virtual void PushToKernel(const void* bytes, int32_t length) = 0;
  virtual void ReadFromKernel(std::vector<uint8_t>& out) const = 0;

 private:
  std::vector<uint8_t> fStored;
};

class NonscalarParamProxy : public ParamProxy, public virtual NonscalarParamProxyInterface {
 public:
  NonscalarParamProxy(EditorToHostInterface* host, const NonscalarParamDef* def)
      : ParamProxy(host, def) {}

  void SetValueBytes(const void* bytes, int32_t length) override { Send(bytes, length, nullptr); }
  void GetValueBytes(std::vector<uint8_t>& out) const override { Fetch(out); }
  // The kernel side reported a new record: every listener hears of it.
  void Refresh() override { NotifyValueChanged(nullptr); }

  // The effect's current bytes of this id.
  void Fetch(std::vector<uint8_t>& out) const;
  // To the effect, then to every listener but the sender.
  void Send(const void* bytes, int32_t length, ParamProxyListener* sender);
};

}  // namespace VexaPluginFramework
