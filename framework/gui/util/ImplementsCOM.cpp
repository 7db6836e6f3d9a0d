#include "gui/util/ImplementsCOM.h"

namespace WinUtils {

win::HRESULT ImplementsCOMBase::COMQueryInterface(const win::IID& iid, void** out) {
  if (!out) return win::E_POINTER;
  void* found = nullptr;
  if (win::IsEqualGUID(iid, win::IID_IUnknown)) {
    if (!fParts.empty()) found = fParts.front()->GetInterfacePointer();
  } else {
    for (ImplementsCOMHelper* part : fParts)
      if ((found = part->QueryByIID(iid))) break;
  }
  *out = found;
  if (!found) return win::E_NOINTERFACE;
  COMAddRef();  // every part shares this one count
  return win::S_OK;
}

uint32_t ImplementsCOMBase::COMRelease() {
  uint32_t count = --fRefCount;
  if (count == 0) {
    try {
      delete this;
    } catch (...) {
    }
  }
  return count;
}

}  // namespace WinUtils
