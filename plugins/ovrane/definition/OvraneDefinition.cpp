#include "OvraneDefinition.h"

#include <cmath>
#include <string>
#include <vector>

#include "OvraneKernels.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"

namespace ovrane {

using namespace VexaPluginFramework;

namespace {

struct Row {
  int32_t first, last;
  const char16_t* name;  // a number is appended when the row covers several ids
  double minimum, maximum, defaultValue;
};

void AddParamDefs(PluginVariantMgr& mgr) {
  const double lo = std::log2(330.0), hi = std::log2(20000.0);
  const Row rows[] = {
      {0, 0, u"Trigger Level", 0, 1, 0.5},
      {1, 1, u"Sub Octave Gain", 0, 1, 1},
      {2, 2, u"Input Gain", 0, 1, 1},
      {3, 3, u"Octave Gain", 0, 1, 1},
      {4, 4, u"Square Wave Gain", 0, 1, 1},
      {5, 5, u"Filter 1 Cutoff", lo, hi, hi},
      {6, 6, u"Filter 1 Resonance", 0, 1, 0.5},
      {7, 7, u"Filter 2 Cutoff", lo, hi, hi},
      {8, 8, u"Filter 2 Resonance", 0, 1, 0.5},
      {9, 9, u"Amp", 0, 1, 1},
      {10, 10, u"Master Volume", 0, 1, 0.5},
      {11, 18, u"Envelope Time", 0, 1, 0.5},
      {19, 20, u"LFO Speed", 0, 23, 4},
      {21, 22, u"LFO Waveform", 0, 3, 0},
      {23, 24, u"Macro", 0, 1, 0.5},
      {25, 25, u"Envelope Follower Sensitivity", 1, 6, 3.5},
      {26, 26, u"Pattern Steps", 0, 15, 15},
      {27, 27, u"Pattern Speed", 0, 23, 4},
      {28, 28, u"Pattern Attack", 1, 100, 50.5},
      {29, 29, u"Pattern Release", 1, 100, 50.5},
      {30, 45, u"Pattern Stage", 0, 1, 0},
      {46, 54, u"Modulator", 0, 6, 0},
      {55, 63, u"Modulation Amount", -1, 1, 0},
      {64, 72, u"Macro Select", 0, 2, 0},
      {73, 81, u"Macro Amount", -1, 1, 0},
      {82, 82, u"Sub Octave Routing", 0, 4, 0},
      {83, 83, u"Input Routing", 0, 4, 4},
      {84, 84, u"Octave Routing", 0, 4, 0},
      {85, 85, u"Square Wave Routing", 0, 4, 0},
      {86, 86, u"Filter 1 Routing", 0, 4, 0},
      {87, 87, u"Filter 2 Routing", 0, 4, 0},
      {88, 88, u"Pan", -1, 1, 0},
      {89, 89, u"Pan Modulator", 0, 6, 0},
      {90, 90, u"Pan Modulation Amount", -1, 1, 0},
      {91, 91, u"Pan Macro Select", 0, 2, 0},
      {92, 92, u"Pan Macro Amount", -1, 1, 0},
      {93, 93, u"Stereo Width", -1, 1, 1},
      {94, 94, u"Stereo Width Modulator", 0, 6, 0},
      {95, 95, u"Stereo Width Modulation Amount", -1, 1, 0},
      {96, 96, u"Stereo Width Macro Select", 0, 2, 0},
      {97, 97, u"Stereo Width Macro Amount", -1, 1, 0},
  };
  for (const Row& r : rows) {
    for (int32_t id = r.first; id <= r.last; ++id) {
      WideString name = r.name;
      if (r.last > r.first) {
        name += u" ";
        for (char ch : std::to_string(id - r.first + 1)) name += static_cast<char16_t>(ch);
      }
      mgr.AddParamDef(
          NewScalarParamDef(id, name, 0, nullptr, r.minimum, r.maximum, r.defaultValue));
    }
  }
  // Read back from the running kernel by the editor; never saved, never listed.
  auto readBack = [&](int32_t id, auto getter) {
    using Value = decltype((std::declval<OvraneBassKernel&>().*getter)());
    mgr.AddParamDef(std::make_unique<ScalarParamDef>(
        id, u"", kParamKernelDataFlags, nullptr, 0.0, 0.0, 0.0,
        std::make_unique<ScalarDataKernelManipulator<OvraneBassKernel, Value>>(getter), -1));
  };
  readBack(99, &OvraneBassKernel::GetPatternStep);
  readBack(100, &OvraneBassKernel::IsGateOpen);
  readBack(101, &OvraneBassKernel::GetEnvelope1Stage);
  readBack(102, &OvraneBassKernel::GetEnvelope2Stage);
  readBack(103, &OvraneBassKernel::IsEnvelope1Finished);
  readBack(104, &OvraneBassKernel::IsEnvelope2Finished);
  mgr.AddParamDef(NewScalarParamDef(kBypassId, u"Bypass", kParamSteppedBit, nullptr, 0, 1, 0));
}

template <class K>
void AddVariant(PluginVariantMgr& mgr, int32_t id, int32_t inFormat, int32_t outFormat,
                const std::vector<int32_t>& extra, int32_t removedFirst, int32_t removedLast) {
  // Ids 0 to 87, then the bypass, then the variant's own: the kernel reads them in this order.
  std::vector<int32_t> ids;
  for (int32_t p = 0; p <= 87; ++p) ids.push_back(p);
  ids.push_back(kBypassId);
  ids.insert(ids.end(), extra.begin(), extra.end());
  auto variant = std::make_unique<PluginVariantTemplate<K>>(id, ids, inFormat, outFormat);
  PluginVariant* raw = variant.get();
  mgr.AddVariant(std::move(variant));
  raw->InheritParams();
  for (int32_t p = removedFirst; p <= removedLast; ++p) raw->RemoveParam(p);
  raw->FinishParams();
}

}  // namespace

std::unique_ptr<PluginVariantMgr> MakeSynthVariantMgr() {
  auto mgr = std::make_unique<PluginVariantMgr>(kProductCode, kMakerCode, MakeVersion(1, {0, 0}),
                                                u"Ovrane", nullptr, 0);
  AddParamDefs(*mgr);
  mgr->SetBypassParam(kBypassId, true);
  AddVariant<MonoKernel>(*mgr, kMonoVariant, 0, 0, {}, 88, 97);
  AddVariant<MonoToStereoKernel>(*mgr, kMonoToStereoVariant, 0, 1, {88, 89, 90, 91, 92}, 93, 97);
  AddVariant<StereoKernel>(*mgr, kStereoVariant, 1, 1, {93, 94, 95, 96, 97}, 88, 92);
  return mgr;
}

}  // namespace ovrane
