#pragma once
// Implementation of interfaces handed across a boundary: one ImplementsCOM part per interface
// over a single shared reference-counting base. The first part constructed is the primary
// interface. The toolkit's Windows COM objects (gui/util/ImplementsCOM.h) share this base:
// both models compare 16-byte identifiers and agree on the root identifier's bytes.
#include <cstdint>
#include <vector>

#include "core/com/VexaCOM.h"

namespace VexaCOM {

class ImplementsCOMHelper {
 public:
  // The part's interface pointer when the 16 bytes at `iid` are its identifier, else null.
  virtual void* QueryInterfaceThisLevel(const void* iid) = 0;
  virtual void* GetInterfacePointer() = 0;

 protected:
  ~ImplementsCOMHelper() = default;
};

class ImplementsCOMBase {
 public:
  // A destructor of a derived object may throw; Release swallows what it throws. With the
  // implicit noexcept a throwing destructor would end the process before Release saw it.
  virtual ~ImplementsCOMBase() noexcept(false) = default;

  void AddInterface(ImplementsCOMHelper* part) { fInterfaces.push_back(part); }
  // The interface answering `iid` with one reference added for the caller, or null (no
  // reference) when no part answers. The root identifier answers the first part.
  void* COMFindInterface(const void* iid);
  // 0 and the interface in `out`; E_NOINTERFACE leaves `out` untouched.
  int32_t COMQueryInterface(const void* iid, void** out);
  int32_t COMAddRef() { return ++fRefCount; }
  // At zero the object deletes itself; an exception from its destructor is swallowed.
  int32_t COMRelease();
  int32_t COMRefCount() const { return fRefCount; }

 protected:
  ImplementsCOMBase() = default;
  ImplementsCOMBase(const ImplementsCOMBase&) = delete;
  ImplementsCOMBase& operator=(const ImplementsCOMBase&) = delete;

 private:
  std::vector<ImplementsCOMHelper*> fInterfaces;
  int32_t fRefCount = 1;  // the creator's reference
};

// IFace must derive from IVexaUnknown; kUUID is the interface's identifier constant.
template <class IFace, const UUIDPtr& kUUID>
class ImplementsCOM : public ImplementsCOMHelper, public IFace, public virtual ImplementsCOMBase {
 public:
  ImplementsCOM() { AddInterface(this); }

  void* QueryInterfaceThisLevel(const void* iid) override {
    return UUIDEquals(iid, kUUID->bytes) ? GetInterfacePointer() : nullptr;
  }
  void* GetInterfacePointer() override { return static_cast<IFace*>(this); }

  int32_t QueryInterface(const void* iid, void** out) override {
    return COMQueryInterface(iid, out);
  }
  int32_t AddRef() override { return COMAddRef(); }
  int32_t Release() override { return COMRelease(); }
};

}  // namespace VexaCOM
