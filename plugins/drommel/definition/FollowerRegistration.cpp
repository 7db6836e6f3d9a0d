// Linked into the plug-ins only: the class registry asks the product's registration function
// to fill it.
#include "FollowerDefinition.h"
#include "core/entry/PluginClassRegistry.h"

namespace drommel {

using namespace VexaPluginFramework;

void RegisterFollowerClass(std::unique_ptr<PluginVariantMgr> mgr, PluginCategories categories) {
  struct ClassHolder {
    ZunPlugin* p;
    IZunEffectClass* get() const { return p; }
    void release() { p = nullptr; }
  };
  ClassHolder holder{new ZunPlugin(std::move(mgr), std::move(categories))};
  GetPluginClassRegistry().Add(holder);
}

}  // namespace drommel
