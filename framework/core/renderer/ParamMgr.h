#pragma once
// The run-time parameters of one effect: one per definition of the variant manager, sorted as
// unsigned ids, with the ramped ones and the persistent ones (in id order) listed apart.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/params/Param.h"
#include "core/params/ParamInterface.h"

namespace VexaPluginFramework {

class PluginVariantMgr;

class ParamMgr : public ParamInterfaceMgr {
 public:
  ParamMgr(const PluginVariantMgr& plugin, KernelToRendererInterface* owner, Kernel* kernel);
  ~ParamMgr() override;
  ParamMgr(const ParamMgr&) = delete;
  ParamMgr& operator=(const ParamMgr&) = delete;

  ParamInterface* Find(int32_t id) const override;
  Iterator Begin() const override;
  Iterator End() const override;

  // Throws std::out_of_range "parameter id" for an id no definition has.
  Param& GetParam(int32_t id) const;
  Param* FindParam(int32_t id) const;
  const std::vector<std::pair<int32_t, std::unique_ptr<Param>>>& Params() const { return fParams; }
  const std::vector<std::pair<int32_t, Param*>>& Automatable() const { return fAutomatable; }

 private:
  const PluginVariantMgr& fPlugin;
  KernelToRendererInterface* fOwner;
  std::vector<std::pair<int32_t, std::unique_ptr<Param>>> fParams;
  std::vector<std::pair<int32_t, Param*>> fAutomatable;
  std::vector<ParamInterface*> fPersistent;
};

}  // namespace VexaPluginFramework
