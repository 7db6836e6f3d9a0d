#pragma once
// The folders QZ7 keeps its own data in, beside the framework's bundle and preset folders, and
// the version text its editor shows.
#include <cstdint>
#include <string_view>

#include "win/WideString.h"

namespace qz7 {

// Scope 0 is the current user, 1 to 3 all users; kinds 1 and 2 the application-data folders
// (kind 1 with the maker's "VEXA"), kinds 0, 3 and 4 the documents folders (kind 3 with
// "ZUN Presets"); anything else gives an empty path. The path goes through the system code
// page and back, as every name that becomes a file name does.
WideString GetKnownFolder(int32_t scope, int32_t kind);

// Built on first use and kept until the module unloads.
struct PluginDataFolders {
  WideString name;      // "Plug-In Data"
  WideString user;      // the user's application data, "VEXA", "Plug-ins"
  WideString shared;    // the same under the all-users application data
  WideString allUsers;  // equal to shared: scopes 1 to 3 are one folder
};
const PluginDataFolders& GetPluginDataFolders();
WideString GetUserPluginDataFolder();
WideString GetSharedPluginDataFolder();
WideString GetAllUsersPluginDataFolder();

// The folder that names the product to the host: the user's "VEXA" application-data folder
// joined with the maker's reverse domain, a dot and `name`. Nothing is created.
WideString BuildIdentifierPath(const WideString& name);

// The module's version as "major.minor.build", set at build time; "0.0.0" when the build set
// none. Computed on the first call and kept.
WideString GetPluginVersionText();
// "major.minor.build" of a version text of three or four dot-separated numbers up to 65535;
// "0.0.0" for anything else (an empty text included).
WideString FormatVersionText(std::string_view version);

}  // namespace qz7
