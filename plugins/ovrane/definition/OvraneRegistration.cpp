// The Ovrane plug-in: one class object over the product description.
#include "OvraneDefinition.h"
#include "core/com/ErrorInfo.h"
#include "core/effect/ZunEffectClass.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("Ovrane");

namespace {

struct ClassHolder {
  VexaPluginFramework::ZunPlugin* p;
  IZunEffectClass* get() const { return p; }
  void release() { p = nullptr; }
};

void RegisterSynthPlugin() {
  static const char kIdentification[] = "Ovrane 1.0.0 (" __DATE__ "-" __TIME__ ")";
  VexaCOM::SetPluginIdentification(kIdentification);
  // Categories "Guitar" and "Synth".
  ClassHolder holder{new VexaPluginFramework::ZunPlugin(
      ovrane::MakeSynthVariantMgr(), VexaPluginFramework::PluginCategories{1, {19, 16}})};
  VexaPluginFramework::GetPluginClassRegistry().Add(holder);
}

}  // namespace

VEXA_PRODUCT_REGISTRATION(RegisterSynthPlugin)
