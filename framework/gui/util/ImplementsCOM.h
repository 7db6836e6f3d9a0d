#pragma once
// Windows COM objects of the toolkit: one ImplementsCOM part per interface over the object
// model's shared, virtual reference-counting base (core/com/ImplementsCOM.h), which keeps the
// count and the parts in registration order (the first part answers for IUnknown, so the
// object's identity never changes). Counts are not atomic: these objects live on the GUI
// thread.
#include <cstdint>

#include "core/com/ImplementsCOM.h"
#include "win/Unknown.h"

namespace WinUtils {

using ImplementsCOMBase = VexaCOM::ImplementsCOMBase;
using ImplementsCOMHelper = VexaCOM::ImplementsCOMHelper;

// I derives from win::IUnknown; kIID is its identifier.
template <class I, const win::IID& kIID>
class ImplementsCOM : public ImplementsCOMHelper, public I, public virtual ImplementsCOMBase {
 public:
  ImplementsCOM() { AddInterface(this); }

  void* QueryInterfaceThisLevel(const void* iid) override {
    return win::IsEqualGUID(*static_cast<const win::IID*>(iid), kIID) ? GetInterfacePointer()
                                                                      : nullptr;
  }
  void* GetInterfacePointer() override { return static_cast<I*>(this); }

  // Windows' form: a failed query stores null.
  win::HRESULT QueryInterface(const win::IID& iid, void** out) override {
    if (!out) return win::E_POINTER;
    *out = COMFindInterface(&iid);
    return *out ? win::S_OK : win::E_NOINTERFACE;
  }
  uint32_t AddRef() override { return static_cast<uint32_t>(COMAddRef()); }
  uint32_t Release() override { return static_cast<uint32_t>(COMRelease()); }
};

}  // namespace WinUtils
