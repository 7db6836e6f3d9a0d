// Drommel's editor over its table and the build's bundle.
#include "DrommelDefinition.h"
#include "DrommelEditor.h"
#include "FollowerEditorChecks.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("Drommel");

namespace drommel::testing {

INSTANTIATE_TEST_SUITE_P(
    Drommel, FollowerEditor,
    ::testing::Values(FollowerEditorProduct{
        "Drommel", &MakeSynthFollowerVariantMgr,
        [](InterfaceForPluginSubpane* bridge, VexaPluginFramework::ParamProxyMgr* proxies) {
          return std::unique_ptr<FollowerMainPane>(new MainPane(nullptr, bridge, proxies));
        },
        "Bass Guitar", "greenled", "blueled"}));

}  // namespace drommel::testing
