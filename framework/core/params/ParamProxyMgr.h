#pragma once
// Owns an editor's proxies, finds them by id, refreshes one when the host reports a change,
// and lists the persistent ones in the order they were added.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/params/ParamInterface.h"
#include "core/params/ParamProxy.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class PluginVariantMgr;

class ParamProxyMgr : public ParamInterfaceMgr {
 public:
  explicit ParamProxyMgr(const PluginVariantMgr* plugin);
  ~ParamProxyMgr() override;
  ParamProxyMgr(const ParamProxyMgr&) = delete;
  ParamProxyMgr& operator=(const ParamProxyMgr&) = delete;

  ParamInterface* Find(int32_t id) const override;
  Iterator Begin() const override;
  Iterator End() const override;
  virtual void ParamChanged(int32_t id);

  // Takes ownership; a proxy whose id is already present is dropped.
  void AddProxies(std::vector<std::unique_ptr<ParamProxy>> proxies);
  // Throw std::out_of_range "parameter id" for an unknown id.
  ParamProxy* GetProxy(uint32_t id) const;
  ParamProxy* GetProxyById(int32_t id) const;

  bool CanLoadPresetFile(const WideString& path) const;
  // Every value the preset holds for a known id becomes one gesture on its proxy; false when
  // the file cannot be read (nothing is applied then).
  bool LoadPresetFile(const WideString& path);

  const PluginVariantMgr* GetPlugin() const { return fPlugin; }

 private:
  ParamProxy* Lookup(int32_t id) const;

  const PluginVariantMgr* fPlugin;
  std::vector<std::pair<int32_t, std::unique_ptr<ParamProxy>>> fTable;  // sorted as unsigned ids
  std::vector<ParamInterface*> fPersistent;
};

}  // namespace VexaPluginFramework
