#include "shell/ZUNApplication.h"

#include "vst3/HostClasses.h"
#include "vst3/Text.h"

namespace Steinberg::Vst {

ZUNApplication* ZUNApplication::Get() {
  static ZUNApplication* application = new ZUNApplication();
  return application;
}

tresult ZUNApplication::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (IdsEqual(iid, FUnknown::iid) || IdsEqual(iid, IHostApplication::iid)) {
    *obj = static_cast<IHostApplication*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult ZUNApplication::getName(String128 name) {
  if (!name) return kInvalidArgument;
  vst3::CopyToField(u"Unknown", name, 128);
  return kResultOk;
}

tresult ZUNApplication::createInstance(TUID cid, TUID iid, void** obj) {
  return CreateHostInstance(cid, iid, obj);
}

}  // namespace Steinberg::Vst
