#pragma once
// The plug-in's two exports and the steps of the factory call.
#include <cstdint>

#include "core/module/ModuleGlobals.h"

extern "C" {
__attribute__((visibility("default"))) void* VexaPluginFactoryFunction(void* module,
                                                                       const void* typeID,
                                                                       int32_t index);
__attribute__((visibility("default"))) void VexaPluginUnloadFunction();
}

namespace VexaPluginFramework {

// The factory type the host asks for, in the byte order of the identifier's text form.
constexpr uint8_t kPluginFactoryTypeID[16] = {0x50, 0x15, 0x00, 0xB2, 0x5C, 0x09, 0x11, 0xD7,
                                              0x80, 0x34, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};

constexpr int32_t kMinHostMajor = 7;
constexpr int32_t kMinHostMinor = 1;

// Both 0 when the host does not answer.
void GetHostVersion(int32_t& major, int32_t& minor);
// Throws "invalid module" for a null handle; records the handle once until unload.
void InitializeModule(ModuleHandle module);
bool IsModuleInitialized();

}  // namespace VexaPluginFramework
