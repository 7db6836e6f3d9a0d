#pragma once
// A loaded plug-in library and its two entry points.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/com/VexaCOM.h"
#include "host/ZunSubPluginInterfaces.h"

namespace vexahost {

// A failure to load: the file is missing, not a shared library, or lacks the export.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PluginLibrary {
 public:
  explicit PluginLibrary(const std::string& path);  // throws LoadError
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // The class object at `index` (one reference for the caller), or null.
  VexaCOM::IVexaUnknown* GetClass(int32_t index);
  // The sub-plug-in manager of a library whose classes come from elsewhere (one reference for
  // the caller); null when the library has none or refuses this host.
  IZunEffectSubPluginMgr* GetPluginManager();
  void Unload();  // calls the unload export
  void* Handle() const { return fHandle; }
  const std::string& Path() const { return fPath; }

 private:
  using FactoryFn = void* (*)(void*, const void*, int32_t);
  using UnloadFn = void (*)();
  std::string fPath;
  void* fHandle = nullptr;
  FactoryFn fFactory = nullptr;
  UnloadFn fUnload = nullptr;
};

}  // namespace vexahost
