#include "core/com/ImplementsCOM.h"

#include "core/com/InterfaceIDs.h"

namespace VexaCOM {

int32_t ImplementsCOMBase::COMQueryInterface(const void* iid, void** out) {
  if (!iid || !out) return kE_NOINTERFACE;
  if (UUIDEquals(iid, kIVexaUnknownUUID->bytes)) {
    if (fInterfaces.empty()) return kE_NOINTERFACE;
    IVexaUnknown* p = fInterfaces.front()->GetInterfacePointer();
    p->AddRef();
    *out = p;
    return kS_OK;
  }
  for (ImplementsCOMHelper* part : fInterfaces) {
    if (void* p = part->QueryInterfaceThisLevel(iid)) {
      static_cast<IVexaUnknown*>(part->GetInterfacePointer())->AddRef();
      *out = p;
      return kS_OK;
    }
  }
  return kE_NOINTERFACE;
}

int32_t ImplementsCOMBase::COMRelease() {
  int32_t n = --fRefCount;
  if (n == 0) {
    try {
      delete this;
    } catch (...) {
    }
  }
  return n;
}

}  // namespace VexaCOM
