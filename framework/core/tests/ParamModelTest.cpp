#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "ParamTestSupport.h"
#include "core/kernel/Kernel.h"
#include "core/params/Param.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxyMgr.h"
#include "core/params/ParamStore.h"

using namespace VexaPluginFramework;
using testsupport::RecordingEditorHost;
using testsupport::RecordingRenderer;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Number and unit apart; remembers the single-precision value it was given.
class HertzDescriptor : public ValueDescriptor {
 public:
  mutable float last = 0;
  WideString MakeDisplayText(float v) const override {
    last = v;
    return u"#" + WideString(1, char16_t(u'0' + int(v) % 10));
  }
  void GetTextAndUnit(float v, WideString& text, WideString& unit) const override {
    text = MakeDisplayText(v);
    unit = v >= 1000 ? u"kHz" : u"";
  }
};

class TestKernel : public Kernel {
 public:
  int level = 7;
  bool gate = true;
  int Level() const { return level; }
  bool Gate() const { return gate; }
  int rateChanges = 0;
  bool rejectRates = false;
  void SampleRateChanged(double) override {
    ++rateChanges;
    if (rejectRates) throw std::runtime_error("rate");
  }
  void SetMaxFrames(int32_t) override {}
  void TailEnded() override {}
  void Process(const ChannelRecord*, ChannelRecord*, ChannelRecord*, int32_t, ChannelRecord*,
               int32_t, const ZunRampValue*, int32_t, int32_t) override {}
  void Activated() override {}
  void Deactivated() override {}
};

std::vector<uint8_t> BytesOf(double v) {
  std::vector<uint8_t> b(8);
  std::memcpy(b.data(), &v, 8);
  return b;
}

}  // namespace

TEST(ParamDefs, FlagMasksAreTestedForAllTheirBits) {
  struct Row {
    uint32_t flags;
    bool viaNewScalar;
    bool persistent, scalar, listed, automatable, ramped, stepped, enumerated, hidden;
  } rows[] = {
      {0x339, true, true, true, true, true, true, true, true, false},    // stored as 0x3B9
      {0x000, true, true, true, true, true, true, false, false, false},  // 0x0B9
      {0x812, false, false, true, false, false, false, false, false, false},
      {0x021, false, true, false, true, false, false, false, false, false},
      {0x020, false, false, false, false, false, false, false, false, false},  // listed bit alone
      {0x039, false, true, true, true, true, false, false, false, false},
      {0x0B8, false, false, true, false, false, false, false, false, false},  // no persistent bit
      {0x139, false, true, true, true, true, false, true, false, false},      // stepped, not ramped
      {0x239, false, true, true, true, true, false, false, false, false},     // 0x200 without 0x100
      {0x4B9, false, true, true, true, true, true, false, false, true},
      {0x001, false, true, false, false, false, false, false, false, false},
      {0x010, false, false, true, false, false, false, false, false, false},
      {0x400, false, false, false, false, false, false, false, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << r.flags << (r.viaNewScalar ? " via NewScalarParamDef" : ""));
    std::unique_ptr<ScalarParamDef> def =
        r.viaNewScalar
            ? NewScalarParamDef(1, u"p", r.flags, nullptr, 0, 1, 0)
            : std::make_unique<ScalarParamDef>(1, u"p", r.flags, nullptr, 0, 1, 0, nullptr, -1);
    EXPECT_EQ(r.persistent, def->IsPersistent());
    EXPECT_EQ(r.scalar, def->IsScalarKind());
    EXPECT_EQ(r.listed, def->IsHostListed());
    EXPECT_EQ(r.automatable, def->IsAutomatable());
    EXPECT_EQ(r.ramped, def->IsAuto());
    EXPECT_EQ(r.stepped, def->IsStepped());
    EXPECT_EQ(r.enumerated, def->IsEnumerated());
    EXPECT_EQ(r.hidden, def->IsHidden());
  }
  EXPECT_EQ(0x3B9u, NewScalarParamDef(1, u"p", 0x339, nullptr, 0, 1, 0)->GetFlags());
}

