#include "win/KnownFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace win {
namespace {

std::filesystem::path Home() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

std::filesystem::path GetKnownFolderPath(KnownFolder folder) {
  const char* var = nullptr;
  std::filesystem::path fallback;
  switch (folder) {
    case KnownFolder::ProgramData:
      var = "VEXA_PROGRAMDATA";
      fallback = Home() / ".local/share/vexa/ProgramData";
      break;
    case KnownFolder::Documents:
      var = "VEXA_DOCUMENTS";
      fallback = Home() / "Documents";
      break;
    case KnownFolder::PublicDocuments:
      var = "VEXA_PUBLIC_DOCUMENTS";
      fallback = Home() / ".local/share/vexa/Public Documents";
      break;
    case KnownFolder::RoamingAppData:
      var = "VEXA_APPDATA";
      fallback = Home() / ".config/vexa";
      break;
  }
  if (const char* v = std::getenv(var); v && *v) return v;
  return fallback;
}

}  // namespace win
