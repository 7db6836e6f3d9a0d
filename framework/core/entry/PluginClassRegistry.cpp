#include "core/entry/PluginClassRegistry.h"

#include "core/com/VexaCOM.h"

namespace VexaPluginFramework {
namespace {

VexaCOM::IVexaUnknown* AsUnknown(IZunEffectClass* cls) {
  // Every host interface begins with the four IVexaUnknown slots.
  return reinterpret_cast<VexaCOM::IVexaUnknown*>(cls);
}

}  // namespace

PluginClassRegistry::~PluginClassRegistry() { DisposeAll(); }

void PluginClassRegistry::DisposeAll() {
  std::vector<IZunEffectClass*> entries;
  entries.swap(fEntries);
  for (IZunEffectClass* cls : entries) AsUnknown(cls)->Release();
}

void PluginClassRegistry::AddClass(IZunEffectClass* cls) {
  if (!cls) return;
  fEntries.push_back(cls);
  AsUnknown(cls)->AddRef();
}

IZunEffectClass* PluginClassRegistry::GetAt(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fEntries[static_cast<size_t>(index)];
}

PluginClassRegistry& GetPluginClassRegistry() {
  static PluginClassRegistry registry;
  if (!registry.fFilled) {
    // Set first: the registration function reaches this list through this very call.
    registry.fFilled = true;
    try {
      RegisterProduct();
    } catch (...) {
      registry.DisposeAll();
      throw;
    }
  }
  return registry;
}

}  // namespace VexaPluginFramework
