#pragma once
// The part of an effect instance that owns its kernel and its run-time parameters: bound once
// to one variant, it creates the kernel through it, makes a parameter for every definition
// (those of other variants detached), and restores the whole state from a native preset.
// The kernel-facing operations are the effect's to implement.
#include <cstdint>
#include <memory>

#include "core/kernel/Kernel.h"
#include "core/kernel/KernelToRendererInterface.h"
#include "core/renderer/HostToRendererInterface.h"
#include "core/renderer/ParamMgr.h"
#include "core/stream/ByteStream.h"

namespace VexaPluginFramework {

class PluginVariant;
class PluginVariantMgr;

// The host side's SetValue has the shape of the kernel side's slot 5; this part keeps the two
// apart, so that a host write only sets the parameter and a kernel write becomes automation.
class RendererHostSide : public HostToRendererInterface {
 public:
  void SetValue(int32_t id, double value) final { SetHostValue(id, value); }

 protected:
  virtual void SetHostValue(int32_t id, double value) = 0;
  ~RendererHostSide() = default;
};

class ParamRenderer : public KernelToRendererInterface, public RendererHostSide {
 public:
  ParamRenderer(const PluginVariantMgr& plugin, const PluginVariant& variant);
  ~ParamRenderer() override;
  ParamRenderer(const ParamRenderer&) = delete;
  ParamRenderer& operator=(const ParamRenderer&) = delete;

  // Called on a renderer, SetValue is the host side's; a kernel reaches slot 5 through its
  // KernelToRendererInterface.
  using RendererHostSide::SetValue;
  double GetValue(int32_t id) override;
  void SetValueBytes(int32_t id, const void* data, int32_t length) override;
  void GetValueBytes(ByteBlock& out, int32_t id) override;
  void* ForwardToParam(void* out, int32_t id, void* argument, int32_t count) override;

  // A native preset at the stream's position; nothing changes when it cannot be read.
  void RestoreState(ByteStream& stream);

  const PluginVariantMgr& GetPluginVariantMgr() const { return fPlugin; }
  const PluginVariant& GetVariant() const { return *fVariant; }
  ParamMgr& GetParamMgr() const { return *fParams; }
  Kernel& GetKernel() const { return *fKernel; }

  // Host side: stores the value; an attached parameter takes it live.
  void SetHostValue(int32_t id, double value) override;

 private:
  ScalarParam& GetScalarParam(int32_t id) const;

  const PluginVariantMgr& fPlugin;
  const PluginVariant* fVariant;
  std::unique_ptr<Kernel> fKernel;
  std::unique_ptr<ParamMgr> fParams;
};

}  // namespace VexaPluginFramework
