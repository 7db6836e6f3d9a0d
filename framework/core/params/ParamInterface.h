#pragma once
// Values move between proxies, run-time parameters and stored values as byte blocks through
// this one interface; managers of them are walked in their own order.
#include <cstdint>
#include <vector>

namespace VexaPluginFramework {

class ParamInterface {
 public:
  virtual ~ParamInterface() = default;
  virtual int32_t GetId() const = 0;
  virtual void SetValueBytes(const void* bytes, int32_t length) = 0;
  virtual void GetValueBytes(std::vector<uint8_t>& out) const = 0;

  // The source's bytes into this one.
  void CopyValueFrom(const ParamInterface& source);
};

class ParamInterfaceMgr {
 public:
  using Iterator = ParamInterface* const*;
  virtual ~ParamInterfaceMgr() = default;
  virtual ParamInterface* Find(int32_t id) const = 0;
  virtual Iterator Begin() const = 0;
  virtual Iterator End() const = 0;

  // Each of the source's values, in the source's order, onto the entry of the same id here;
  // ids without an entry here are skipped.
  void ApplyStore(const ParamInterfaceMgr& source);
};

// Ids are kept sorted as unsigned values.
inline bool IdLess(int32_t a, int32_t b) { return uint32_t(a) < uint32_t(b); }

}  // namespace VexaPluginFramework
