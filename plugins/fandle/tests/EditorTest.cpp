// Fandle's editor over its table and the build's bundle: Drommel's panel with the blue LED, the
// guitar's label and a sweep from 700 Hz.
#include "FandleDefinition.h"
#include "FandleEditor.h"
#include "FollowerEditorChecks.h"
#include "core/module/BundleName.h"

VEXA_BUNDLE_NAME("Fandle");

namespace drommel::testing {

INSTANTIATE_TEST_SUITE_P(
    Fandle, FollowerEditor,
    ::testing::Values(FollowerEditorProduct{
        "Fandle", &fandle::MakeSynthFollowerVariantMgr,
        [](InterfaceForPluginSubpane* bridge, VexaPluginFramework::ParamProxyMgr* proxies) {
          return std::unique_ptr<FollowerMainPane>(new fandle::MainPane(nullptr, bridge, proxies));
        },
        "Guitar", "blueled", "greenled"}));

}  // namespace drommel::testing
