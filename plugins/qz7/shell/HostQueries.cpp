#include "qz7/shell/HostQueries.h"

#include <cstring>

#include "core/processor/Proc.h"
#include "host/VexaAudioSystem.h"
#include "host/ZunEffectInterfaces.h"

namespace qz7 {

HostStringBuffer::HostStringBuffer() : record{text, 1, 1024} { std::memset(text, 0, sizeof text); }

WideString HostStringBuffer::ToWString() const { return ReadHostText(record); }

int32_t CountBuses(uint64_t hostHandle) { return ZunEffectHelper_CountBuses(hostHandle); }

bool CurrentDriverIsRealtime(uint64_t hostHandle) {
  return ZunEffectHelper_CurrentDriverIsRealtime(hostHandle);
}

WideString GetBusName(uint64_t hostHandle, int32_t index, int32_t stereo) {
  HostStringBuffer name;
  ZunEffectHelper_GetBusName(hostHandle, index, &name.record, stereo);
  name.text[sizeof name.text - 1] = '\0';  // whatever the host wrote, the text ends in the room
  return name.ToWString();
}

VexaPluginFramework::ChannelFormatValue GetHostChannelFormat(uint64_t hostHandle) {
  // The bus format maps onto the same codes as the framework's frame-rate kinds.
  return VexaPluginFramework::ChannelFormatValueFromCode(
      VexaPluginFramework::FrameRateIndexFromHost(hostHandle));
}

bool HostQueryFlag8(IZunProcessingContext* context) {
  if (!context) return false;
  int32_t result = 0;
  return context->Query(ZunContextQuery::kProcessingMode, 0, &result) && result != 0;
}

bool HostProcBindChannel(IZunProcessingContext* context, int32_t channel, int32_t role) {
  return context && context->BindSideChainChannel(channel, role);
}

}  // namespace qz7
