#include "PluginLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <fstream>

#include "core/com/InterfaceIDs.h"

namespace vexahost {

PluginLibrary::PluginLibrary(const std::string& path) : fPath(path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw LoadError(path + ": cannot open file (" + std::strerror(errno) + ")");
  char magic[4] = {};
  file.read(magic, 4);
  if (file.gcount() != 4 || std::memcmp(magic,
                                        "\x7f"
                                        "ELF",
                                        4) != 0)
    throw LoadError(path + ": not a plug-in library (not an ELF shared object)");
  fHandle = dlopen(path.find('/') == std::string::npos ? ("./" + path).c_str() : path.c_str(),
                   RTLD_NOW | RTLD_LOCAL);
  if (!fHandle) throw LoadError(path + ": cannot load library: " + dlerror());
  fFactory = reinterpret_cast<FactoryFn>(dlsym(fHandle, "VexaPluginFactoryFunction"));
  fUnload = reinterpret_cast<UnloadFn>(dlsym(fHandle, "VexaPluginUnloadFunction"));
  if (!fFactory || !fUnload) {
    dlclose(fHandle);
    fHandle = nullptr;
    throw LoadError(
        path +
        ": not a plug-in library (no VexaPluginFactoryFunction/VexaPluginUnloadFunction export)");
  }
}

// The library stays mapped until the process ends: class objects live until exit and the
// library's own at-exit handlers must find their code.
PluginLibrary::~PluginLibrary() = default;

VexaCOM::IVexaUnknown* PluginLibrary::GetClass(int32_t index) {
  uint8_t type[16];
  VexaCOM::ParseUUIDText(VexaCOM::uuidtext::kPluginFactoryType, type);
  return static_cast<VexaCOM::IVexaUnknown*>(fFactory(fHandle, type, index));
}

IZunEffectSubPluginMgr* PluginLibrary::GetPluginManager() {
  auto manager =
      reinterpret_cast<ZunPluginManagerFunction>(dlsym(fHandle, "ZUN_PluginManagerFunction"));
  return manager ? manager() : nullptr;
}

void PluginLibrary::Unload() {
  if (fUnload) fUnload();
}

}  // namespace vexahost
