#pragma once
// Resources compiled into the bridge: type, name, language and bytes.
#include <cstdint>
#include <span>
#include <string_view>

struct ResourceEntry {
  const char* type;
  const char* name;
  uint16_t language;  // a language identifier; a primary language alone is neutral in its kind
  std::string_view bytes;
};

std::span<const ResourceEntry> StringsResources();
