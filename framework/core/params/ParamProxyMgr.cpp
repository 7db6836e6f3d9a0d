#include "core/params/ParamProxyMgr.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/params/ParamDef.h"
#include "core/params/ParamStore.h"
#include "core/plugin/PluginVariantMgr.h"

namespace VexaPluginFramework {

ParamProxyMgr::ParamProxyMgr(const PluginVariantMgr* plugin) : fPlugin(plugin) {}

// Proxies go first, in table order; their listeners hear ProviderGone.
ParamProxyMgr::~ParamProxyMgr() {
  fPersistent.clear();
  fTable.clear();
}

ParamProxy* ParamProxyMgr::Lookup(int32_t id) const {
  auto it = std::lower_bound(fTable.begin(), fTable.end(), id, [](const auto& entry, int32_t key) {
    return IdLess(entry.first, key);
  });
  return it != fTable.end() && it->first == id ? it->second.get() : nullptr;
}

ParamInterface* ParamProxyMgr::Find(int32_t id) const { return Lookup(id); }

ParamInterfaceMgr::Iterator ParamProxyMgr::Begin() const { return fPersistent.data(); }
ParamInterfaceMgr::Iterator ParamProxyMgr::End() const {
  return fPersistent.data() + fPersistent.size();
}

void ParamProxyMgr::AddProxies(std::vector<std::unique_ptr<ParamProxy>> proxies) {
  for (auto& proxy : proxies) {
    if (!proxy) continue;
    int32_t id = proxy->GetId();
    auto it =
        std::lower_bound(fTable.begin(), fTable.end(), id,
                         [](const auto& entry, int32_t key) { return IdLess(entry.first, key); });
    if (it != fTable.end() && it->first == id) continue;  // the first proxy of an id stays
    ParamProxy* raw = proxy.get();
    fPersistent.reserve(fPersistent.size() + 1);
    fTable.emplace(it, id, std::move(proxy));
    if (raw->GetParamDef()->IsPersistent()) fPersistent.push_back(raw);
  }
}

ParamProxy* ParamProxyMgr::GetProxy(uint32_t id) const { return GetProxyById(int32_t(id)); }

ParamProxy* ParamProxyMgr::GetProxyById(int32_t id) const {
  ParamProxy* proxy = Lookup(id);
  if (!proxy) throw std::out_of_range("parameter id");
  return proxy;
}

void ParamProxyMgr::ParamChanged(int32_t id) { GetProxyById(id)->Refresh(); }

bool ParamProxyMgr::CanLoadPresetFile(const WideString& path) const {
  return fPlugin && fPlugin->CanReadPresetFile(path);
}

bool ParamProxyMgr::LoadPresetFile(const WideString& path) {
  try {
    if (!fPlugin) return false;
    ParamStoreMgr store;
    if (!fPlugin->ReadPresetFile(path, store)) return false;
    // All or nothing: a value that a parameter refuses puts back the ones already applied.
    std::vector<std::pair<ParamInterface*, std::vector<uint8_t>>> before;
    for (auto it = store.Begin(); it != store.End(); ++it) {
      if (ParamInterface* target = Find((*it)->GetId())) {
        before.emplace_back(target, std::vector<uint8_t>());
        target->GetValueBytes(before.back().second);
      }
    }
    try {
      ApplyStore(store);
    } catch (...) {
      for (auto it = before.rbegin(); it != before.rend(); ++it) {
        try {
          it->first->SetValueBytes(it->second.data(), int32_t(it->second.size()));
        } catch (...) {
        }
      }
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace VexaPluginFramework
