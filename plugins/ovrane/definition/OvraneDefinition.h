#pragma once
// Ovrane's product description: codes, name, the parameter table, the bypass and the three
// channel-format variants with their kernels and parameter lists.
#include <array>
#include <cstdint>
#include <memory>

#include "OvraneKernels.h"
#include "OvraneParamIds.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"
#include "gui/bridge/PluginUIFactory.h"

namespace ovrane {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('O', 'v', 'r', 'n');
constexpr int32_t kBypassId = param::kBypass;
enum VariantId : int32_t { kMonoVariant = 0, kMonoToStereoVariant = 1, kStereoVariant = 2 };

// The host's parameter lists: ids 0 to 87, the bypass, then the pan group (mono to stereo)
// or the stereo-width group (stereo). The mono variant takes the first 89 entries of the
// mono-to-stereo list. A parameter's position is the position of its value in the block the
// kernel reads.
extern const std::array<int32_t, 94> kMonoToStereoVariantParamIds;
extern const std::array<int32_t, 94> kStereoVariantParamIds;
constexpr size_t kMonoVariantParamCount = 89;

// Adds every definition: ids 0 to 97, the six kernel read-backs 99 to 104 and the bypass.
void AddOvraneParamDefs(VexaPluginFramework::PluginVariantMgr& mgr);

// A read-back parameter (flags given OR 0x812: scalar, neither saved nor listed nor
// automated; range 0 to 0) whose value comes from a getter of the running kernel. The table
// knows it as NewKernelStateParamDef.
template <class T>
std::unique_ptr<VexaPluginFramework::ScalarParamDef> MakeKernelReadoutParamDef(
    int32_t id, uint32_t flags, T (OvraneBassKernel::*getter)() const) {
  using namespace VexaPluginFramework;
  return std::make_unique<ScalarParamDef>(
      id, u"", flags | kParamKernelDataFlags, nullptr, 0.0, 0.0, 0.0,
      std::make_unique<ScalarDataKernelManipulator<OvraneBassKernel, T>>(getter), -1);
}

// The whole description, with the editor's factory.
std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeSynthVariantMgr();

}  // namespace ovrane
