#include "qz7/shell/DataFolders.h"

#include <charconv>
#include <cstdio>

#include "core/bundle/Folders.h"
#include "core/module/MakerPrefix.h"
#include "core/module/ModuleGlobals.h"
#include "core/text/UtfConvert.h"

namespace qz7 {

using VexaPluginFramework::AppendPathComponent;
using VexaPluginFramework::FileSystemNameToWString;

WideString GetKnownFolder(int32_t scope, int32_t kind) {
  return FileSystemNameToWString(GetPresetFolder(scope, kind));
}

namespace {

WideString PluginsFolder(int32_t scope) {
  return AppendPathComponent(AppendPathComponent(GetKnownFolder(scope, 2), u"VEXA"), u"Plug-ins");
}

}  // namespace

const PluginDataFolders& GetPluginDataFolders() {
  static const PluginDataFolders folders{u"Plug-In Data", PluginsFolder(0), PluginsFolder(1),
                                         PluginsFolder(2)};
  return folders;
}

WideString GetUserPluginDataFolder() { return GetPluginDataFolders().user; }
WideString GetSharedPluginDataFolder() { return GetPluginDataFolders().shared; }
WideString GetAllUsersPluginDataFolder() { return GetPluginDataFolders().allUsers; }

WideString BuildIdentifierPath(const WideString& name) {
  const WideString identifier = FromUtf8(VexaPluginFramework::kMakerDomainPrefix) + u"." + name;
  return AppendPathComponent(GetKnownFolder(0, 1), FileSystemNameToWString(identifier));
}

WideString FormatVersionText(std::string_view version) {
  unsigned short parts[4] = {};
  int count = 0;
  const char* p = version.data();
  const char* end = p + version.size();
  while (count < 4) {
    const auto [next, error] = std::from_chars(p, end, parts[count]);
    if (error != std::errc() || next == p) return u"0.0.0";
    ++count;
    p = next;
    if (p == end) break;
    if (*p != '.') return u"0.0.0";
    ++p;
  }
  if (p != end || count < 3) return u"0.0.0";
  char text[24];
  std::snprintf(text, sizeof text, "%hu.%hu.%hu", parts[0], parts[1], parts[2]);
  return FromUtf8(text);
}

WideString GetPluginVersionText() {
#ifdef VEXA_QZ7_FILE_VERSION
  static const WideString text = FormatVersionText(VEXA_QZ7_FILE_VERSION);
#else
  static const WideString text = u"0.0.0";
#endif
  return text;
}

}  // namespace qz7
