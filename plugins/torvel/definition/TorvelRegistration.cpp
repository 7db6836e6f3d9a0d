// The limiter's plug-in: one class object over the product description.
#include "TorvelDefinition.h"
#include "TorvelEditor.h"
#include "core/com/ErrorInfo.h"
#include "core/effect/ZunEffectClass.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("QuenbyTorvel");

namespace {

struct ClassHolder {
  VexaPluginFramework::ZunPlugin* p;
  IZunEffectClass* get() const { return p; }
  void release() { p = nullptr; }
};

void RegisterCompressorPlugin() {
  static const char kIdentification[] = "QuenbyTorvel 1.0.0 (" __DATE__ "-" __TIME__ ")";
  VexaCOM::SetPluginIdentification(kIdentification);
  // Categories "Dynamics" and "Mastering".
  ClassHolder holder{new VexaPluginFramework::ZunPlugin(
      torvel::MakeCompressorVariantMgr(torvel::MakeCompressorEditorFactory()),
      VexaPluginFramework::PluginCategories{4, {3, 6}})};
  VexaPluginFramework::GetPluginClassRegistry().Add(holder);
}

}  // namespace

VEXA_PRODUCT_REGISTRATION(RegisterCompressorPlugin)
