#pragma once
// The component handler a wrapper gives its plug-in's edit controller. Edits and restart
// requests go to the wrapper that made it, and through the wrapper's owner to the effect;
// once the wrapper is gone (its back-pointer cleared) every call still answers success and
// does nothing, since the plug-in may hold the handler longer than the wrapper lives.
#include <atomic>

#include "vst3/Interfaces.h"

class VSTWrapper;

namespace Steinberg::Vst {

class ZUNComponentHandler final : public IComponentHandler,
                                  public IComponentHandler2,
                                  public IComponentHandlerBusActivation {
 public:
  explicit ZUNComponentHandler(VSTWrapper* wrapper) : fWrapper(wrapper) {}

  void ClearWrapper() { fWrapper.store(nullptr); }

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override { return ++fRefCount; }
  uint32 release() override;

  tresult beginEdit(ParamID id) override;
  tresult performEdit(ParamID id, ParamValue valueNormalized) override;
  tresult endEdit(ParamID id) override;
  tresult restartComponent(int32 flags) override;

  tresult setDirty(TBool) override { return kResultOk; }
  tresult requestOpenEditor(FIDString) override { return kResultOk; }
  tresult startGroupEdit() override { return kResultOk; }
  tresult finishGroupEdit() override { return kResultOk; }

  tresult requestBusActivation(MediaType, BusDirection, int32, TBool) override { return kResultOk; }

 private:
  ~ZUNComponentHandler() = default;

  std::atomic<VSTWrapper*> fWrapper;
  std::atomic<uint32> fRefCount{1};
};

}  // namespace Steinberg::Vst
