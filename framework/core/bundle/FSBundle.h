#pragma once
// A plug-in's resource bundle: a folder with one sub-folder per localization ("en.lproj",
// "fr_FR.lproj"), searched in the order user locale, user language, the root itself, "en",
// "en_US", then every localization in sorted order.
#include <memory>
#include <vector>

#include "core/bundle/LocaleCode.h"
#include "win/WideString.h"

class FSBundle {
 public:
  struct Impl {
    WideString root;
    void* module = nullptr;  // null for a bundle made from a path
    LocaleCode userLocale;
    std::vector<LocaleCode> available;  // sorted, no duplicates
    std::vector<WideString> searchOrder;

    bool HasLocalization(const LocaleCode& code) const;
  };

  // A bundle over the empty path: it finds nothing.
  FSBundle();

  // The installed bundle of the plug-in: <program data>/VEXA/Plug-ins/<bundle name>, the
  // name being the one compiled into the plug-in. Throws std::runtime_error "NULL error"
  // when the plug-in carries no name, and std::filesystem::filesystem_error when the
  // folder cannot be listed.
  static FSBundle FromModule(void* module);
  // A bundle rooted at `path` for the user's UI language (or `userLocale` when given).
  static FSBundle FromPath(const WideString& path);
  static FSBundle FromPath(const WideString& path, const LocaleCode& userLocale);

  // The first regular file <folder>/<subFolder>/<name>.<extension> in the search order, or
  // an empty path. UTF-8 arguments; a null sub-folder is the empty one.
  WideString FindResource(const char* name, const char* extension, const char* subFolder) const;
  WideString GetRootPath() const;
  const Impl& GetImpl() const { return *impl_; }

 private:
  explicit FSBundle(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  static void FindLocalizedFolders(Impl& impl);

  std::shared_ptr<Impl> impl_;
};