TEST(ParamDefs, RangeComparisonsAndBytes) {
  auto def = NewScalarParamDef(5, u"Gain", 0, nullptr, -1, 1, 0.25, 12);
  EXPECT_EQ(-1, def->GetMin());
  EXPECT_EQ(1, def->GetMax());
  EXPECT_EQ(0, def->GetCenter());
  EXPECT_EQ(0.25, def->GetDefault());
  EXPECT_EQ(8, def->GetValueSize());
  EXPECT_EQ(12, def->GetHostDataType());
  EXPECT_EQ(0, def->GetResultSize());
  EXPECT_TRUE(def->Slot5());
  EXPECT_FALSE(def->ExcludeFromHost());

  EXPECT_FALSE(def->ValuesEqual(kNaN, kNaN));
  EXPECT_FALSE(def->ValuesEqual(kNaN, 1));
  EXPECT_TRUE(def->ValuesEqual(0.0, -0.0));
  EXPECT_TRUE(def->BytesEqual(nullptr, 0, nullptr, 0));
  EXPECT_FALSE(def->BytesEqual("ab", 2, nullptr, 3));  // lengths differ: bytes never read
  EXPECT_TRUE(def->BytesEqual("ab", 2, "ab", 2));
  EXPECT_FALSE(def->BytesEqual("ab", 2, "ac", 2));

  std::vector<uint8_t> bytes;
  def->ValueToBytes(bytes, -2.5);
  EXPECT_EQ(BytesOf(-2.5), bytes);
  EXPECT_EQ(-2.5, def->ValueFromBytes(bytes.data()));
}

TEST(ParamDefs, ValueTextNarrowsToFloatAndJoinsTheUnit) {
  auto desc = std::make_shared<HertzDescriptor>();
  auto def = NewScalarParamDef(1, u"Freq", 0, desc, 0, 20000, 440);
  WideString text;
  def->GetValueTextWithUnit(1002.0, text);
  EXPECT_EQ(u"#2 kHz", text);
  def->GetValueTextWithUnit(3.0, text);
  EXPECT_EQ(u"#3", text);  // no trailing space before an empty unit
  def->GetValueTextWithUnit(0.1, text);
  EXPECT_EQ(float(0.1), desc->last);

  WideString unit;
  def->GetPlainValueText(1002.0, text, unit);  // the default single-text form is text-and-unit
  EXPECT_EQ(u"#2", text);
  EXPECT_EQ(u"kHz", unit);
  std::optional<double> parsed = 1.0;
  def->ValueFromText(parsed, u"3");
  EXPECT_FALSE(parsed.has_value());

  // A definition without a descriptor answers empty texts.
  ScalarParamDef bare(2, u"", kParamKernelDataFlags, nullptr, 0, 0, 0, nullptr, -1);
  text = u"x";
  bare.GetValueTextWithUnit(1, text);
  EXPECT_EQ(u"", text);
}

TEST(Params, ScalarParamsStoredAndLive) {
  RecordingRenderer renderer;
  TestKernel kernel;
  auto autoDef = NewScalarParamDef(3, u"Cutoff", 0, nullptr, 0, 10, 4.5);
  std::unique_ptr<Param> p = autoDef->NewParam(&renderer, &kernel);
  auto* scalar = dynamic_cast<AutoScalarParam*>(p.get());
  ASSERT_NE(nullptr, scalar);
  EXPECT_EQ(3, p->GetId());
  EXPECT_EQ(autoDef.get(), p->GetParamDef());
  std::vector<uint8_t> out;
  p->GetValueBytes(out);
  EXPECT_EQ(BytesOf(4.5), out);

  std::vector<uint8_t> seven = BytesOf(7);
  p->SetValueBytes(seven.data(), 8);  // detached: the stored value only
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_EQ(7, scalar->GetStoredValue());

  p->SetAttached(true);
  renderer.ramps[3] = 2;
  p->GetValueBytes(out);
  EXPECT_EQ(BytesOf(2), out);  // attached: the live ramp value
  std::vector<uint8_t> eight = BytesOf(8);
  p->SetValueBytes(eight.data(), 8);
  EXPECT_EQ((std::vector<std::string>{"ramp 3 8.000000"}), renderer.calls);
  EXPECT_EQ(8, scalar->GetStoredValue());

  EXPECT_THROW(p->SetValueBytes(eight.data(), 7), std::length_error);
  EXPECT_EQ(8, scalar->GetStoredValue());
}

