// Drommel's table, variants and kernels as the host sees them.
#include "DrommelDefinition.h"
#include "FollowerDefinitionChecks.h"

namespace {

using drommel::testing::FollowerProduct;

const FollowerProduct kDrommel = {
    "Drommel",
    VexaPluginFramework::MakeFourCC('b', 's', 'y', 'n'),
    "Bass Guitar",
    330.0,
    &drommel::MakeSynthFollowerVariantMgr,
    [](VexaPluginFramework::Kernel* k) { return dynamic_cast<drommel::MonoKernel*>(k) != nullptr; },
    [](VexaPluginFramework::Kernel* k) {
      return dynamic_cast<drommel::StereoKernel*>(k) != nullptr;
    }};

}  // namespace

namespace drommel::testing {
INSTANTIATE_TEST_SUITE_P(Drommel, FollowerDefinition, ::testing::Values(kDrommel));
}  // namespace drommel::testing
