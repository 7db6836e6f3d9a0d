#pragma once
// Errors inside the bridge are the host's 162-byte error record, raised as VexaException.
#include <cstdint>

#include "core/com/ErrorInfo.h"

// The bridge's name as the records carry it: "Unknown Plugin" until the factory records one.
const char* BridgePluginName();
void SetBridgePluginName(const char* name);

// A record with the bridge's name in both name fields and `message` cut to 49 characters.
VexaErrorInfo MakeErrorRecord(int32_t code, int32_t detail, const char* message);
[[noreturn]] void ThrowPluginError(int32_t code, int32_t detail, const char* message);
// Raises a copy of the record when its code is not 0.
void ThrowIfErrorRecord(const VexaErrorInfo& record);
inline void ThrowVexaException(const VexaErrorInfo& record) { ThrowIfErrorRecord(record); }

// The code of a failed allocation the bridge makes itself.
constexpr int32_t kBridgeOutOfMemory = -108;

// Fills the host's record for an exception that is not an error record: "???", code -1, after
// the debug message "Unknown exception".
void SetUnknownError(VexaErrorInfo* record);

// Runs `work` for a host-facing operation that received an error record: an error record
// raised inside is copied out, anything else becomes the unknown error; the answer is then
// `failure`. On success the record is not written.
template <class R, class Work>
R GuardWithRecord(VexaErrorInfo* record, R failure, Work&& work) noexcept {
  try {
    return work();
  } catch (const VexaException& e) {
    if (record) *record = e.Info();
  } catch (...) {
    SetUnknownError(record);
  }
  return failure;
}
