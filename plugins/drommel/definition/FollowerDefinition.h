#pragma once
// What the host sees of a synth follower: the ten settings with their value texts, the trigger
// indicator that the editor polls, the bypass, and the mono and stereo variants. Drommel and
// Fandle build theirs from it with their own names, sweep range and kernels.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/effect/ZunEffectClass.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/strings/LocalStr.h"

namespace drommel {

enum ParamId : int32_t {
  kTriggerLevelId = 0,
  kSubOctaveGainId = 1,
  kOriginalSignalGainId = 2,
  kOctaveGainId = 3,
  kSquareGainId = 4,
  kSweepStartFreqId = 5,
  kSweepEndFreqId = 6,
  kSweepRateId = 7,
  kResonanceId = 8,
  kMasterVolumeId = 9,
  kTriggerIndicatorId = 11,  // read from the kernel; neither saved nor automated
  kBypassId = 32766,
};
constexpr int32_t kSettingCount = 10;  // ids 0 to 9

enum VariantId : int32_t { kMonoVariant = 0, kStereoVariant = 1 };

// The sweep's frequencies as the table stores them: log2 of hertz.
struct SweepRange {
  double minimum;
  double maximum;
};

// A product's texts: the settings' names by id, the bypass's name and its two values.
struct FollowerTexts {
  std::array<const LocalizedStrings::LocalStr*, kSettingCount> settingNames;
  const LocalizedStrings::LocalStr* bypass;
  const LocalizedStrings::LocalStr* enabled;
  const LocalizedStrings::LocalStr* bypassed;
};

// The rows of the table in order: the ten settings, the trigger indicator read through
// `indicator`, the bypass.
void DefineFollowerSettings(
    VexaPluginFramework::PluginVariantMgr& mgr, const FollowerTexts& texts, SweepRange sweep,
    std::unique_ptr<VexaPluginFramework::ScalarKernelManipulatorBase> indicator);

// Both variants take the ten settings and the bypass, in id order (the kernels' snapshot).
const std::vector<int32_t>& FollowerVariantParamIds();

template <class Kernel>
void AddFollowerVariant(VexaPluginFramework::PluginVariantMgr& mgr, int32_t id, int32_t format) {
  VexaPluginFramework::AddKernelVariant<Kernel>(mgr, id, FollowerVariantParamIds(), format, format);
}

// The mono variant (id 0, mono in and out), then the stereo one (id 1).
template <class MonoKernel, class StereoKernel>
void AddFollowerVariants(VexaPluginFramework::PluginVariantMgr& mgr) {
  AddFollowerVariant<MonoKernel>(mgr, kMonoVariant, 0);
  AddFollowerVariant<StereoKernel>(mgr, kStereoVariant, 1);
}

// Wraps the product's manager in its class object and lists it for the host: the body of a
// product's registration function (in vexa_follower_registration, linked by the plug-ins).
void RegisterFollowerClass(std::unique_ptr<VexaPluginFramework::PluginVariantMgr> mgr,
                           VexaPluginFramework::PluginCategories categories);

}  // namespace drommel
