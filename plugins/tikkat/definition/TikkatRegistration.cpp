// The timecode generator's plug-in: one class object over the product description.
#include "TikkatDefinition.h"
#include "TikkatEditor.h"
#include "core/com/ErrorInfo.h"
#include "core/effect/ZunEffectClass.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("Tikkat");

namespace {

struct ClassHolder {
  VexaPluginFramework::ZunPlugin* p;
  IZunEffectClass* get() const { return p; }
  void release() { p = nullptr; }
};

void RegisterTikkatPlugin() {
  static const char kIdentification[] = "Tikkat 1.0.0 (" __DATE__ "-" __TIME__ ")";
  VexaCOM::SetPluginIdentification(kIdentification);
  ClassHolder holder{new VexaPluginFramework::ZunPlugin(
      Tikkat::MakeTikkatVariantMgr(Tikkat::MakeTikkatEditorFactory()), Tikkat::TikkatCategories())};
  VexaPluginFramework::GetPluginClassRegistry().Add(holder);
}

}  // namespace

VEXA_PRODUCT_REGISTRATION(RegisterTikkatPlugin)
