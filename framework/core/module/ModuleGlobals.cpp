#include "core/module/ModuleGlobals.h"

namespace VexaPluginFramework {
namespace {

struct ModuleGlobals {
  ModuleHandle module = nullptr;
};

ModuleGlobals& Globals() {
  static ModuleGlobals globals;
  return globals;
}

}  // namespace

void InitializeModuleGlobals(ModuleHandle module) { Globals().module = module; }

ModuleHandle GetModuleInstance() { return Globals().module; }

}  // namespace VexaPluginFramework
