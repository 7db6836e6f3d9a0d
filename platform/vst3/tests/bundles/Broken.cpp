// Modules that a loader must refuse, one flaw each, chosen when the module is built:
//   BROKEN_NO_ENTRY     exports no ModuleEntry
//   BROKEN_NO_EXIT      exports no ModuleExit
//   BROKEN_NO_FACTORY   exports no GetPluginFactory
//   BROKEN_NULL_FACTORY GetPluginFactory gives no factory
//   BROKEN_ENTRY_FAILS  ModuleEntry answers false
#include "kit/Kit.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

#if !defined(BROKEN_NO_ENTRY)
EXPORT bool ModuleEntry(void*) {
  vst3kit::Log("ModuleEntry");
#if defined(BROKEN_ENTRY_FAILS)
  return false;
#else
  return true;
#endif
}
#endif

#if !defined(BROKEN_NO_EXIT)
EXPORT bool ModuleExit() {
  vst3kit::Log("ModuleExit");
  return true;
}
#endif

#if !defined(BROKEN_NO_FACTORY)
EXPORT Steinberg::IPluginFactory* GetPluginFactory() {
  vst3kit::Log("GetPluginFactory");
  return nullptr;  // none of these modules gets as far as a usable factory
}
#endif
