#include "shell/ZUNComponentHandler.h"

#include "shell/VSTWrapper.h"

namespace Steinberg::Vst {

tresult ZUNComponentHandler::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (IdsEqual(iid, FUnknown::iid) || IdsEqual(iid, IComponentHandler::iid))
    *obj = static_cast<IComponentHandler*>(this);
  else if (IdsEqual(iid, IComponentHandler2::iid))
    *obj = static_cast<IComponentHandler2*>(this);
  else if (IdsEqual(iid, IComponentHandlerBusActivation::iid))
    *obj = static_cast<IComponentHandlerBusActivation*>(this);
  else {
    *obj = nullptr;
    return kResultFalse;  // like the host application, not kNoInterface
  }
  addRef();
  return kResultOk;
}

uint32 ZUNComponentHandler::release() {
  const uint32 count = --fRefCount;
  if (count == 0) delete this;
  return count;
}

tresult ZUNComponentHandler::beginEdit(ParamID id) {
  if (VSTWrapper* wrapper = fWrapper.load()) wrapper->BeginEdit(id);
  return kResultOk;
}

tresult ZUNComponentHandler::performEdit(ParamID id, ParamValue valueNormalized) {
  if (VSTWrapper* wrapper = fWrapper.load())
    if (VSTWrapperOwner* owner = wrapper->Owner())
      owner->PerformEdit(id, static_cast<float>(valueNormalized));
  return kResultOk;
}

tresult ZUNComponentHandler::endEdit(ParamID id) {
  if (VSTWrapper* wrapper = fWrapper.load()) wrapper->EndEdit(id);
  return kResultOk;
}

tresult ZUNComponentHandler::restartComponent(int32 flags) {
  VSTWrapper* wrapper = fWrapper.load();
  VSTWrapperOwner* owner = wrapper ? wrapper->Owner() : nullptr;
  if (!owner) return kResultOk;
  if (flags & kLatencyChanged) owner->SetLatencyChanged();
  if (flags & kMidiCCAssignmentChanged) owner->RebuildMidiControllerMap();
  return kResultOk;
}

}  // namespace Steinberg::Vst
