#pragma once
// A meter sampler held by an editor or a mini display: opened through the editor's proxy of
// the open command when made, closed through the close command when destroyed, so a pane
// whose construction fails after opening it does not leave the kernel metering for nobody.
#include <cstdint>

#include "MeterHandoff.h"
#include "core/params/ParamProxyMgr.h"

namespace torvel {

class MeterSampler {
 public:
  // Throws what the command road throws (an unknown id: std::out_of_range "parameter id").
  explicit MeterSampler(VexaPluginFramework::ParamProxyMgr& proxies);
  ~MeterSampler();
  MeterSampler(const MeterSampler&) = delete;
  MeterSampler& operator=(const MeterSampler&) = delete;

  MeterData Read();
  uint32_t Handle() const { return fHandle; }

 private:
  VexaPluginFramework::ParamProxyMgr& fProxies;
  uint32_t fHandle;
};

}  // namespace torvel
