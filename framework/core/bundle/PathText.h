#pragma once
// Wide (UTF-16) paths and file-system paths. The narrow file-system encoding is UTF-8.
#include <filesystem>
#include <string>

#include "core/text/UtfConvert.h"

inline std::filesystem::path WideToPath(const WideString& path) {
  return std::filesystem::path(ToUtf8(path));
}
inline WideString PathToWide(const std::filesystem::path& path) { return FromUtf8(path.string()); }

// `component` appended below `base` as text. Unlike std::filesystem's operator/, a component
// that starts with '/' stays below `base` instead of replacing it, and an empty component adds
// nothing, not even a separator.
inline std::string JoinPathText(std::string base, const std::string& component) {
  if (component.empty()) return base;
  if (!base.empty() && base.back() != '/' && component.front() != '/') base += '/';
  return base + component;
}
