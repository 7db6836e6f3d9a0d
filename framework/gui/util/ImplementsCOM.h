#pragma once
// Windows COM objects of the toolkit: one ImplementsCOM part per interface over one shared,
// virtual ImplementsCOMBase that keeps the reference count and the parts in registration
// order (the first part answers for IUnknown, so the object's identity never changes).
// Counts are not atomic: these objects live on the GUI thread.
#include <cstdint>
#include <vector>

#include "win/Unknown.h"

namespace WinUtils {

class ImplementsCOMHelper {
 public:
  // The part's interface pointer when `iid` is its identifier (all 16 bytes), else null.
  virtual void* QueryByIID(const win::IID& iid) = 0;
  virtual void* GetInterfacePointer() = 0;

 protected:
  ~ImplementsCOMHelper() = default;
};

class ImplementsCOMBase {
 public:
  // May throw: Release swallows it.
  virtual ~ImplementsCOMBase() noexcept(false) = default;

  void AddInterface(ImplementsCOMHelper* part) { fParts.push_back(part); }
  win::HRESULT COMQueryInterface(const win::IID& iid, void** out);
  uint32_t COMAddRef() { return ++fRefCount; }
  uint32_t COMRelease();

 protected:
  ImplementsCOMBase() = default;
  ImplementsCOMBase(const ImplementsCOMBase&) = delete;
  ImplementsCOMBase& operator=(const ImplementsCOMBase&) = delete;
  void SetRefCount(uint32_t count) { fRefCount = count; }

 private:
  std::vector<ImplementsCOMHelper*> fParts;
  uint32_t fRefCount = 1;  // the creator's reference
};

// I derives from win::IUnknown; kIID is its identifier.
template <class I, const win::IID& kIID>
class ImplementsCOM : public ImplementsCOMHelper, public I, public virtual ImplementsCOMBase {
 public:
  ImplementsCOM() { AddInterface(this); }

  void* QueryByIID(const win::IID& iid) override {
    return win::IsEqualGUID(iid, kIID) ? static_cast<I*>(this) : nullptr;
  }
  void* GetInterfacePointer() override { return static_cast<I*>(this); }

  win::HRESULT QueryInterface(const win::IID& iid, void** out) override {
    return COMQueryInterface(iid, out);
  }
  uint32_t AddRef() override { return COMAddRef(); }
  uint32_t Release() override { return COMRelease(); }
};

}  // namespace WinUtils
