#pragma once
// Stored values: a plain id-to-bytes collection that preset readers fill and that ApplyStore
// copies onto proxies or run-time parameters, in the order the values were added.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/params/ParamInterface.h"

namespace VexaPluginFramework {

class ParamStore : public ParamInterface {
 public:
  explicit ParamStore(int32_t id) : fId(id) {}
  int32_t GetId() const override { return fId; }
  void SetValueBytes(const void* bytes, int32_t length) override;
  void GetValueBytes(std::vector<uint8_t>& out) const override;
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  int32_t fId;
  std::vector<uint8_t> fBytes;
};

class ParamStoreMgr : public ParamInterfaceMgr {
 public:
  ParamStoreMgr() = default;
  ParamStoreMgr(const ParamStoreMgr&) = delete;
  ParamStoreMgr& operator=(const ParamStoreMgr&) = delete;
  ~ParamStoreMgr() override;

  // The first store of an id is the one Find answers; a later one of the same id is still
  // applied after it, in order.
  void Add(std::unique_ptr<ParamStore> store);
  ParamInterface* Find(int32_t id) const override;
  Iterator Begin() const override;
  Iterator End() const override;
  size_t Count() const { return fOrder.size(); }

 private:
  struct UnsignedLess {
    bool operator()(int32_t a, int32_t b) const { return IdLess(a, b); }
  };
  std::map<int32_t, ParamStore*, UnsignedLess> fById;
  std::vector<ParamInterface*> fOrder;  // owned
};

}  // namespace VexaPluginFramework
