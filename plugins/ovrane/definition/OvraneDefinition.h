#pragma once
// Ovrane's product description: codes, categories, the parameter table and the three
// channel-format variants with their kernels.
//
// Provisional: the parameter table carries ids, ranges and defaults only (names are the
// keys spelled out, no value texts, every routing on the voice's 0..4 scale) and there is
// no editor; both come with the full definition.
#include <memory>

#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"

namespace ovrane {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('O', 'v', 'r', 'n');
constexpr int32_t kBypassId = 32766;
enum VariantId : int32_t { kMonoVariant = 0, kMonoToStereoVariant = 1, kStereoVariant = 2 };

std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeSynthVariantMgr();

}  // namespace ovrane
