#pragma once
// The limiter as the framework sees it: codes, categories, name, the parameter table with its
// value texts, the three meter commands and the mono and stereo variants.
#include <cstdint>
#include <memory>

#include "MeterHandoff.h"
#include "commands/TypedCommandParam.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"

namespace torvel {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('1', '1', '7', '6');

enum ParamId : int32_t {
  kInputGainId = 0,
  kOutputGainId = 1,
  kAttackId = 2,
  kReleaseId = 3,
  kCompressionRatioId = 4,
  kMeterSettingId = 5,
  kOpenMeterSamplerId = 7,
  kCloseMeterSamplerId = 8,
  kReadMeterDataId = 9,
  kBypassId = 32766,
};

enum VariantId : int32_t { kMonoVariant = 0, kStereoVariant = 1 };

constexpr int32_t kMeterDataBytes = 36;

// The index first, then the eight values (little-endian floats).
ByteBlock EncodeMeterData(const MeterData& data);
MeterData DecodeMeterData(const void* bytes, int32_t length);

std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeCompressorVariantMgr(
    std::shared_ptr<VexaPluginFramework::PluginUIFactory> ui = nullptr);
void DefineCompressorSettings(VexaPluginFramework::PluginVariantMgr& mgr);
void AddCompressorMonoVariant(VexaPluginFramework::PluginVariantMgr& mgr);
void AddCompressorStereoVariant(VexaPluginFramework::PluginVariantMgr& mgr);

}  // namespace torvel

template <>
struct VexaPluginFramework::CommandValueCodec<torvel::MeterData> {
  static ByteBlock Encode(const torvel::MeterData& data) { return torvel::EncodeMeterData(data); }
  static torvel::MeterData Decode(const void* bytes, int32_t length) {
    return torvel::DecodeMeterData(bytes, length);
  }
};
