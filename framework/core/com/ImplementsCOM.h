#pragma once
// Implementation of host interfaces: one ImplementsCOM part per interface over a single
// shared reference-counting base. The first part constructed is the primary interface.
#include <cstdint>
#include <vector>

#include "core/com/VexaCOM.h"

namespace VexaCOM {

class ImplementsCOMHelper {
 public:
  // The part's interface pointer when `iid` is its identifier, else null.
  virtual void* QueryInterfaceThisLevel(const void* iid) = 0;
  virtual IVexaUnknown* GetInterfacePointer() = 0;

 protected:
  ~ImplementsCOMHelper() = default;
};

class ImplementsCOMBase {
 public:
  virtual ~ImplementsCOMBase() = default;

  void AddInterface(ImplementsCOMHelper* part) { fInterfaces.push_back(part); }
  int32_t COMQueryInterface(const void* iid, void** out);
  int32_t COMAddRef() { return ++fRefCount; }
  int32_t COMRelease();
  int32_t COMRefCount() const { return fRefCount; }

 protected:
  ImplementsCOMBase() = default;
  ImplementsCOMBase(const ImplementsCOMBase&) = delete;
  ImplementsCOMBase& operator=(const ImplementsCOMBase&) = delete;

 private:
  std::vector<ImplementsCOMHelper*> fInterfaces;
  int32_t fRefCount = 1;
};

// IFace must derive from IVexaUnknown; kUUID is the interface's identifier constant.
template <class IFace, const UUIDPtr& kUUID>
class ImplementsCOM : public ImplementsCOMHelper, public IFace, public virtual ImplementsCOMBase {
 public:
  ImplementsCOM() { AddInterface(this); }

  void* QueryInterfaceThisLevel(const void* iid) override {
    return UUIDEquals(iid, kUUID->bytes) ? static_cast<IFace*>(this) : nullptr;
  }
  IVexaUnknown* GetInterfacePointer() override { return static_cast<IFace*>(this); }

  int32_t QueryInterface(const void* iid, void** out) override {
    return COMQueryInterface(iid, out);
  }
  int32_t AddRef() override { return COMAddRef(); }
  int32_t Release() override { return COMRelease(); }
};

}  // namespace VexaCOM
