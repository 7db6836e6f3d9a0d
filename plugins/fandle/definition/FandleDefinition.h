#pragma once
// Fandle as the host sees it: Drommel's table, variants and categories with its own code, name,
// dry-signal name, a sweep from 700 Hz and the guitar's kernels.
#include <cstdint>
#include <memory>

#include "FollowerDefinition.h"
#include "core/effect/ZunEffectClass.h"
#include "core/presets/BinaryPresetFormat.h"
#include "gui/bridge/PluginUIFactory.h"

namespace fandle {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('g', 's', 'y', 'n');

// "Guitar" and "Stomp Box", as Drommel's.
VexaPluginFramework::PluginCategories SynthFollowerCategories();

// 700 Hz to 20000 Hz, as log2(350) + 1 and log2(10000) + 1, computed once.
const drommel::SweepRange& SweepFrequencyRange();

// The table's rows in order (the trigger indicator bound to Fandle's kernels).
void DefineSettings(VexaPluginFramework::PluginVariantMgr& mgr);

std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeSynthFollowerVariantMgr(
    std::shared_ptr<VexaPluginFramework::PluginUIFactory> ui);

}  // namespace fandle
