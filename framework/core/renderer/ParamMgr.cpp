#include "core/renderer/ParamMgr.h"

#include <algorithm>
#include <stdexcept>

#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"

namespace VexaPluginFramework {

namespace {
template <typename Table>
auto LowerBound(Table& table, int32_t id) {
  return std::lower_bound(table.begin(), table.end(), id,
                          [](const auto& entry, int32_t key) { return IdLess(entry.first, key); });
}
}  // namespace

ParamMgr::ParamMgr(const PluginVariantMgr& plugin, KernelToRendererInterface* owner, Kernel* kernel)
    : fPlugin(plugin), fOwner(owner) {
  for (const auto& [id, def] : plugin.GetParamDefs()) {
    auto it = LowerBound(fParams, id);
    if (it != fParams.end() && it->first == id) continue;
    std::unique_ptr<Param> param = def->NewParam(owner, kernel);
    if (!param) continue;
    Param* raw = param.get();
    fParams.emplace(it, id, std::move(param));
    if (def->IsAuto()) fAutomatable.emplace(LowerBound(fAutomatable, id), id, raw);
    if (def->IsPersistent()) fPersistent.push_back(raw);
  }
}

ParamMgr::~ParamMgr() {
  fPersistent.clear();
  fAutomatable.clear();
  fParams.clear();
}

Param* ParamMgr::FindParam(int32_t id) const {
  auto it = LowerBound(fParams, id);
  return it != fParams.end() && it->first == id ? it->second.get() : nullptr;
}

ParamInterface* ParamMgr::Find(int32_t id) const { return FindParam(id); }

Param& ParamMgr::GetParam(int32_t id) const {
  Param* p = FindParam(id);
  if (!p) throw std::out_of_range("parameter id");
  return *p;
}

ParamInterfaceMgr::Iterator ParamMgr::Begin() const { return fPersistent.data(); }
ParamInterfaceMgr::Iterator ParamMgr::End() const {
  return fPersistent.data() + fPersistent.size();
}

}  // namespace VexaPluginFramework
