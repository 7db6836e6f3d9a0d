#pragma once
// Known folders for presets, and unique temporary folders and files.
#include <cstdint>

#include "win/WideString.h"

// domain 0 = the user's folder, 1-3 = the all-users folder. kind 1 and 2 = program data
// (all users) / roaming application data (user); kinds 0, 3 and 4 = public documents / the
// user's documents. Kind 1 appends "VEXA", kind 3 "ZUN Presets". Anything else: empty.
// Nothing is created.
WideString GetPresetFolder(int32_t domain, int32_t kind);

// The system's temporary folder; empty when it cannot be found.
WideString GetTempDirectory();
// 32 lower-case hexadecimal digits of a new random GUID.
WideString MakeGuidName();
// A new, empty folder (readable only by the user) under the temporary folder; empty on
// failure.
WideString CreateUniqueTempFolder();

struct TempFile {
  int32_t fd = -1;  // -1 on failure
  WideString path;
};
// A new, empty file "tmpXXXXXX" under the temporary folder, open for reading and writing,
// readable only by the user. On success errno is left as it was; on failure errno is EEXIST
// and the path is the template.
TempFile CreateTempFile();
