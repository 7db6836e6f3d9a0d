#pragma once
// Known folders of the original platform, mapped to directories. Each comes from an
// environment variable so tests can point it at a temporary folder; the defaults live
// under the user's home.
#include <filesystem>

namespace win {

enum class KnownFolder {
  ProgramData,      // VEXA_PROGRAMDATA, default ~/.local/share/vexa/ProgramData
  Documents,        // VEXA_DOCUMENTS, default ~/Documents
  PublicDocuments,  // VEXA_PUBLIC_DOCUMENTS, default ~/.local/share/vexa/Public Documents
  RoamingAppData,   // VEXA_APPDATA, default ~/.config/vexa
};

std::filesystem::path GetKnownFolderPath(KnownFolder folder);

}  // namespace win