TEST(Params, KernelDataParamReadsTheKernelAndInformsTheEditor) {
  RecordingRenderer renderer;
  TestKernel kernel;
  ScalarParamDef levelDef(
      900, u"", kParamKernelDataFlags, nullptr, 0, 0, 0,
      std::make_unique<ScalarDataKernelManipulator<TestKernel, int>>(&TestKernel::Level), -1);
  ScalarParamDef gateDef(
      901, u"", kParamKernelDataFlags, nullptr, 0, 0, 0,
      std::make_unique<ScalarDataKernelManipulator<TestKernel, bool>>(&TestKernel::Gate), -1);
  auto level = levelDef.NewParam(&renderer, &kernel);
  auto gate = gateDef.NewParam(&renderer, &kernel);
  auto* nonauto = dynamic_cast<NonautoScalarParam*>(level.get());
  ASSERT_NE(nullptr, nonauto);
  level->SetAttached(true);
  gate->SetAttached(true);
  EXPECT_EQ(7.0, nonauto->GetLiveValue());
  EXPECT_EQ(1.0, dynamic_cast<ScalarParam*>(gate.get())->GetLiveValue());
  kernel.gate = false;
  EXPECT_EQ(0.0, dynamic_cast<ScalarParam*>(gate.get())->GetLiveValue());

  std::vector<uint8_t> three = BytesOf(3);
  level->SetValueBytes(three.data(), 8);
  EXPECT_EQ(7, kernel.level);  // the manipulator's set does nothing
  EXPECT_EQ((std::vector<std::string>{"editor 900 3.000000"}), renderer.calls);
}

TEST(Params, StoreManagerKeepsInsertionOrder) {
  ParamStoreMgr stores;
  EXPECT_EQ(nullptr, stores.Find(1));
  for (int32_t id : {30, -1, 10}) {
    auto s = std::make_unique<ParamStore>(id);
    std::vector<uint8_t> b = BytesOf(id);
    s->SetValueBytes(b.data(), 8);
    stores.Add(std::move(s));
  }
  auto dup = std::make_unique<ParamStore>(10);
  dup->SetValueBytes("\x01", 1);
  stores.Add(std::move(dup));

  std::vector<int32_t> order;
  for (auto it = stores.Begin(); it != stores.End(); ++it) order.push_back((*it)->GetId());
  EXPECT_EQ((std::vector<int32_t>{30, -1, 10, 10}), order);
  std::vector<uint8_t> out;
  stores.Find(10)->GetValueBytes(out);
  EXPECT_EQ(BytesOf(10), out);  // the first store of an id
  EXPECT_EQ(nullptr, stores.Find(11));
}

