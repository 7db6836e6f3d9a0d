#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestModules.h"
#include "cache/ChannelFormats.h"
#include "cache/ClassInfoGathering.h"
#include "shell/ModuleLoading.h"
#include "shell/VSTWrapper.h"

namespace {

using bridge::ClassInfo;

std::string Bundle(const char* name) {
  const char* binary = std::getenv("VEXA_BINARY_DIR");
  return (std::filesystem::path(binary ? binary : ".") / "lib" / "vst3" /
          (std::string(name) + ".vst3"))
      .string();
}

ClassID Id(const Steinberg::InterfaceId& iid) {
  ClassID id{};
  std::memcpy(id.data(), iid.bytes, 16);
  return id;
}

struct Gathered {
  ClassInfo info;
  bool made = false;
};

Gathered Gather(const char* bundle, const Steinberg::InterfaceId& iid) {
  const VST_Class_Spec spec(VST_DLL_Info(Bundle(bundle), 42, bundle), Id(iid), "listed name");
  std::unique_ptr<VSTWrapper> wrapper =
      VSTWrapper::Create(FindSharedBySpec(spec.fInfo.fPath), spec);
  Gathered g;
  if (!wrapper) return g;
  g.made = true;
  g.info.fState = 0x55;
  bridge::FillClassInfo(g.info, *wrapper);
  g.info.fChannelFormats = bridge::ProbeChannelFormats(*wrapper, g.info.fIsInstrument);
  return g;
}

std::vector<int32_t> Ids(const bridge::ParamList& list) {
  std::vector<int32_t> ids;
  for (const auto& p : list) ids.push_back(p.fID);
  return ids;
}

std::vector<bridge::ChannelFormat> TableEntries(std::initializer_list<size_t> indexes) {
  std::vector<bridge::ChannelFormat> entries;
  for (size_t i : indexes) entries.push_back(bridge::GetChannelFormatTable().at(i));
  return entries;
}

TEST(ClassInfoGathering, TheTestEffectGivesItsParametersTextsAndStereoFormats) {
  using namespace vst3test;
  const Gathered g = Gather(kEffectBundle, kEffectComponentId);
  ASSERT_TRUE(g.made);
  const ClassInfo& info = g.info;
  EXPECT_EQ(kEffectName, info.fName);
  EXPECT_EQ(kEffectVendor, info.fVendor);
  EXPECT_EQ("VST 3.6.9", info.fSDKVersion);
  EXPECT_EQ(42, info.fVersion);
  EXPECT_EQ(Id(kEffectComponentId), info.fClassID);
  EXPECT_EQ(bridge::MakeEffectIDWords(info.fClassID).fIDWord1, info.fIDWord1);
  EXPECT_EQ(0x55, info.fState);  // the caller's to set
  EXPECT_FALSE(info.fIsInstrument);
  EXPECT_TRUE(info.fHasEventInput);
  EXPECT_FALSE(info.fHasEventOutput);
  EXPECT_TRUE(info.fHasEditor);

  // The read-only peak is left out; every default lies within 0 to 1.
  EXPECT_EQ((std::vector<int32_t>{kEffectGain, kEffectMode, kEffectBypass, kEffectLatency}),
            Ids(info.fParams));
  EXPECT_TRUE(info.fParamsOutOfRange.empty());
  EXPECT_TRUE(info.fHasBypass);
  EXPECT_EQ(kEffectBypass, info.fBypassID);
  const auto& gain = info.fParams[0];
  EXPECT_EQ("Gain", gain.fTitle.fText);
  EXPECT_EQ("dB", gain.fUnits.fText);
  EXPECT_EQ(1, gain.fTitle.fFlag);
  EXPECT_TRUE(gain.fCanAutomate);
  EXPECT_EQ(0.5, gain.fValue);
  EXPECT_EQ(kEffectGain, static_cast<int32_t>(gain.fParamInfo.id));
  // A list of step count 2 has three values, each with its text; the two-state bypass and
  // the stepped latency, which is no list, get none.
  EXPECT_EQ((std::vector<std::string>{"Clean", "Warm", "Hot"}), info.fParams[1].fValueStrings);
  EXPECT_TRUE(info.fParams[2].fValueStrings.empty());
  EXPECT_TRUE(info.fParams[3].fValueStrings.empty());
  EXPECT_EQ("samples", info.fParams[3].fUnits.fText);

  // Only stereo in and out: the mono-to-stereo entry is asked as stereo.
  EXPECT_EQ(TableEntries({1, 2}), info.fChannelFormats);
}

TEST(ClassInfoGathering, AListParameterGetsTheTextOfEachOfItsValues) {
  using namespace vst3test;
  using Steinberg::Vst::ParameterInfo;
  const VST_Class_Spec spec(VST_DLL_Info(Bundle(kEffectBundle), 1, kEffectBundle),
                            Id(kEffectComponentId), "");
  auto wrapper = VSTWrapper::Create(FindSharedBySpec(spec.fInfo.fPath), spec);
  ASSERT_TRUE(wrapper);
  struct Case {
    uint32_t id;
    int32_t steps, flags;
    std::vector<std::string> texts;
  } cases[] = {
      // Asked as four values 0, 1/3, 2/3 and 1 of the three-entry mode list, which the plug-in
      // maps to entry min(2, floor(3 v)).
      {kEffectMode, 3, ParameterInfo::kIsList, {"Clean", "Warm", "Hot", "Hot"}},
      {kEffectMode, 2, ParameterInfo::kIsList, {"Clean", "Warm", "Hot"}},
      {kEffectMode, 1, ParameterInfo::kIsList, {}},
      {kEffectMode, 3, 0, {}},
      {99, 2, ParameterInfo::kIsList, {"***", "***", "***"}},  // no texts from the controller
  };
  for (const Case& c : cases) {
    ParameterInfo param{};
    param.id = c.id;
    param.stepCount = c.steps;
    param.flags = c.flags;
    EXPECT_EQ(c.texts, bridge::BuildParamRecord(*wrapper, param).fValueStrings)
        << c.id << " " << c.steps << " " << c.flags;
  }
}

TEST(ClassInfoGathering, TheInstrumentTakesInstrumentFormats) {
  using namespace vst3test;
  const Gathered g = Gather(kInstrumentBundle, kInstrumentId);
  ASSERT_TRUE(g.made);
  EXPECT_TRUE(g.info.fIsInstrument);
  EXPECT_TRUE(g.info.fHasEventInput);
  EXPECT_EQ(kInstrumentName, g.info.fName);
  // Its processor takes no input with a mono or a stereo output.
  EXPECT_EQ(TableEntries({21, 22}), g.info.fChannelFormats);
}

TEST(VSTWrapper, OnlyAudioModuleClassesOfTheModuleAreWrapped) {
  using namespace vst3test;
  EXPECT_TRUE(Gather(kMultiBundle, kMultiGainId).made);
  EXPECT_TRUE(Gather(kMultiBundle, kMultiInvertId).made);
  EXPECT_FALSE(Gather(kMultiBundle, kMultiGainControllerId).made);
  EXPECT_FALSE(Gather(kEffectBundle, kInstrumentId).made);
  EXPECT_FALSE(Gather("NoSuchModule", kEffectComponentId).made);

  const auto classes = GetAudioModuleClasses(FindSharedBySpec(Bundle(kMultiBundle)));
  ASSERT_EQ(2u, classes.size());
  EXPECT_TRUE(GetAudioModuleClasses(nullptr).empty());
}

}  // namespace
