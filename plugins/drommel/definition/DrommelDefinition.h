#pragma once
// Drommel as the host sees it: codes, categories, name, the parameter table and the mono and
// stereo variants over the Drommel kernels.
#include <cstdint>
#include <memory>

#include "FollowerDefinition.h"
#include "core/effect/ZunEffectClass.h"
#include "core/presets/BinaryPresetFormat.h"
#include "gui/bridge/PluginUIFactory.h"

namespace drommel {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('b', 's', 'y', 'n');

// "Guitar" and "Stomp Box".
VexaPluginFramework::PluginCategories SynthFollowerCategories();

// 330 Hz to 20000 Hz, as log2(165) + 1 and log2(10000) + 1, computed once.
const SweepRange& SweepFrequencyRange();

// The table's rows in order (the trigger indicator bound to Drommel's kernels).
void DefineSettings(VexaPluginFramework::PluginVariantMgr& mgr);

// `ui`: the editor factory (none in tests that need no editor).
std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeSynthFollowerVariantMgr(
    std::shared_ptr<VexaPluginFramework::PluginUIFactory> ui);

}  // namespace drommel
