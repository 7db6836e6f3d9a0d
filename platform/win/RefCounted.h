#pragma once
// The platform's own COM objects: one interface I, IUnknown's three slots, a count safe across
// threads that starts at 1, and destruction by the last Release.
#include <atomic>
#include <cstdint>

#include "win/Unknown.h"

namespace win {

template <class I>
class RefCounted : public I {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !Answers(iid)) return E_NOINTERFACE;
    *out = static_cast<I*>(this);
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++fCount; }
  uint32_t Release() override {
    const uint32_t n = --fCount;
    if (n == 0) delete this;
    return n;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;
  // The identifiers, besides IUnknown's, that this object answers with I.
  virtual bool Answers(const IID& iid) const = 0;

 private:
  std::atomic<uint32_t> fCount{1};
};

}  // namespace win
