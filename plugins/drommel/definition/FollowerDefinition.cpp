#include "FollowerDefinition.h"

#include "ValueTexts.h"
#include "core/params/IndexedLocalStrValueDesc.h"

namespace drommel {

using namespace VexaPluginFramework;

namespace {

constexpr uint32_t kContinuous = 185;  // automated, ramped
constexpr uint32_t kNamedSteps = 825;  // automated, stepped, a name per value

}  // namespace

void DefineFollowerSettings(PluginVariantMgr& mgr, const FollowerTexts& texts, SweepRange sweep,
                            std::unique_ptr<ScalarKernelManipulatorBase> indicator) {
  auto percent = [&](int32_t id, double minimum, double maximum, double defaultValue) {
    mgr.AddParamDef(
        NewScalarParamDef(id, texts.settingNames[size_t(id)]->GetText(), kContinuous,
                          std::make_shared<ovrane::ValueToPercentDescriptor>(minimum, maximum),
                          minimum, maximum, defaultValue));
  };
  percent(kTriggerLevelId, 0.0, 1.0, 0.5);
  percent(kSubOctaveGainId, 0.0, 1.0, 0.0);
  percent(kOriginalSignalGainId, 0.0, 1.0, 1.0);
  percent(kOctaveGainId, 0.0, 1.0, 0.0);
  percent(kSquareGainId, 0.0, 1.0, 0.0);
  // The sweep frequencies read as percentages of their range, not as hertz.
  percent(kSweepStartFreqId, sweep.minimum, sweep.maximum, sweep.minimum);
  percent(kSweepEndFreqId, sweep.minimum, sweep.maximum, sweep.maximum);
  percent(kSweepRateId, 0.0, 1.0, 0.5);
  percent(kResonanceId, 0.0, 1.0, 0.5);
  mgr.AddParamDef(NewScalarParamDef(kMasterVolumeId, texts.settingNames[kMasterVolumeId]->GetText(),
                                    kContinuous, std::make_shared<ovrane::MasterVolumeDescriptor>(),
                                    0.0, 1.0, 0.5));
  mgr.AddParamDef(std::make_unique<ScalarParamDef>(kTriggerIndicatorId, WideString(),
                                                   kParamKernelDataFlags, nullptr, 0.0, 0.0, 0.0,
                                                   std::move(indicator), -1));
  auto bypassValues = std::make_shared<IndexedLocalStrValueDesc>(
      std::vector<const LocalizedStrings::LocalStr*>{texts.enabled, texts.bypassed}, 0);
  mgr.AddParamDef(NewScalarParamDef(kBypassId, texts.bypass->GetText(), kNamedSteps,
                                    std::move(bypassValues), 0.0, 1.0, 0.0));
}

const std::vector<int32_t>& FollowerVariantParamIds() {
  static const std::vector<int32_t> kIds = {
      kTriggerLevelId,   kSubOctaveGainId, kOriginalSignalGainId, kOctaveGainId, kSquareGainId,
      kSweepStartFreqId, kSweepEndFreqId,  kSweepRateId,          kResonanceId,  kMasterVolumeId,
      kBypassId};
  return kIds;
}

}  // namespace drommel
