#pragma once
// The numbers the host's processor interfaces fix, named. The host gives several of them no
// meaning beyond what the framework does on them; the names say what that is.
#include <cstdint>

namespace VexaPluginFramework {

// Queries the host makes of a processor (IZunEffectProc's query slot).
namespace ProcQuery {
inline constexpr int32_t kContextNotice = 0;     // the context has news: ContextNotice
inline constexpr int32_t kBlockSizeChanged = 1;  // BlockSizeChanged
inline constexpr int32_t kTailLength = 2;        // int32 out: -1 (no length) or the length
inline constexpr int32_t kFlag = 3;              // byte out: FlagQueryAnswer
inline constexpr int32_t kTailEnded = 4;         // KernelTailEnded
inline constexpr int32_t kReset = 6;             // KernelResetQuery
}  // namespace ProcQuery

// Queries a processor makes of the host's processing context (its query slot).
namespace ContextQuery {
inline constexpr int32_t kNotice = 0;             // after the processor is built, and on request
inline constexpr int32_t kExtraMidiCapacity = 1;  // int32 out, added to the MIDI set-up size
inline constexpr int32_t kTakeBuffer = 2;         // out {error block, buffer}
inline constexpr int32_t kGiveBackBuffer = 3;     // word = the buffer
inline constexpr int32_t kBlockSize = 4;          // int32 out
inline constexpr int32_t kAskAuxOutputName = 6;   // word = channel, byte out: wants a name
inline constexpr int32_t kProcessingMode = 8;     // int32 out: non-zero selects mode 1
inline constexpr int32_t kAuxOutputName = 9;      // word = channel, in: host text record
inline constexpr int32_t kAskSideChainName = 10;  // word = channel, byte out: wants a name
inline constexpr int32_t kSideChainName = 12;     // word = channel, in: host text record
}  // namespace ContextQuery

// Events the effect passes on to its processor (the processor's event operation).
namespace ProcEvent {
inline constexpr int32_t kBlockSizeChanged = 3;
inline constexpr int32_t kForgetBuffers = 6;
inline constexpr int32_t kHostHandleChanged = 16;
}  // namespace ProcEvent

}  // namespace VexaPluginFramework
