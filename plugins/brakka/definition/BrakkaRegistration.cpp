// The fuzz plug-in: one class object over the product description.
#include "BrakkaDefinition.h"
#include "BrakkaEditor.h"
#include "core/com/ErrorInfo.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("Brakka");

namespace {

struct ClassHolder {
  VexaPluginFramework::ZunPlugin* p;
  IZunEffectClass* get() const { return p; }
  void release() { p = nullptr; }
};

void RegisterBrakkaPlugin() {
  static const char kIdentification[] = "Brakka 1.0.0 (" __DATE__ "-" __TIME__ ")";
  VexaCOM::SetPluginIdentification(kIdentification);
  ClassHolder holder{new VexaPluginFramework::ZunPlugin(
      brakka::MakeBrakkaVariantMgr(brakka::MakeBrakkaEditorFactory()), brakka::BrakkaCategories())};
  VexaPluginFramework::GetPluginClassRegistry().Add(holder);
}

}  // namespace

VEXA_PRODUCT_REGISTRATION(RegisterBrakkaPlugin)
