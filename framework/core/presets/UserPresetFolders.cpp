#include "core/presets/UserPresetFolders.h"

#include <filesystem>
#include <system_error>

#include "core/bundle/Folders.h"
#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"

namespace VexaPluginFramework {
namespace fs = std::filesystem;

namespace {

// Names pass through the file-system encoding once, as every name read back from disk does.
WideString RoundTrip(const WideString& name) { return FromUtf8(ScannerNameOf(name)); }

WideString Under(int32_t domain, const WideString& name) {
  const WideString base = GetPresetFolder(domain, 3);
  if (base.empty()) return {};
  return AppendPathComponent(AppendPathComponent(base, RoundTrip(u"VEXA")), RoundTrip(name));
}

}  // namespace

UserPresetFolders MakeUserPresetFolders(const WideString& presetFolderName,
                                        const WideString& productName) {
  return {Under(0, presetFolderName), Under(2, productName)};
}

bool CreatePresetFolder(const WideString& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path path = WideToPath(folder);
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string ScannerNameOf(const WideString& name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    char32_t c = name[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
        name[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out += ' ';  // a lone surrogate has no narrow form
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace VexaPluginFramework
