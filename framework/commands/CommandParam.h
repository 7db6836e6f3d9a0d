#pragma once
// Command parameters: an id in the parameter table without a value. The editor sends argument
// bytes and gets result bytes back, computed on the kernel side, synchronously on the
// editor's thread (proxy -> editor -> renderer -> the run-time parameter). Settings, presets
// and automation pass them by: their flags carry none of the persistent, listed or automatable
// bits.
#include <cstdint>
#include <vector>

#include "core/bytes/ByteBlock.h"
#include "core/params/Param.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxy.h"

namespace VexaPluginFramework {

class CommandParamDef : public ParamDef {
 public:
  static constexpr uint32_t kCommandFlags = 4;

  // `resultSize`: the bytes of the command's result (0 for none).
  CommandParamDef(int32_t id, int32_t resultSize);
  int32_t GetResultSize() const override { return fResultSize; }
  int32_t GetValueSize() const override { return 0; }

 private:
  int32_t fResultSize;
};

class CommandParam : public Param {
 public:
  CommandParam(KernelToRendererInterface* owner, Kernel* kernel) : Param(owner, kernel) {}
  // No value: nothing to set, nothing to report.
  void SetValueBytes(const void*, int32_t) override {}
  void GetValueBytes(std::vector<uint8_t>& out) const override { out.clear(); }
  // The renderer's byte road: `out` is the result ByteBlock, `argument` the bytes.
  void* Forward(void* out, void* argument, int32_t count) override;
  // Decodes the argument, runs the command on the kernel, encodes the result into `result`.
  virtual void Perform(ByteBlock& result, const void* argument, int32_t length) = 0;
};

class CommandParamProxy : public ParamProxy {
 public:
  CommandParamProxy(const CommandParamDef* def, EditorToHostInterface* host)
      : ParamProxy(host, def) {}
  void SetValueBytes(const void*, int32_t) override {}
  void GetValueBytes(std::vector<uint8_t>& out) const override { out.clear(); }
  void Refresh() override {}
  // Runs the command on the kernel side and returns `result`, which then holds its bytes.
  // Unknown ids and failures of the command throw through to the caller.
  virtual ByteBlock& SendCommand(ByteBlock& result, const void* argument, int32_t length);
};

}  // namespace VexaPluginFramework
