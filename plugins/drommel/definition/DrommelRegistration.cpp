// The Drommel plug-in: one class object over the product description.
#include "DrommelDefinition.h"
#include "DrommelEditor.h"
#include "core/com/ErrorInfo.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("Drommel");

namespace {

void RegisterSynthFollowerPlugin() {
  static const char kIdentification[] = "Drommel 1.0.0 (" __DATE__ "-" __TIME__ ")";
  VexaCOM::SetPluginIdentification(kIdentification);
  drommel::RegisterFollowerClass(
      drommel::MakeSynthFollowerVariantMgr(drommel::MakeSynthFollowerEditorFactory()),
      drommel::SynthFollowerCategories());
}

}  // namespace

VEXA_PRODUCT_REGISTRATION(RegisterSynthFollowerPlugin)
