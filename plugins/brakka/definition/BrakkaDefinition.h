#pragma once
// The fuzz as the framework sees it: codes, categories, name, the twelve parameters (the
// bypass is parameter 1) and the mono (0) and stereo (2) variants over the fuzz kernels.
#include <cstdint>
#include <memory>

#include "BrakkaKernel.h"
#include "core/effect/ZunEffectClass.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"

namespace brakka {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('B', 'r', 'k', 'a');

enum VariantId : int32_t { kMonoVariant = 0, kStereoVariant = 2 };

// "Distortion" first, listed as "Distortion" and "Stomp Box".
VexaPluginFramework::PluginCategories BrakkaCategories();

// `ui`: the editor factory (none in tests that need no editor).
std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeBrakkaVariantMgr(
    std::shared_ptr<VexaPluginFramework::PluginUIFactory> ui);
void DefineBrakkaParams(VexaPluginFramework::PluginVariantMgr& mgr);
void AddBrakkaMonoVariant(VexaPluginFramework::PluginVariantMgr& mgr);
void AddBrakkaStereoVariant(VexaPluginFramework::PluginVariantMgr& mgr);

}  // namespace brakka
