// The test product's plug-in: registers TEST_PRODUCT_CLASSES class objects with the
// framework's registry, each a ZunPlugin over the product's description (variants,
// parameters, kernel).
#include "TestProductDefinition.h"
#include "TestProductEditor.h"
#include "core/com/ErrorInfo.h"
#include "core/effect/ZunEffectClass.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME(TEST_PRODUCT_NAME);

namespace {

struct ClassHolder {
  VexaPluginFramework::ZunPlugin* p;
  IZunEffectClass* get() const { return p; }
  void release() { p = nullptr; }
};

void RegisterTestProduct() {
  static const char kIdentification[] = TEST_PRODUCT_NAME "1.0.0 (" __DATE__ "-" __TIME__ ")";
  VexaCOM::SetPluginIdentification(kIdentification);
  for (int i = 0; i < TEST_PRODUCT_CLASSES; ++i) {
    ClassHolder holder{new VexaPluginFramework::ZunPlugin(
        testproduct::MakeTestProduct(testproduct::MakeEditorFactory()),
        VexaPluginFramework::PluginCategories{16, {}})};
    VexaPluginFramework::GetPluginClassRegistry().Add(holder);
  }
}

}  // namespace

VEXA_PRODUCT_REGISTRATION(RegisterTestProduct)
