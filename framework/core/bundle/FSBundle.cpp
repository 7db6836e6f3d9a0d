#include "core/bundle/FSBundle.h"

#include <algorithm>
#include <filesystem>

#include "core/bundle/PathText.h"
#include "core/module/BundleName.h"
#include "core/util/ErrorHelpers.h"
#include "win/KnownFolders.h"

namespace fs = std::filesystem;

bool FSBundle::Impl::HasLocalization(const LocaleCode& code) const {
  return std::binary_search(available.begin(), available.end(), code);
}

FSBundle::FSBundle() : impl_(std::make_shared<Impl>()) {}

FSBundle FSBundle::FromModule(void* module) {
  const char* name = VexaPluginFramework::GetCompiledBundleName();
  ThrowIfNull(name);
  const fs::path root =
      win::GetKnownFolderPath(win::KnownFolder::ProgramData) / "VEXA" / "Plug-ins" / name;
  auto impl = std::make_shared<Impl>();
  impl->root = PathToWide(root);
  impl->module = module;
  impl->userLocale = LocaleCode::GetUserUILocale();
  FindLocalizedFolders(*impl);
  return FSBundle(std::move(impl));
}

FSBundle FSBundle::FromPath(const WideString& path) {
  return FromPath(path, LocaleCode::GetUserUILocale());
}

FSBundle FSBundle::FromPath(const WideString& path, const LocaleCode& userLocale) {
  auto impl = std::make_shared<Impl>();
  impl->root = path;
  impl->userLocale = userLocale;
  if (!path.empty()) FindLocalizedFolders(*impl);
  return FSBundle(std::move(impl));
}

void FSBundle::FindLocalizedFolders(Impl& impl) {
  const fs::path root = WideToPath(impl.root);
  // Throws when the root cannot be listed (a missing bundle folder).
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    std::error_code ec;
    if (!entry.is_directory(ec) || entry.path().extension() != ".lproj") continue;
    LocaleCode code;
    code.Parse(entry.path().stem().string().c_str());
    auto at = std::lower_bound(impl.available.begin(), impl.available.end(), code);
    if (at == impl.available.end() || !(*at == code)) impl.available.insert(at, code);
  }

  auto folder = [&](const LocaleCode& code) {
    return PathToWide(root / (code.ToString() + ".lproj"));
  };
  const LocaleCode& user = impl.userLocale;
  // An empty user code counts like any other: it matches the folder an unparsable name gave.
  if (impl.HasLocalization(user)) impl.searchOrder.push_back(folder(user));
  if (user.HasRegion()) {
    const LocaleCode language(user.GetLanguage());
    if (impl.HasLocalization(language)) impl.searchOrder.push_back(folder(language));
  }
  impl.searchOrder.push_back(impl.root);
  for (const char* fallback : {"en", "en_US"}) {
    LocaleCode code;
    code.Parse(fallback);
    if (impl.HasLocalization(code)) impl.searchOrder.push_back(folder(code));
  }
  for (const LocaleCode& code : impl.available) impl.searchOrder.push_back(folder(code));
}

WideString FSBundle::FindResource(const char* name, const char* extension,
                                  const char* subFolder) const {
  // A bundle without a root finds nothing (never files relative to the working folder).
  if (impl_->root.empty()) return {};
  const std::string file = std::string(name ? name : "") + "." + (extension ? extension : "");
  // Joined as text so that a name or sub-folder starting with '/' stays inside the bundle.
  const std::string relative = JoinPathText(subFolder ? subFolder : "", file);
  for (const WideString& folder : impl_->searchOrder) {
    const fs::path candidate = JoinPathText(ToUtf8(folder), relative);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return PathToWide(candidate);
  }
  return {};
}

WideString FSBundle::GetRootPath() const { return impl_->root; }
