#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "TestProductDefinition.h"
#include "core/kernel/TimeInfo.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"

using namespace VexaPluginFramework;

namespace {

class NullKernel : public Kernel {
 public:
  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t) override {}
  void TailEnded() override {}
  void Process(const ChannelRecord*, ChannelRecord*, ChannelRecord*, int32_t, ChannelRecord*,
               int32_t, const ZunRampValue*, int32_t, int32_t) override {}
  void Activated() override {}
  void Deactivated() override {}
};

}  // namespace

TEST(Variants, HostListsFollowTheFlagsAndVariantsTheirSubsets) {
  PluginVariantMgr mgr(MakeFourCC('O', 'v', 'r', 'n'), kMakerCode, MakeVersion(1, {19, 16}),
                       u"Synth", nullptr, 0);
  for (int32_t id = 80; id < 100; ++id)
    mgr.AddParamDef(NewScalarParamDef(id, u"p", 0x339, nullptr, 0, 3, 0));
  mgr.AddParamDef(std::make_unique<ScalarParamDef>(7, u"", 0x812, nullptr, 0, 0, 0, nullptr, -1));
  mgr.AddParamDef(NewScalarParamDef(8, u"hidden", 0x400, nullptr, 0, 1, 0));
  mgr.AddParamDef(
      std::make_unique<ScalarParamDef>(9, u"listed", 0x031, nullptr, 0, 1, 0, nullptr, -1));
  mgr.AddParamDef(
      NewScalarParamDef(80, u"again", 0, nullptr, 0, 1, 0));  // a duplicate id is not stored
  mgr.AddParamDef(NewScalarParamDef(32766, u"Bypass", 0, nullptr, 0, 1, 0));
  EXPECT_EQ(u"p", mgr.GetParamDef(80)->GetName());
  EXPECT_EQ(9, mgr.FindParamDefIter(9)->first);
  EXPECT_EQ(mgr.ParamDefsEnd(), mgr.FindParamDefIter(10));
  EXPECT_EQ(mgr.ParamDefsEnd(), mgr.FindParamDefIter(-1));
  EXPECT_EQ(22, mgr.GetListedParamCount());  // 80..99, 9 and the bypass
  EXPECT_EQ(22, mgr.GetListedScalarParamCount());
  EXPECT_EQ(21, mgr.GetListedAutomatableParamCount());
  EXPECT_EQ(9, mgr.GetListedParamId(20));
  EXPECT_THROW(mgr.GetListedParamId(22), std::out_of_range);

  for (int32_t id : {2, 0, 1}) {
    auto v = std::make_unique<PluginVariantTemplate<NullKernel>>(
        id, std::vector<int32_t>{80, 81, 80}, 0, id == 0 ? 0 : 1);
    PluginVariant* raw = v.get();
    mgr.AddVariant(std::move(v));
    raw->InheritParams();
    if (id == 2)
      for (int32_t gone = 88; gone <= 92; ++gone) raw->RemoveParam(gone);
    raw->FinishParams();
  }
  mgr.AddVariant(std::make_unique<PluginVariantTemplate<NullKernel>>(1, std::vector<int32_t>{}, 0,
                                                                     0));  // duplicate
  mgr.SetBypassParam(32766, true);
  EXPECT_EQ(3, mgr.GetVariantCount());
  EXPECT_EQ(0, mgr.GetVariantIdAt(-3));
  EXPECT_EQ(1, mgr.GetVariantIdAt(1));
  EXPECT_EQ(2, mgr.GetVariantIdAt(9));

  PluginVariant& small = mgr.GetVariant(2);
  EXPECT_EQ(int32_t(mgr.GetParamDefs().size()) - 5, small.GetParamCount());
  EXPECT_FALSE(small.HasParam(90));
  EXPECT_FALSE(mgr.VariantHasParam(2, 90));
  EXPECT_TRUE(mgr.VariantHasParam(0, 90));
  EXPECT_EQ(2, small.GetOutputChannelCount());
  EXPECT_EQ(1, small.GetExtraOutputChannels());
  EXPECT_EQ(2, mgr.GetVariantHostKind(2));
  EXPECT_EQ(1, small.GetRampIndex(81));
  EXPECT_EQ(0, small.GetRampIndex(80));  // the first occurrence wins
  EXPECT_EQ(-1, small.GetRampIndex(82));
  EXPECT_EQ(3, small.GetRampParamCount());
  // Persistent: 80..99 less five, 8 (hidden but persistent), 9 and the bypass.
  EXPECT_EQ(18, small.GetPersistentParamCount());
  // A variant counts by the flag masks alone (the manager's host lists also leave hidden ones out).
  EXPECT_EQ(18, small.GetListedParamCount());
  EXPECT_EQ(8, small.GetPersistentParamId(0));
  EXPECT_THROW(small.GetPersistentParamId(18), std::out_of_range);
  EXPECT_EQ(17, small.GetAutomatableParamCount());
  EXPECT_EQ(0, small.GetAutomatableIndex(8));
  EXPECT_TRUE(small.IsComplete());
  EXPECT_EQ(u"", small.GetValueTextWithUnit(32766, 1.0));
  EXPECT_EQ(32766, small.GetBypassParamId());

  for (int32_t bad : {5, 42}) {
    EXPECT_EQ(nullptr, mgr.FindVariant(bad));
    EXPECT_THROW(mgr.GetVariant(bad), std::out_of_range);
    EXPECT_THROW(mgr.GetVariantOutputFormat(bad), std::out_of_range);
  }
  EXPECT_THROW(mgr.GetParamName(4242), std::out_of_range);
  double lo, hi, center, def;
  mgr.GetParamRange(81, lo, hi, center, def);
  EXPECT_EQ(0, lo);
  EXPECT_EQ(3, hi);
  EXPECT_EQ(1.5, center);
  EXPECT_TRUE(small.CreateKernel() != nullptr);
  EXPECT_EQ(u"VEXA", mgr.GetMakerName());
}

