#include "OvraneDefinition.h"

#include <vector>

#include "MainPane.h"
#include "OvraneStaticData.h"
#include "OvraneStrings.h"
#include "RoutingCodes.h"
#include "ValueTexts.h"
#include "core/params/IndexedLocalStrValueDesc.h"
#include "core/plugin/PluginVariant.h"

namespace ovrane {

using namespace VexaPluginFramework;
namespace S = LocalizedStrings::kSettingNames;

namespace {

constexpr uint32_t kContinuous = 0x0B9;  // automated, ramped
constexpr uint32_t kNamedSteps = 0x339;  // automated, stepped, with a name per value

template <size_t N>
constexpr std::array<int32_t, N> VariantIds(int32_t firstExtra) {
  std::array<int32_t, N> ids{};
  for (int32_t i = 0; i <= 87; ++i) ids[size_t(i)] = i;
  ids[88] = param::kBypass;
  for (size_t i = 89; i < N; ++i) ids[i] = firstExtra + int32_t(i - 89);
  return ids;
}

std::shared_ptr<const ValueDescriptor> List(std::vector<const LocalizedStrings::LocalStr*> names) {
  return std::make_shared<IndexedLocalStrValueDesc>(std::move(names), 0);
}

}  // namespace

const std::array<int32_t, 94> kMonoToStereoVariantParamIds = VariantIds<94>(param::kPan);
const std::array<int32_t, 94> kStereoVariantParamIds = VariantIds<94>(param::kStereoWidth);

void AddOvraneParamDefs(PluginVariantMgr& mgr) {
  namespace L = LocalizedStrings;
  namespace R = L::kRoutings;
  // The value lists, shared by every row that names them.
  const auto modulators = List(MakeLocalStrVector(
      L::kModulators::kNoModulator::Get(), L::kModulators::kEnvelope1::Get(),
      L::kModulators::kEnvelope2::Get(), L::kModulators::kEnvelopeFollower::Get(),
      L::kModulators::kLFO1::Get(), L::kModulators::kLFO2::Get(), L::kModulators::kPattern::Get()));
  const auto waveforms =
      List(MakeLocalStrVector(L::kLFOWaveforms::kSine::Get(), L::kLFOWaveforms::kRectangle::Get(),
                              L::kLFOWaveforms::kTriangle::Get(), L::kLFOWaveforms::kSaw::Get()));
  const auto macros = List(MakeLocalStrVector(
      L::kMacros::kNoMacro::Get(), L::kMacros::kMacro1::Get(), L::kMacros::kMacro2::Get()));
  namespace M = L::kMetricDivisions;
  const auto metric = List(MakeLocalStrVector(
      M::k64th::Get(), M::k32nd::Get(), M::k16th::Get(), M::k8th::Get(), M::kQuarter::Get(),
      M::kHalf::Get(), M::kWhole::Get(), M::k1Bar::Get(), M::k2Bars::Get(), M::k4Bars::Get(),
      M::k32ndTriplet::Get(), M::k16thTriplet::Get(), M::k8thTriplet::Get(),
      M::kQuarterTriplet::Get(), M::kHalfTriplet::Get(), M::kWholeTriplet::Get(),
      M::kDoubleWholeTriplet::Get(), M::kDotted64th::Get(), M::kDotted32nd::Get(),
      M::kDotted16th::Get(), M::kDotted8th::Get(), M::kDottedQuarter::Get(), M::kDottedHalf::Get(),
      M::kDottedWhole::Get()));
  namespace N = L::kNumberOfSteps;
  const auto steps = List(MakeLocalStrVector(
      N::k1::Get(), N::k2::Get(), N::k3::Get(), N::k4::Get(), N::k5::Get(), N::k6::Get(),
      N::k7::Get(), N::k8::Get(), N::k9::Get(), N::k10::Get(), N::k11::Get(), N::k12::Get(),
      N::k13::Get(), N::k14::Get(), N::k15::Get(), N::k16::Get()));
  const auto stages =
      List(MakeLocalStrVector(L::kPatternStages::kOff::Get(), L::kPatternStages::kOn::Get()));
  const auto routings =
      List(MakeLocalStrVector(R::kNoRouting::Get(), R::kInto_Filter1::Get(),
                              R::kInto_Filter2::Get(), R::kInto_Amp::Get(), R::kTo_Output::Get()));
  // A filter routes only forward: its list leaves out itself and what lies before it.
  const auto filter1Routings = List(MakeLocalStrVector(
      R::kNoRouting::Get(), R::kInto_Filter2::Get(), R::kInto_Amp::Get(), R::kTo_Output::Get()));
  const auto filter2Routings =
      List(MakeLocalStrVector(R::kNoRouting::Get(), R::kInto_Amp::Get(), R::kTo_Output::Get()));

  auto add = [&](int32_t id, const LocalizedStrings::LocalStr& name, uint32_t flags,
                 std::shared_ptr<const ValueDescriptor> descriptor, double minimum, double maximum,
                 double defaultValue) {
    mgr.AddParamDef(NewScalarParamDef(id, name.GetText(), flags, std::move(descriptor), minimum,
                                      maximum, defaultValue));
  };
  // Continuous rows each get their own descriptor.
  auto percent = [&](int32_t id, const LocalizedStrings::LocalStr& name, double minimum,
                     double maximum, double defaultValue) {
    add(id, name, kContinuous, std::make_shared<ValueToPercentDescriptor>(minimum, maximum),
        minimum, maximum, defaultValue);
  };
  auto signedPercent = [&](int32_t id, const LocalizedStrings::LocalStr& name,
                           double defaultValue) {
    add(id, name, kContinuous, std::make_shared<ValueToNegativePercentDescriptor>(-1.0, 1.0), -1.0,
        1.0, defaultValue);
  };
  auto cutOff = [&](int32_t id, const LocalizedStrings::LocalStr& name) {
    add(id, name, kContinuous, std::make_shared<FrequencyDescriptor>(), kLog2MinCutOff,
        kLog2MaxCutOff, kLog2MaxCutOff);
  };
  auto time = [&](int32_t id, const LocalizedStrings::LocalStr& name) {
    add(id, name, kContinuous, std::make_shared<ADSRDescriptor>(), 0.0, 1.0, 0.5);
  };

  percent(param::kSquareGain, S::kSquareGain::Get(), 0, 1, 1);
  percent(param::kOctaveGain, S::kOctaveGain::Get(), 0, 1, 1);
  percent(param::kGuitarGain, S::kGuitarGain::Get(), 0, 1, 1);
  percent(param::kSubOctaveGain, S::kSubOctaveGain::Get(), 0, 1, 1);
  cutOff(param::kFilter1CutOff, S::kFilter1CutOff::Get());
  percent(param::kFilter1Res, S::kFilter1Res::Get(), 0, 1, 0.5);
  cutOff(param::kFilter2CutOff, S::kFilter2CutOff::Get());
  percent(param::kFilter2Res, S::kFilter2Res::Get(), 0, 1, 0.5);
  percent(param::kAmp, S::kAmp::Get(), 0, 1, 1);
  signedPercent(param::kPan, S::kPan::Get(), 0);
  signedPercent(param::kStereoWidth, S::kStereoWidth::Get(), 1);
  add(param::kMasterVolume, S::kMasterVolume::Get(), kContinuous,
      std::make_shared<MasterVolumeDescriptor>(), 0, 1, 0.5);
  percent(param::kMacro1, S::kMacro1::Get(), 0, 1, 0.5);
  percent(param::kMacro2, S::kMacro2::Get(), 0, 1, 0.5);
  percent(param::kTriggerLevel, S::kTriggerLevel::Get(), 0, 1, 0.5);
  time(param::kEnvelope1Attack, S::kEnvelope1Attack::Get());
  time(param::kEnvelope1Decay, S::kEnvelope1Decay::Get());
  percent(param::kEnvelope1Sustain, S::kEnvelope1Sustain::Get(), 0, 1, 0.5);
  time(param::kEnvelope1Release, S::kEnvelope1Release::Get());
  time(param::kEnvelope2Attack, S::kEnvelope2Attack::Get());
  time(param::kEnvelope2Decay, S::kEnvelope2Decay::Get());
  percent(param::kEnvelope2Sustain, S::kEnvelope2Sustain::Get(), 0, 1, 0.5);
  time(param::kEnvelope2Release, S::kEnvelope2Release::Get());
  percent(param::kEnvFollowSensitivity, S::kEnvFollowSensitivity::Get(), 1, 6, 3.5);
  add(param::kLFO1Freq, S::kLFO1Freq::Get(), kNamedSteps, metric, 0, 23, 4);
  add(param::kLFO1Waveform, S::kLFO1Waveform::Get(), kNamedSteps, waveforms, 0, 3, 0);
  add(param::kLFO2Freq, S::kLFO2Freq::Get(), kNamedSteps, metric, 0, 23, 4);
  add(param::kLFO2Waveform, S::kLFO2Waveform::Get(), kNamedSteps, waveforms, 0, 3, 0);
  percent(param::kPatternAttack, S::kPatternAttack::Get(), 1, 100, 50.5);
  percent(param::kPatternRelease, S::kPatternRelease::Get(), 1, 100, 50.5);
  add(param::kNumPatternSteps, S::kNumPatternSteps::Get(), kNamedSteps, steps, 0, 15, 15);
  add(param::kPatternSpeed, S::kPatternSpeed::Get(), kNamedSteps, metric, 0, 23, 4);
  const LocalizedStrings::LocalStr* stageNames[16] = {
      &S::kPatternStage1::Get(),  &S::kPatternStage2::Get(),  &S::kPatternStage3::Get(),
      &S::kPatternStage4::Get(),  &S::kPatternStage5::Get(),  &S::kPatternStage6::Get(),
      &S::kPatternStage7::Get(),  &S::kPatternStage8::Get(),  &S::kPatternStage9::Get(),
      &S::kPatternStage10::Get(), &S::kPatternStage11::Get(), &S::kPatternStage12::Get(),
      &S::kPatternStage13::Get(), &S::kPatternStage14::Get(), &S::kPatternStage15::Get(),
      &S::kPatternStage16::Get()};
  for (int32_t n = 0; n < 16; ++n)
    add(param::kPatternStage1 + n, *stageNames[n], kNamedSteps, stages, 0, 1, 0);

  // The modulation matrix, target by target: modulator, its amount, macro, its amount.
  struct Target {
    param::ModulatedIds ids;
    const LocalizedStrings::LocalStr &modulator, &modAmount, &macro, &macroAmount;
  };
  const Target targets[] = {
      {param::TargetIds(3), S::kSquareMod::Get(), S::kSquareModAmount::Get(),
       S::kSquareMacro::Get(), S::kSquareMacroAmount::Get()},
      {param::TargetIds(2), S::kOctaveMod::Get(), S::kOctaveModAmount::Get(),
       S::kOctaveMacro::Get(), S::kOctaveMacroAmount::Get()},
      {param::TargetIds(1), S::kGuitarMod::Get(), S::kGuitarModAmount::Get(),
       S::kGuitarMacro::Get(), S::kGuitarMacroAmount::Get()},
      {param::TargetIds(0), S::kSubOctaveMod::Get(), S::kSubOctaveModAmount::Get(),
       S::kSubOctaveMacro::Get(), S::kSubOctaveMacroAmount::Get()},
      {param::TargetIds(4), S::kFilter1CutOffMod::Get(), S::kFilter1CutOffModAmount::Get(),
       S::kFilter1CutOffMacro::Get(), S::kFilter1CutOffMacroAmount::Get()},
      {param::TargetIds(5), S::kFilter1ResMod::Get(), S::kFilter1ResModAmount::Get(),
       S::kFilter1ResMacro::Get(), S::kFilter1ResMacroAmount::Get()},
      {param::TargetIds(6), S::kFilter2CutOffMod::Get(), S::kFilter2CutOffModAmount::Get(),
       S::kFilter2CutOffMacro::Get(), S::kFilter2CutOffMacroAmount::Get()},
      {param::TargetIds(7), S::kFilter2ResMod::Get(), S::kFilter2ResModAmount::Get(),
       S::kFilter2ResMacro::Get(), S::kFilter2ResMacroAmount::Get()},
      {param::TargetIds(8), S::kAmpMod::Get(), S::kAmpModAmount::Get(), S::kAmpMacro::Get(),
       S::kAmpMacroAmount::Get()},
      {param::kPanIds, S::kPanMod::Get(), S::kPanModAmount::Get(), S::kPanMacro::Get(),
       S::kPanMacroAmount::Get()},
      {param::kStereoWidthIds, S::kStereoWidthMod::Get(), S::kStereoWidthModAmount::Get(),
       S::kStereoWidthMacro::Get(), S::kStereoWidthMacroAmount::Get()},
  };
  for (const Target& t : targets) {
    add(t.ids.modulator, t.modulator, kNamedSteps, modulators, 0, 6, 0);
    signedPercent(t.ids.modAmount, t.modAmount, 0);
    add(t.ids.macro, t.macro, kNamedSteps, macros, 0, 2, 0);
    signedPercent(t.ids.macroAmount, t.macroAmount, 0);
  }

  add(param::kSquareRout, S::kSquareRout::Get(), kNamedSteps, routings, 0, 4, 0);
  add(param::kOctaveRout, S::kOctaveRout::Get(), kNamedSteps, routings, 0, 4, 0);
  add(param::kGuitarRout, S::kGuitarRout::Get(), kNamedSteps, routings, 0, 4, kRoutedToOutput);
  add(param::kSubOctaveRout, S::kSubOctaveRout::Get(), kNamedSteps, routings, 0, 4, 0);
  add(param::kFilter1Rout, S::kFilter1Rout::Get(), kNamedSteps, filter1Routings, 0,
      RoutingMaxValue(param::kFilter1Rout), 0);
  add(param::kFilter2Rout, S::kFilter2Rout::Get(), kNamedSteps, filter2Routings, 0,
      RoutingMaxValue(param::kFilter2Rout), 0);

  mgr.AddParamDef(
      MakeKernelReadoutParamDef(param::kCurrentPatternStep, 0, &OvraneBassKernel::GetPatternStep));
  mgr.AddParamDef(MakeKernelReadoutParamDef(param::kTriggered, 0, &OvraneBassKernel::IsGateOpen));
  mgr.AddParamDef(
      MakeKernelReadoutParamDef(param::kEnvelope1Stage, 0, &OvraneBassKernel::GetEnvelope1Stage));
  mgr.AddParamDef(
      MakeKernelReadoutParamDef(param::kEnvelope2Stage, 0, &OvraneBassKernel::GetEnvelope2Stage));
  mgr.AddParamDef(MakeKernelReadoutParamDef(param::kEnvelope1Finished, 0,
                                            &OvraneBassKernel::IsEnvelope1Finished));
  mgr.AddParamDef(MakeKernelReadoutParamDef(param::kEnvelope2Finished, 0,
                                            &OvraneBassKernel::IsEnvelope2Finished));

  const auto bypassValues = List(
      MakeLocalStrVector(L::kBypassValues::kEnabled::Get(), L::kBypassValues::kBypassed::Get()));
  add(param::kBypass, S::kBypass::Get(), kNamedSteps, bypassValues, 0, 1, 0);
}

namespace {

template <class K>
void AddVariant(PluginVariantMgr& mgr, int32_t id, int32_t inFormat, int32_t outFormat,
                const int32_t* ids, size_t count, int32_t removedFirst, int32_t removedLast) {
  auto variant = std::make_unique<PluginVariantTemplate<K>>(
      id, std::vector<int32_t>(ids, ids + count), inFormat, outFormat);
  PluginVariant* raw = variant.get();
  mgr.AddVariant(std::move(variant));
  raw->InheritParams();
  for (int32_t p = removedFirst; p <= removedLast; ++p) raw->RemoveParam(p);
  raw->FinishParams();
}

}  // namespace

std::unique_ptr<PluginVariantMgr> MakeSynthVariantMgr() {
  auto mgr = std::make_unique<PluginVariantMgr>(
      kProductCode, kMakerCode, MakeVersion(1, {0, 0}),
      LocalizedStrings::kPluginName::kPluginName::Get().GetText(), MakeOvraneEditorFactory(), 0);
  AddOvraneParamDefs(*mgr);
  mgr->SetBypassParam(kBypassId, true);
  // Mono: neither pan nor width; mono to stereo: pan; stereo: width.
  AddVariant<MonoKernel>(*mgr, kMonoVariant, 0, 0, kMonoToStereoVariantParamIds.data(),
                         kMonoVariantParamCount, param::kPan, param::kStereoWidthMacroAmount);
  AddVariant<MonoToStereoKernel>(
      *mgr, kMonoToStereoVariant, 0, 1, kMonoToStereoVariantParamIds.data(),
      kMonoToStereoVariantParamIds.size(), param::kStereoWidth, param::kStereoWidthMacroAmount);
  AddVariant<StereoKernel>(*mgr, kStereoVariant, 1, 1, kStereoVariantParamIds.data(),
                           kStereoVariantParamIds.size(), param::kPan, param::kPanMacroAmount);
  return mgr;
}

}  // namespace ovrane
