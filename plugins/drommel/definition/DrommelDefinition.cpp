#include "DrommelDefinition.h"

#include <cmath>

#define VEXA_FOLLOWER_PLUGIN_NAME "Drommel"
#define VEXA_FOLLOWER_DRY_SIGNAL_NAME "Bass Guitar"
#include "FollowerStrings.h"
#include "SynthFollowerKernel.h"

namespace drommel {

using namespace VexaPluginFramework;

PluginCategories SynthFollowerCategories() { return PluginCategories{1, {19, 20}}; }

const SweepRange& SweepFrequencyRange() {
  static const SweepRange kRange{std::log2(165.0) + 1.0, std::log2(10000.0) + 1.0};
  return kRange;
}

void DefineSettings(PluginVariantMgr& mgr) {
  DefineFollowerSettings(mgr, LocalizedStrings::MakeFollowerTexts(), SweepFrequencyRange(),
                         std::make_unique<ScalarDataKernelManipulator<SynthFollowerKernel, bool>>(
                             &SynthFollowerKernel::GetTriggerIndicator));
}

std::unique_ptr<PluginVariantMgr> MakeSynthFollowerVariantMgr(std::shared_ptr<PluginUIFactory> ui) {
  auto mgr = std::make_unique<PluginVariantMgr>(
      kProductCode, kMakerCode, MakeVersion(1, {0, 0}),
      LocalizedStrings::kPluginName::kPluginName::Get().GetText(), std::move(ui), 0);
  DefineSettings(*mgr);
  mgr->SetBypassParam(kBypassId, true);
  AddFollowerVariants<MonoKernel, StereoKernel>(*mgr);
  return mgr;
}

}  // namespace drommel
