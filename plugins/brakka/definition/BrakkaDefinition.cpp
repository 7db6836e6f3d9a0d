#include "BrakkaDefinition.h"

#include <vector>

#include "BrakkaStrings.h"
#include "core/params/DefaultValueDescriptor.h"
#include "core/params/IndexedLocalStrValueDesc.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"

namespace brakka {

using namespace VexaPluginFramework;
using LocalizedStrings::LocalStr;

namespace {

constexpr uint32_t kContinuous = 0;   // NewScalarParamDef makes it 185: automatable, ramped
constexpr uint32_t kTwoValued = 825;  // and this 953: a name per value

std::vector<int32_t> AllParamIds() {
  std::vector<int32_t> ids;
  for (int32_t p = 0; p < kParamCount; ++p) ids.push_back(p);
  return ids;
}

}  // namespace

PluginCategories BrakkaCategories() { return PluginCategories{11, {9, 20}}; }

void DefineBrakkaParams(PluginVariantMgr& mgr) {
  namespace names = LocalizedStrings::kSettingNames;
  auto plain = [&](int32_t id, const LocalStr& name, double defaultValue) {
    mgr.AddParamDef(NewScalarParamDef(id, name.GetText(), kContinuous,
                                      std::make_shared<DefaultValueDescriptor>(), 0, 1,
                                      defaultValue, -1));
  };
  auto twoValued = [&](int32_t id, const LocalStr& name, const LocalStr& at0, const LocalStr& at1) {
    auto texts =
        std::make_shared<IndexedLocalStrValueDesc>(std::vector<const LocalStr*>{&at0, &at1}, 0);
    mgr.AddParamDef(
        NewScalarParamDef(id, name.GetText(), kTwoValued, std::move(texts), 0, 1, 0, -1));
  };
  namespace bypass = LocalizedStrings::kBypassValues;
  twoValued(kBypassId, names::kBypass::Get(), bypass::kEnabled::Get(), bypass::kBypassed::Get());
  plain(kAttackId, names::kAttack::Get(), 0.0);
  plain(kFuzzOutputLevelId, names::kFuzzOutputLevel::Get(), 1.0);
  plain(kToneId, names::kTone::Get(), 0.5);
  plain(kLoLevelId, names::kLoLevel::Get(), 0.5);
  plain(kMid1LevelId, names::kMid1Level::Get(), 0.5);
  plain(kMid2LevelId, names::kMid2Level::Get(), 0.5);
  plain(kHiLevelId, names::kHiLevel::Get(), 0.5);
  namespace lo = LocalizedStrings::kLoResValues;
  namespace mid1 = LocalizedStrings::kMid1ResValues;
  namespace mid2 = LocalizedStrings::kMid2ResValues;
  namespace hi = LocalizedStrings::kHiResValues;
  twoValued(kLoResId, names::kLoRes::Get(), lo::kHi::Get(), lo::kLo::Get());
  twoValued(kMid1ResId, names::kMid1Res::Get(), mid1::kHi::Get(), mid1::kLo::Get());
  twoValued(kMid2ResId, names::kMid2Res::Get(), mid2::kHi::Get(), mid2::kLo::Get());
  twoValued(kHiResId, names::kHiRes::Get(), hi::kHi::Get(), hi::kLo::Get());
}

void AddBrakkaMonoVariant(PluginVariantMgr& mgr) {
  AddKernelVariant<MonoKernel>(mgr, kMonoVariant, AllParamIds(), 0, 0);
}

void AddBrakkaStereoVariant(PluginVariantMgr& mgr) {
  AddKernelVariant<StereoKernel>(mgr, kStereoVariant, AllParamIds(), 1, 1);
}

std::unique_ptr<PluginVariantMgr> MakeBrakkaVariantMgr(std::shared_ptr<PluginUIFactory> ui) {
  const WideString name = LocalizedStrings::kPluginName::kShortName::Get().GetText();
  auto mgr = std::make_unique<PluginVariantMgr>(kProductCode, kMakerCode, MakeVersion(1, {0, 0}),
                                                name, std::move(ui), 0);
  DefineBrakkaParams(*mgr);
  mgr->SetBypassParam(kBypassId, true);
  AddBrakkaMonoVariant(*mgr);
  AddBrakkaStereoVariant(*mgr);
  return mgr;
}

}  // namespace brakka
