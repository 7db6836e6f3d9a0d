#include "core/module/ModuleGlobals.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/bundle/PathText.h"
#include "core/module/BundleName.h"
#include "win/KnownFolders.h"

namespace VexaPluginFramework {
namespace {

struct ModuleGlobals {
  ModuleHandle module = nullptr;
  FSBundle bundle;
  std::string bundleError;  // why the bundle could not be opened; empty when it was
};

ModuleGlobals& Globals() {
  static ModuleGlobals globals;
  return globals;
}

}  // namespace

void InitializeModuleGlobals(ModuleHandle module) {
  ModuleGlobals& g = Globals();
  g.module = module;
  try {
    g.bundle = FSBundle::FromModule(module);
    g.bundleError.clear();
  } catch (const std::exception& e) {
    g.bundle = FSBundle();
    const char* name = GetCompiledBundleName();
    if (!name) {
      g.bundleError = "no bundle name compiled into the plug-in";
    } else {
      const auto root =
          win::GetKnownFolderPath(win::KnownFolder::ProgramData) / "VEXA" / "Plug-ins" / name;
      g.bundleError = "bundle folder \"" + root.string() + "\" cannot be read: " + e.what();
    }
  }
}

ModuleHandle GetModuleInstance() { return Globals().module; }

FSBundle GetModuleBundle() { return Globals().bundle; }

FSBundle RequireModuleBundle() {
  const ModuleGlobals& g = Globals();
  if (!g.bundleError.empty())
    throw std::runtime_error("VexaPluginFramework::RequireModuleBundle: " + g.bundleError);
  if (g.bundle.GetRootPath().empty())
    throw std::runtime_error(
        "VexaPluginFramework::RequireModuleBundle: the module is not initialised");
  return g.bundle;
}

WideString GetBundleResourcePath(const char* name, const char* extension, const char* subFolder) {
  return GetModuleBundle().FindResource(name, extension, subFolder);
}

// A bundle that could not be found has no presets: an empty root must not become a path
// relative to the host's working folder.
WideString GetModulePresetsFolder() {
  const WideString root = GetModuleBundle().GetRootPath();
  return root.empty() ? WideString() : AppendPathComponent(root, u"Presets");
}

WideString AppendPathComponent(const WideString& path, const WideString& component) {
  return FromUtf8(JoinPathText(ToUtf8(path), ToUtf8(component)));
}

WideString MakeNarrowPathWString(const std::string& text) {
  WideString out;
  if (Utf8ToUtf16(text.data(), text.size(), out) != text.size())
    throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence),
                            "MakeNarrowPathWString");
  return out;
}

// Like the platform's path conversion, never a failure: a lone surrogate becomes U+FFFD.
std::string ToFileSystemNarrow(const WideString& text) { return ToUtf8(text); }

WideString FileSystemNameToWString(const WideString& text) {
  const std::string narrow = ToFileSystemNarrow(text);
  return FromUtf8(narrow);
}

}  // namespace VexaPluginFramework
