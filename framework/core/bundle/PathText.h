#pragma once
// Wide (UTF-16) paths and file-system paths. The narrow file-system encoding is UTF-8.
#include <filesystem>

#include "core/text/UtfConvert.h"

inline std::filesystem::path WideToPath(const WideString& path) {
  return std::filesystem::path(ToUtf8(path));
}
inline WideString PathToWide(const std::filesystem::path& path) { return FromUtf8(path.string()); }
