#pragma once
// The bridge's host application: the host context of every VST 3 class the bridge sets up.
// One object for the whole process, never freed (reference counting does nothing to it).
#include "vst3/Interfaces.h"

namespace Steinberg::Vst {

class ZUNApplication final : public IHostApplication {
 public:
  static ZUNApplication* Get();  // made on first use

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  // "Unknown": this host reports no code that names it.
  tresult getName(String128 name) override;
  // A message or an attribute list when both ids are that interface's.
  tresult createInstance(TUID cid, TUID iid, void** obj) override;

 private:
  ZUNApplication() = default;
  ~ZUNApplication() = default;
};

}  // namespace Steinberg::Vst
