// The three functions the host binds by name.
#include <cstdint>

#include "shell/PluginManager.h"

#define BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

BRIDGE_EXPORT void* VexaPluginFactoryFunction(void* module, const void* typeId, int32_t index) {
  return BridgeEntry::PluginFactoryFunction(module, typeId, index);
}

BRIDGE_EXPORT void VexaPluginUnloadFunction() { BridgeEntry::PluginUnloadFunction(); }

BRIDGE_EXPORT IZunEffectSubPluginMgr* ZUN_PluginManagerFunction() {
  return BridgeEntry::PluginManagerFunction();
}
