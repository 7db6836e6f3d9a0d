#pragma once
// QZ7's thin calls into the host: its buses and driver, the channel format of its bus, a
// string record for the host to write names into, and two calls on the processor's host
// processing context.
#include <cstdint>

#include "core/com/HostText.h"
#include "core/processor/ZunEffectProc.h"
#include "win/WideString.h"

class IZunProcessingContext;

namespace qz7 {

// The host's string record with its own room: 1024 bytes of text and the terminating NUL.
struct HostStringBuffer {
  HostStringBuffer();
  HostStringBuffer(const HostStringBuffer&) = delete;  // the record points into the object
  HostStringBuffer& operator=(const HostStringBuffer&) = delete;
  WideString ToWString() const;  // UTF-8 when the host left the flag set, else Mac Roman

  HostTextRecord record;
  char text[1025];
};

// Side-chain buses the host offers.
int32_t CountBuses(uint64_t hostHandle);
bool CurrentDriverIsRealtime(uint64_t hostHandle);
// A bus's name (`stereo`: the pair that starts at `index`); empty when the host has none.
WideString GetBusName(uint64_t hostHandle, int32_t index, int32_t stereo);

// The host's bus format (hook 15) with its sub-format (hook 19) as a channel-format value;
// {0, 2} when the host does not answer. Installed as the framework processor's reader.
VexaPluginFramework::ChannelFormatValue GetHostChannelFormat(uint64_t hostHandle);

// The context's query 8 (the offline processing mode): true only when the host answered and
// the answer is non-zero. A null context gives false.
bool HostQueryFlag8(IZunProcessingContext* context);
// Routes host bus `channel` to side-chain input `role` (0 and 1 side chain A, 2 and 3 B).
bool HostProcBindChannel(IZunProcessingContext* context, int32_t channel, int32_t role);

}  // namespace qz7
