// The bundle's XML: string tables read from a stream, and a layout file read by its resource.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/strings/StringTableStore.h"
#include "gui/layout/LayoutResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(text);
    LocalizedStrings::StringTableStore::Tables tables;
    LocalizedStrings::StringTableStore::Read(in, tables);
  }
  static const std::string path = [] {
    char name[] = "/tmp/vexa-fuzz-layout-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  LayoutResource layout([](const char*) {
    WideString wide;
    for (char c : path) wide += static_cast<char16_t>(c);
    return wide;
  });
  try {
    layout.GetRect(1, 1);
  } catch (const std::exception&) {
  }
  return 0;
}
