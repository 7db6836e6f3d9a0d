#include "core/entry/PluginEntry.h"

#include <memory>
#include <stdexcept>

#include "core/com/InterfaceIDs.h"
#include "core/com/VexaCOM.h"
#include "core/entry/HostFeatures.h"
#include "core/entry/PluginClassRegistry.h"
#include "host/VexaAudioSystem.h"

namespace VexaPluginFramework {
namespace {
bool gModuleInitialized = false;

// The older framework generation (built with VEXA_ENTRY_ANY_HOST) serves every host from 0.0
// up and installs no host features.
#ifdef VEXA_ENTRY_ANY_HOST
constexpr bool kAnyHost = true;
#else
constexpr bool kAnyHost = false;
#endif

bool HostServed(int32_t major, int32_t minor) {
  if (kAnyHost) return major > 0 || (major == 0 && minor >= 0);
  return major > kMinHostMajor || (major == kMinHostMajor && minor >= kMinHostMinor);
}
}  // namespace

void GetHostVersion(int32_t& major, int32_t& minor) {
  int32_t v[2] = {0, 0};
  if (!ZunEffectHelper_Hook(0, kZunHookHostVersion, nullptr, v)) v[0] = v[1] = 0;
  major = v[0];
  minor = v[1];
}

void InitializeModule(ModuleHandle module) {
  if (!module) throw std::runtime_error("invalid module");
  if (gModuleInitialized) return;
  InitializeModuleGlobals(module);
  gModuleInitialized = true;
}

bool IsModuleInitialized() { return gModuleInitialized; }

}  // namespace VexaPluginFramework

using namespace VexaPluginFramework;

void* VexaPluginFactoryFunction(void* module, const void* typeID, int32_t index) {
  try {
    int32_t major = 0, minor = 0;
    GetHostVersion(major, minor);
    if (!HostServed(major, minor)) return nullptr;

    VexaCOM::UUIDPtr factoryType = VexaCOM::MakeUUID(kPluginFactoryTypeID);
    if (!typeID || !VexaCOM::UUIDEquals(typeID, factoryType->bytes)) return nullptr;

    if (!kAnyHost) SetHostFeatures(std::make_unique<ZunHostFeatures>());
    InitializeModule(module);

    IZunEffectClass* cls = GetPluginClassRegistry().GetAt(index);
    if (!cls) return nullptr;

    VexaCOM::UUIDPtr root = VexaCOM::MakeUUIDFromText(VexaCOM::uuidtext::kIVexaUnknown);
    void* out = nullptr;
    auto* unknown = reinterpret_cast<VexaCOM::IVexaUnknown*>(cls);
    if (unknown->QueryInterface(root->bytes, &out) < 0) return nullptr;
    return out;
  } catch (...) {
    return nullptr;
  }
}

void VexaPluginUnloadFunction() { gModuleInitialized = false; }
