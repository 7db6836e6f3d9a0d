#include "core/presets/UserPresetFolders.h"

#include <filesystem>
#include <system_error>

#include "core/bundle/Folders.h"
#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"

namespace VexaPluginFramework {
namespace fs = std::filesystem;

namespace {

WideString Under(int32_t domain, const WideString& name) {
  const WideString base = GetPresetFolder(domain, 3);
  if (base.empty()) return {};
  // The name passes through the file-system encoding once, as every name read back from disk does.
  return AppendPathComponent(AppendPathComponent(base, u"VEXA"), FileSystemNameToWString(name));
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

}  // namespace VexaPluginFramework
