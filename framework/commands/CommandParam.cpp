#include "commands/CommandParam.h"

#include "core/util/ErrorHelpers.h"

namespace VexaPluginFramework {

CommandParamDef::CommandParamDef(int32_t id, int32_t resultSize)
    : ParamDef(id, WideString(), kCommandFlags, -1), fResultSize(resultSize) {}

void* CommandParam::Forward(void* out, void* argument, int32_t count) {
  ThrowIfNull(out);
  Perform(*static_cast<ByteBlock*>(out), argument, count);
  return out;
}

ByteBlock& CommandParamProxy::SendCommand(ByteBlock& result, const void* argument, int32_t length) {
  ThrowIfNull(fHost);
  fHost->ForwardToParam(&result, GetId(), const_cast<void*>(argument), length);
  return result;
}

}  // namespace VexaPluginFramework
