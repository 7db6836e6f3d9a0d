#pragma once
// Where the plug-in library was loaded from, recorded when the factory export first runs.
namespace VexaPluginFramework {

using ModuleHandle = void*;

void InitializeModuleGlobals(ModuleHandle module);
ModuleHandle GetModuleInstance();

}  // namespace VexaPluginFramework
