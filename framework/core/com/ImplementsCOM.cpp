#include "core/com/ImplementsCOM.h"

#include "core/com/InterfaceIDs.h"

namespace VexaCOM {

void* ImplementsCOMBase::COMFindInterface(const void* iid) {
  if (!iid) return nullptr;
  void* found = nullptr;
  if (UUIDEquals(iid, kIVexaUnknownUUID->bytes)) {
    if (!fInterfaces.empty()) found = fInterfaces.front()->GetInterfacePointer();
  } else {
    for (ImplementsCOMHelper* part : fInterfaces)
      if ((found = part->QueryInterfaceThisLevel(iid))) break;
  }
  if (found) COMAddRef();  // every part shares this one count
  return found;
}

int32_t ImplementsCOMBase::COMQueryInterface(const void* iid, void** out) {
  if (!out) return kE_NOINTERFACE;
  void* found = COMFindInterface(iid);
  if (!found) return kE_NOINTERFACE;
  *out = found;
  return kS_OK;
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
