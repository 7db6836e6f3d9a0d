#include "core/params/ParamStore.h"

namespace VexaPluginFramework {

void ParamStore::SetValueBytes(const void* bytes, int32_t length) {
  if (length <= 0 || !bytes) {
    fBytes.clear();
    return;
  }
  const auto* p = static_cast<const uint8_t*>(bytes);
  fBytes.assign(p, p + length);
}

void ParamStore::GetValueBytes(std::vector<uint8_t>& out) const { out = fBytes; }

ParamStoreMgr::~ParamStoreMgr() {
  for (ParamInterface* store : fOrder) delete store;
}

void ParamStoreMgr::Add(std::unique_ptr<ParamStore> store) {
  if (!store) return;
  fOrder.reserve(fOrder.size() + 1);
  fById.emplace(store->GetId(), store.get());
  fOrder.push_back(store.release());
}

ParamInterface* ParamStoreMgr::Find(int32_t id) const {
  auto it = fById.find(id);
  return it == fById.end() ? nullptr : it->second;
}

ParamInterfaceMgr::Iterator ParamStoreMgr::Begin() const { return fOrder.data(); }
ParamInterfaceMgr::Iterator ParamStoreMgr::End() const { return fOrder.data() + fOrder.size(); }

}  // namespace VexaPluginFramework
