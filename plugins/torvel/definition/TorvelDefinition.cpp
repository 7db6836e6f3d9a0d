#include "TorvelDefinition.h"

#include <vector>

#include "Compressor1176Kernel.h"
#include "TorvelDescriptors.h"
#include "TorvelStrings.h"
#include "commands/BoundScalarParamDef.h"
#include "core/params/DefaultValueDescriptor.h"
#include "core/params/IndexedLocalStrValueDesc.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"

namespace torvel {

using namespace VexaPluginFramework;

namespace {

void MarshalMeterData(ByteMarshal::BytesMarshaller& m, MeterData& data) {
  m.Marshal(data.index);
  m.Marshal(data.values, kMeterRingSize);
}

template <class Kernel>
void AddVariant(PluginVariantMgr& mgr, int32_t id, int32_t format) {
  AddKernelVariant<Kernel>(
      mgr, id, {kInputGainId, kOutputGainId, kAttackId, kReleaseId, kCompressionRatioId, kBypassId},
      format, format);
}

}  // namespace

ByteBlock EncodeMeterData(const MeterData& data) {
  MeterData copy = data;
  return ByteMarshal::MarshalToBytes(
      [&](ByteMarshal::BytesMarshaller& m) { MarshalMeterData(m, copy); });
}

MeterData DecodeMeterData(const void* bytes, int32_t length) {
  MeterData data{};
  ByteMarshal::MarshalFromBytes(
      bytes, length, [&](ByteMarshal::BytesMarshaller& m) { MarshalMeterData(m, data); });
  return data;
}

void DefineCompressorSettings(PluginVariantMgr& mgr) {
  namespace names = LocalizedStrings::kSettingNames;
  namespace ratios = LocalizedStrings::kCompressionRatioCombinations;
  namespace meters = LocalizedStrings::kMeterSettings;
  namespace bypass = LocalizedStrings::kBypassValues;
  constexpr uint32_t kContinuous = 185, kNamed = 825;

  mgr.AddParamDef(NewScalarParamDef(kInputGainId, names::kInputGain::Get().GetText(), kContinuous,
                                    std::make_shared<GainKnob1176Descriptor>(), 1, 9, 5));
  mgr.AddParamDef(NewScalarParamDef(kOutputGainId, names::kOutputGain::Get().GetText(), kContinuous,
                                    std::make_shared<GainKnob1176Descriptor>(), 1, 9, 5));
  mgr.AddParamDef(NewScalarParamDef(kAttackId, names::kAttack::Get().GetText(), kContinuous,
                                    std::make_shared<AttackKnob1176Descriptor>(), 0, 7, 4));
  mgr.AddParamDef(NewScalarParamDef(kReleaseId, names::kRelease::Get().GetText(), kContinuous,
                                    std::make_shared<DefaultValueDescriptor>(), 1, 7, 4));
  auto ratioNames = std::make_shared<IndexedLocalStrValueDesc>(
      std::vector<const LocalizedStrings::LocalStr*>{
          &ratios::kNothing::Get(), &ratios::k4::Get(), &ratios::k8::Get(), &ratios::k12::Get(),
          &ratios::k20::Get(), &ratios::k481220::Get(), &ratios::k48::Get(), &ratios::k412::Get(),
          &ratios::k420::Get(), &ratios::k812::Get(), &ratios::k820::Get(), &ratios::k1220::Get(),
          &ratios::k4812::Get(), &ratios::k4820::Get(), &ratios::k41220::Get(),
          &ratios::k81220::Get()},
      0);
  mgr.AddParamDef(NewScalarParamDef(kCompressionRatioId, names::kCompressionRatio::Get().GetText(),
                                    kNamed, ratioNames, 0, 15, 1));
  auto meterNames = std::make_shared<IndexedLocalStrValueDesc>(
      std::vector<const LocalizedStrings::LocalStr*>{&meters::k4::Get(), &meters::k8::Get(),
                                                     &meters::kGR::Get()},
      1);
  mgr.AddParamDef(NewBoundScalarParamDef(
      kMeterSettingId, names::kMeterSetting::Get().GetText(), kNamed, meterNames, 1, 3, 3,
      std::make_unique<ScalarKernelManipulator<Compressor1176Kernel, int>>(
          &Compressor1176Kernel::GetMeterMode, &Compressor1176Kernel::SetMeterMode)));
  auto bypassNames = std::make_shared<IndexedLocalStrValueDesc>(
      std::vector<const LocalizedStrings::LocalStr*>{&bypass::kEnabled::Get(),
                                                     &bypass::kBypassed::Get()},
      0);
  mgr.AddParamDef(
      NewScalarParamDef(kBypassId, names::kBypass::Get().GetText(), kNamed, bypassNames, 0, 1, 0));

  mgr.AddParamDef(
      NewCommandParamDef(kOpenMeterSamplerId, 4, &Compressor1176Kernel::OpenMeterSampler));
  mgr.AddParamDef(
      NewCommandParamDef(kCloseMeterSamplerId, 0, &Compressor1176Kernel::CloseMeterSampler));
  mgr.AddParamDef(
      NewCommandParamDef(kReadMeterDataId, kMeterDataBytes, &Compressor1176Kernel::ReadMeterData));
}

void AddCompressorMonoVariant(PluginVariantMgr& mgr) {
  AddVariant<Compressor1176MonoKernel>(mgr, kMonoVariant, 0);
}

void AddCompressorStereoVariant(PluginVariantMgr& mgr) {
  AddVariant<Compressor1176StereoKernel>(mgr, kStereoVariant, 1);
}

std::unique_ptr<PluginVariantMgr> MakeCompressorVariantMgr(std::shared_ptr<PluginUIFactory> ui) {
  const WideString name = LocalizedStrings::kPluginName::kPluginName::Get().GetText();
  auto mgr = std::make_unique<PluginVariantMgr>(kProductCode, kMakerCode, MakeVersion(1, {0, 0}),
                                                name, std::move(ui), 0);
  DefineCompressorSettings(*mgr);
  mgr->SetBypassParam(kBypassId, true);
  AddCompressorMonoVariant(*mgr);
  AddCompressorStereoVariant(*mgr);
  return mgr;
}

}  // namespace torvel
