#include "TikkatDefinition.h"

#include <vector>

#include "TikkatStrings.h"
#include "core/params/DefaultValueDescriptor.h"
#include "core/params/IndexedLocalStrValueDesc.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"

namespace Tikkat {

using namespace VexaPluginFramework;

namespace {

std::shared_ptr<IndexedLocalStrValueDesc> Names(
    std::vector<const LocalizedStrings::LocalStr*> entries) {
  return std::make_shared<IndexedLocalStrValueDesc>(std::move(entries), 0);
}

}  // namespace

void DefineTikkatParams(PluginVariantMgr& mgr) {
  namespace names = LocalizedStrings::kSettingNames;
  namespace rates = LocalizedStrings::kFrameRateValues;
  namespace sources = LocalizedStrings::kFrameRateSpecValues;
  namespace modes = LocalizedStrings::kGeneratorModeValues;
  namespace bypass = LocalizedStrings::kBypassValues;
  constexpr uint32_t kContinuous = 0, kNamed = 825;

  auto sourceNames = Names({&sources::kHost::Get(), &sources::kCustom::Get()});
  mgr.AddParamDef(NewScalarParamDef(
      kFrameRateId, names::kFrameRate::Get().GetText(), kNamed,
      Names({&rates::k23976::Get(), &rates::k24::Get(), &rates::k25::Get(),
             &rates::k2997Drop::Get(), &rates::k2997::Get(), &rates::k30::Get(),
             &rates::k30Drop::Get(), &rates::kLegacy2997Drop::Get(), &rates::kLegacy2997::Get()}),
      0, 8, 4));
  mgr.AddParamDef(NewScalarParamDef(kFrameRateSourceId, names::kFrameRateSpec::Get().GetText(),
                                    kNamed, sourceNames, 0, 1, kSourceHost));
  mgr.AddParamDef(NewScalarParamDef(
      kGeneratorModeId, names::kGeneratorMode::Get().GetText(), kNamed,
      Names({&modes::kSynchronize::Get(), &modes::kStillframe::Get(), &modes::kFreewheel::Get()}),
      0, 2, kSynchronize));
  mgr.AddParamDef(NewScalarParamDef(kFrameOffsetId, names::kFrameOffset::Get().GetText(),
                                    kContinuous, std::make_shared<DefaultValueDescriptor>(), 0,
                                    kMaxFrameOffset, 0));
  mgr.AddParamDef(NewScalarParamDef(kFrameOffsetSourceId, names::kFrameOffsetSpec::Get().GetText(),
                                    kNamed, sourceNames, 0, 1, kSourceHost));
  mgr.AddParamDef(NewScalarParamDef(kOutputLevelId, names::kOutputLevel::Get().GetText(),
                                    kContinuous, std::make_shared<DefaultValueDescriptor>(), 0, 1,
                                    1));
  mgr.AddParamDef(NewScalarParamDef(kBypassId, names::kBypass::Get().GetText(), kNamed,
                                    Names({&bypass::kEnabled::Get(), &bypass::kBypassed::Get()}), 0,
                                    1, 0));
  mgr.AddParamDef(NewNonscalarParamDef(kGUIDataId, 0, &TikkatKernel::GetGUIData));
}

void AddTikkatVariant(PluginVariantMgr& mgr) {
  const std::vector<int32_t> ids = {kFrameRateId,   kFrameRateSourceId,   kGeneratorModeId,
                                    kFrameOffsetId, kFrameOffsetSourceId, kOutputLevelId,
                                    kBypassId};
  auto variant = std::make_unique<PluginVariantTemplate<TikkatMonoKernel>>(kMonoVariant, ids, 0, 0);
  PluginVariant* raw = variant.get();
  mgr.AddVariant(std::move(variant));
  raw->InheritParams();
  raw->FinishParams();
  raw->SetReportedValue(0);
}

std::unique_ptr<PluginVariantMgr> MakeTikkatVariantMgr(std::shared_ptr<PluginUIFactory> ui) {
  const WideString name = LocalizedStrings::kPluginName::kPluginName::Get().GetText();
  auto mgr = std::make_unique<PluginVariantMgr>(kProductCode, kMakerCode, MakeVersion(1, {0, 0}),
                                                name, std::move(ui), 0);
  DefineTikkatParams(*mgr);
  mgr->SetBypassParam(kBypassId, true);
  AddTikkatVariant(*mgr);
  return mgr;
}

}  // namespace Tikkat
