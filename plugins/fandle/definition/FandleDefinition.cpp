#include "FandleDefinition.h"

#include <cmath>

#define VEXA_FOLLOWER_PLUGIN_NAME "Fandle"
#define VEXA_FOLLOWER_DRY_SIGNAL_NAME "Guitar"
#include "FollowerStrings.h"
#include "SynthFollowerGuitarKernel.h"

namespace fandle {

using namespace VexaPluginFramework;

PluginCategories SynthFollowerCategories() { return PluginCategories{1, {19, 20}}; }

const drommel::SweepRange& SweepFrequencyRange() {
  static const drommel::SweepRange kRange{std::log2(350.0) + 1.0, std::log2(10000.0) + 1.0};
  return kRange;
}

void DefineSettings(PluginVariantMgr& mgr) {
  drommel::DefineFollowerSettings(
      mgr, LocalizedStrings::MakeFollowerTexts(), SweepFrequencyRange(),
      std::make_unique<ScalarDataKernelManipulator<SynthFollowerGuitarKernel, bool>>(
          &SynthFollowerGuitarKernel::GetTriggerIndicator));
}

std::unique_ptr<PluginVariantMgr> MakeSynthFollowerVariantMgr(std::shared_ptr<PluginUIFactory> ui) {
  auto mgr = std::make_unique<PluginVariantMgr>(
      kProductCode, kMakerCode, MakeVersion(1, {0, 0}),
      LocalizedStrings::kPluginName::kPluginName::Get().GetText(), std::move(ui), 0);
  DefineSettings(*mgr);
  mgr->SetBypassParam(drommel::kBypassId, true);
  drommel::AddFollowerVariants<MonoKernel, StereoKernel>(*mgr);
  return mgr;
}

}  // namespace fandle