TEST(Variants, TestProductRegistersItsVariants) {
  auto product = testproduct::MakeTestProduct();
  EXPECT_EQ(3, product->GetVariantCount());
  EXPECT_FALSE(product->GetVariant(testproduct::kMonoVariant).HasParam(testproduct::kPan));
  EXPECT_TRUE(product->GetVariant(testproduct::kMonoToStereoVariant).HasParam(testproduct::kPan));
  WideString text;
  product->GetParamDef(testproduct::kMode)->GetValueTextWithUnit(1.0, text);
  EXPECT_EQ(u"Warm", text);
  auto kernel = product->GetVariant(testproduct::kStereoVariant).CreateKernel();
  EXPECT_NE(nullptr, dynamic_cast<testproduct::GainKernel*>(kernel.get()));
}

// MIDI bundles in and out are the variant's own lists, whatever the processing mode.
TEST(Variants, MIDIBundlesInAndOut) {
  PluginVariantTemplate<testproduct::GainKernel> v(0, {}, 0, 0);
  v.AddMIDIBundle(MIDIBundleDescription(u"Notes", 16));
  v.AddMIDIOutputBundle(MIDIBundleDescription(u"Echo", 1));
  v.AddMIDIOutputBundle(MIDIBundleDescription(u"Clock", 1));
  for (int32_t mode : {0, 1, 2}) {
    EXPECT_EQ(1, v.GetMIDIInputBundleCount(mode)) << mode;
    EXPECT_EQ(2, v.GetMIDIOutputBundleCount(mode)) << mode;
  }
  EXPECT_EQ(u"Clock", v.GetMIDIOutputBundles()[1].GetName());
  PluginVariantTemplate<testproduct::GainKernel> none(1, {}, 0, 0);
  EXPECT_EQ(0, none.GetMIDIOutputBundleCount(0));
}

TEST(TimeInfos, FrameRateTablesBothWays) {
  struct Row {
    int32_t index, code;
    uint8_t variant;
  } rows[] = {{0, 0, 2}, {1, 1, 0}, {2, 2, 0}, {3, 3, 1}, {4, 4, 2},
              {5, 4, 3}, {6, 5, 2}, {7, 5, 3}, {8, 6, 2}, {9, 6, 3}};
  for (const Row& r : rows) {
    FrameRate f = FrameRateFromIndex(r.index);
    EXPECT_EQ(r.code, f.code) << r.index;
    EXPECT_EQ(r.variant, f.variant) << r.index;
    int32_t index = -1;
    uint8_t variant = r.variant;
    FrameRateIndexFromCode(r.code, variant, index);
    EXPECT_EQ(r.index, index) << r.code;
  }
  for (int32_t other : {-1, 10, 1000}) {
    FrameRate f = FrameRateFromIndex(other);
    EXPECT_EQ(4, f.code);
    EXPECT_EQ(3, f.variant);
  }
  int32_t index = 77;
  uint8_t variant = 9;
  FrameRateIndexFromCode(0, variant, index);
  EXPECT_EQ(0, index);
  EXPECT_EQ(9, variant);  // code 0 leaves the variant byte
  FrameRateIndexFromCode(5, variant, index);
  EXPECT_EQ(6, index);
  EXPECT_EQ(2, variant);
  FrameRateIndexFromCode(42, variant, index);
  EXPECT_EQ(6, index);  // unknown codes change nothing

  TimeInfo t;
  InitTimeInfo(t, 10, 20, 1, 1000, 3, 0.5, 3, 4, FrameRate{1, 0}, MakeSmpteTime(2.0, 1, 2, 3, 4),
               1);
  EXPECT_EQ(3000, t.samplesPerBar);
  EXPECT_DOUBLE_EQ(1.0 / 3000, t.barsPerSample);
  EXPECT_EQ(500, t.samplesPerQuarterNote);
  t.Advance(500);
  EXPECT_EQ(510, t.samplePositionA);
  EXPECT_EQ(520, t.samplePositionB);
  EXPECT_DOUBLE_EQ(1.5, t.beatPosition);
}
