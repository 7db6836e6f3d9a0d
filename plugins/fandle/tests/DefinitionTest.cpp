// Fandle's table, variants and kernels as the host sees them: Drommel's with its own code,
// name, dry-signal name and a sweep from 700 Hz.
#include "FandleDefinition.h"
#include "FollowerDefinitionChecks.h"
#include "SynthFollowerGuitarKernel.h"

namespace {

using drommel::testing::FollowerProduct;

const FollowerProduct kFandle = {
    "Fandle",
    VexaPluginFramework::MakeFourCC('g', 's', 'y', 'n'),
    "Guitar",
    700.0,
    &fandle::MakeSynthFollowerVariantMgr,
    [](VexaPluginFramework::Kernel* k) { return dynamic_cast<fandle::MonoKernel*>(k) != nullptr; },
    [](VexaPluginFramework::Kernel* k) {
      return dynamic_cast<fandle::StereoKernel*>(k) != nullptr;
    }};

}  // namespace

namespace drommel::testing {
INSTANTIATE_TEST_SUITE_P(Fandle, FollowerDefinition, ::testing::Values(kFandle));
}  // namespace drommel::testing