TEST(Kernels, SampleRateTimeInfoAndSmpte) {
  TestKernel k;
  EXPECT_EQ(48001.0, k.GetSampleRate());
  k.SetSampleRate(48000.0);
  k.SetSampleRate(48000.0);
  EXPECT_EQ(1, k.rateChanges);
  k.rejectRates = true;
  EXPECT_THROW(k.SetSampleRate(44100.0), std::runtime_error);
  EXPECT_EQ(48000.0, k.GetSampleRate());

  // A host that runs at the rate a new kernel reports still has its first rate announced;
  // after that, only changes count. A first rate the kernel rejects is announced again.
  const struct {
    std::vector<double> rates;
    bool rejectFirst;
    int changes;
  } rows[] = {{{48001.0}, false, 1},
              {{48001.0, 48001.0}, false, 1},
              {{48001.0, 48000.0, 48001.0}, false, 3},
              {{48001.0, 48001.0}, true, 2}};
  for (const auto& row : rows) {
    TestKernel fresh;
    fresh.rejectRates = row.rejectFirst;
    for (double rate : row.rates) {
      try {
        fresh.SetSampleRate(rate);
      } catch (const std::runtime_error&) {
        fresh.rejectRates = false;
      }
    }
    EXPECT_EQ(row.changes, fresh.rateChanges) << row.rates.size() << " rates";
    EXPECT_EQ(row.rates.back(), fresh.GetSampleRate());
  }

  EXPECT_EQ(96000.0, k.fTimeInfo.samplesPerBeat);
  EXPECT_TRUE(std::isnan(k.fTimeInfo.smpte.value));
  k.fTimeInfo.Advance(480);
  EXPECT_EQ(480.0, k.fTimeInfo.samplePositionA);
  EXPECT_EQ(480.0, k.fTimeInfo.samplePositionB);
  EXPECT_DOUBLE_EQ(0.005, k.fTimeInfo.beatPosition);

  SmpteTime t = MakeSmpteTime(1.0, 25, 61, -5, 31);
  EXPECT_EQ(23, t.hours);
  EXPECT_EQ(60, t.minutes);
  EXPECT_EQ(0, t.seconds);
  EXPECT_EQ(30, t.frames);
}

#include "core/params/IndexedLocalStrValueDesc.h"

namespace LocalizedStrings {
VEXA_LOCAL_TABLE(kTestWaves, "TestWaves")
namespace kTestWaves {
VEXA_LOCAL_STRING(kSine, "Sine")
VEXA_LOCAL_STRING(kSaw, "Saw")
VEXA_LOCAL_STRING(kSquare, "Square")
}  // namespace kTestWaves
}  // namespace LocalizedStrings

TEST(ParamDefs, EnumeratedTextsClampIntoTheNameList) {
  namespace w = LocalizedStrings::kTestWaves;
  auto desc = std::make_shared<IndexedLocalStrValueDesc>(
      std::vector<const LocalizedStrings::LocalStr*>{&w::kSine::Get(), &w::kSaw::Get(),
                                                     &w::kSquare::Get()},
      0);
  auto def = NewScalarParamDef(20, u"Wave", 0x339, desc, 0, 2, 0);
  struct Row {
    double value;
    const char16_t* text;
    const char16_t* single;
  } rows[] = {
      {0, u"Sine", u"0"},      {2.9, u"Square", u"2"},
      {1.0, u"Saw", u"1"},     {-3, u"Sine", u"0"},
      {7, u"Square", u"2"},    {kNaN, u"Sine", u"0"},
      {1e30, u"Square", u"2"}, {-std::numeric_limits<double>::infinity(), u"Sine", u"0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    WideString text, unit;
    def->GetValueTextWithUnit(r.value, text);
    EXPECT_EQ(r.text, text);
    def->GetPlainValueText(r.value, text, unit);
    EXPECT_EQ(r.single, text);
    EXPECT_EQ(u"", unit);
  }
  // A first value other than 0 shifts the lookup.
  IndexedLocalStrValueDesc shifted({&w::kSine::Get(), &w::kSaw::Get()}, 5);
  EXPECT_EQ(u"Saw", shifted.GetDisplayText(6.5f));
  WideString text, unit;
  shifted.GetSingleText(6.5f, text, unit);
  EXPECT_EQ(u"6", text);
  EXPECT_EQ(u"", IndexedLocalStrValueDesc({}, 0).GetDisplayText(1));
}
