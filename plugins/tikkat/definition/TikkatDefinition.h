#pragma once
// The timecode generator as the framework sees it: codes, name, the parameter table with its
// value texts, the record-valued parameter through which the editor reads the kernel's state,
// and the one mono variant.
#include <cstdint>
#include <memory>

#include "core/effect/ZunEffectClass.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"
#include "dsp/TikkatGUIData.h"
#include "dsp/TikkatKernel.h"
#include "nonscalar/TypedNonscalarParam.h"

namespace Tikkat {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('K', 'Q', 'P', 'V');

enum ParamId : int32_t {
  kFrameRateId = 0,
  kFrameRateSourceId = 1,
  kGeneratorModeId = 2,
  kFrameOffsetId = 3,
  kFrameOffsetSourceId = 4,
  kOutputLevelId = 5,
  kGUIDataId = 4096,
  kBypassId = 32766,
};

// Values of the two source settings.
enum Source : int32_t { kSourceHost = 0, kSourceCustom = 1 };

// The last frame of a day at 30 frames per second.
constexpr int32_t kMaxFrameOffset = 2591999;

constexpr int32_t kMonoVariant = 0;

// Primary category, and the list the host is given: "Utility" and "Generator".
inline VexaPluginFramework::PluginCategories TikkatCategories() { return {15, {13, 14}}; }

std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeTikkatVariantMgr(
    std::shared_ptr<VexaPluginFramework::PluginUIFactory> ui = nullptr);
void DefineTikkatParams(VexaPluginFramework::PluginVariantMgr& mgr);
void AddTikkatVariant(VexaPluginFramework::PluginVariantMgr& mgr);

}  // namespace Tikkat
