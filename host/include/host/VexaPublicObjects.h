#pragma once
// The host's public-objects library as the plug-ins import it.
#include <cstdint>

#include "core/com/ErrorInfo.h"
#include "host/VexaAudioSystem.h"

// A view of a NUL-terminated text with its encoding flag (1 = UTF-8); the path view adds the
// text's byte length.
struct VPOTextView {
  const char* text;
  int32_t flag;
};
struct VPOPathView {
  const char* text;
  int32_t flag;
  int32_t length;
};

// The host's own string: a UTF-16 buffer with its capacity in units.
struct VexaString {
  char16_t* buffer;
  int32_t capacity;
};

VEXA_HOST_API void* VPOAllocate(uint64_t size);
VEXA_HOST_API void VPODeallocate(void* block);
// Copies `text` (decoded by `flag`: 1 UTF-8, 0 Mac Roman) into the host string, bounded by its
// capacity.
VEXA_HOST_API void VPOCopyCString2VexaString(VexaString* target, const char* text, int32_t flag);
// Copies the host string into `buffer` as UTF-8, bounded by `capacity` bytes.
VEXA_HOST_API void VPOCopyVexaString2CString(const VexaString* source, char* buffer,
                                             int32_t capacity);

class IVexaStream;
// Reads a preset file into a host settings stream as a settings list: a host ".preset" file
// (extension empty or ".preset") gives the settings of its effect entry, any other file must
// hold a native preset, which arrives as the one whole-state setting. A file that cannot be
// read leaves a non-zero code in `error` and nothing in the stream; `out` receives 0.
VEXA_HOST_API void VPOReadPresetFromFile(const VPOTextView* name, const VPOPathView* path,
                                         VexaErrorInfo* error, IVexaStream* settings, int32_t* out);

// Reports a plug-in makes to the host; execution goes on after them.
VEXA_HOST_API void x_Vexa_AssertStr(const char* expression, const char* file, int32_t line);
VEXA_HOST_API void x_Vexa_DebugMessage(const char* source, const char* message);

// Idle chores: the host holds a reference from registration to cancellation and runs the
// chore on its GUI thread.
class IVexaIdleChore;
VEXA_HOST_API void VPO_RegisterIdleChore(IVexaIdleChore* chore);
VEXA_HOST_API void VPO_CancelIdleChore(IVexaIdleChore* chore);
