// The Fandle plug-in: one class object over the product description.
#include "FandleDefinition.h"
#include "FandleEditor.h"
#include "core/com/ErrorInfo.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("Fandle");

namespace {

void RegisterSynthFollowerPlugin() {
  static const char kIdentification[] = "Fandle 1.0.0 (" __DATE__ "-" __TIME__ ")";
  VexaCOM::SetPluginIdentification(kIdentification);
  drommel::RegisterFollowerClass(
      fandle::MakeSynthFollowerVariantMgr(fandle::MakeSynthFollowerEditorFactory()),
      fandle::SynthFollowerCategories());
}

}  // namespace

VEXA_PRODUCT_REGISTRATION(RegisterSynthFollowerPlugin)
