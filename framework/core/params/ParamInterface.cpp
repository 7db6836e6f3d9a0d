#include "core/params/ParamInterface.h"

namespace VexaPluginFramework {

void ParamInterface::CopyValueFrom(const ParamInterface& source) {
  std::vector<uint8_t> bytes;
  source.GetValueBytes(bytes);
  SetValueBytes(bytes.data(), int32_t(bytes.size()));
}

void ParamInterfaceMgr::ApplyStore(const ParamInterfaceMgr& source) {
  for (Iterator it = source.Begin(); it != source.End(); ++it) {
    if (ParamInterface* target = Find((*it)->GetId())) target->CopyValueFrom(**it);
  }
}

}  // namespace VexaPluginFramework
