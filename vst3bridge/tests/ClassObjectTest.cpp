#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "TestModules.h"
#include "TestSupport.h"
#include "cache/ChannelFormats.h"
#include "cache/InfoCache.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "shell/ZunVST3SupportClass.h"

namespace {

using bridge::ClassInfo;
using Property = ZunVST3SupportClass::Property;

ClassID Id(const Steinberg::InterfaceId& iid) {
  ClassID id{};
  std::memcpy(id.data(), iid.bytes, 16);
  return id;
}

std::string Text(const std::function<void(HostTextRecord*)>& fill) {
  char buffer[256];
  std::memset(buffer, 'x', sizeof buffer);
  HostTextRecord record{buffer, 9, sizeof buffer};
  fill(&record);
  EXPECT_EQ(1, record.isUtf8);
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// A host whose information cache knows the test modules' classes by a stamp older than the
// modules', so the class's first question gathers its record from the plug-in itself.
class ClassObject : public ::testing::Test {
 protected:
  void SetUp() override {
    vexahost::HostModel::Get().Reset();
    vexahost::HostServices::Get().Reset();
    ZunVST3InfoCache::DestroyInstance();
  }
  void TearDown() override {
    for (ZunVST3SupportClass* object : fObjects) EXPECT_EQ(0, object->Release());
    ZunVST3InfoCache::DestroyInstance();
    vexahost::HostServices::Get().Reset();
    vexahost::HostModel::Get().Reset();
  }
  // `stamp` 2 against a stored 1 gathers; equal stamps keep what was stored.
  ZunVST3SupportClass* Make(const char* bundle, const ClassID& id, ClassInfo stored,
                            int64_t stamp = 2) {
    const VST_Class_Spec spec(VST_DLL_Info(vst3test::BundlePath(bundle), stamp, bundle), id,
                              "listed");
    if (stored.fName.empty()) stored.fName = "stored";
    stored.SetClassID(id);
    stored.fVersion = 1;
    ZunVST3InfoCache::Instance().Store(spec, stored);
    fObjects.push_back(new ZunVST3SupportClass(spec));
    return fObjects.back();
  }
  ZunVST3SupportClass* Gathered(const char* bundle, const Steinberg::InterfaceId& iid) {
    ClassInfo stored;
    stored.fState = ClassInfo::kPassed;
    return Make(bundle, Id(iid), stored);
  }
  std::vector<ZunVST3SupportClass*> fObjects;
};

struct KindCase {
  int32_t id;
  uint16_t valueKind, controlKind;
  double maximum, def;
};

TEST_F(ClassObject, TheInstrumentsParametersKindsRangesAndTextsComeFromThePlugin) {
  using namespace vst3test;
  ZunVST3SupportClass* c = Gathered(kInstrumentBundle, kInstrumentId);
  EXPECT_EQ(kInstrumentName, Text([&](HostTextRecord* r) { c->GetName(r); }));
  int32_t first = 0, second = 0;
  c->GetCodes(&first, &second);
  const bridge::EffectIDWords words = bridge::MakeEffectIDWords(Id(kInstrumentId));
  EXPECT_EQ(words.fIDWord2, static_cast<uint32_t>(first));
  EXPECT_EQ(words.fIDWord1, static_cast<uint32_t>(second));

  ASSERT_EQ(3, c->GetParameterCount());
  EXPECT_EQ(kInstrumentOctave, static_cast<uint32_t>(c->GetParameterID(2)));
  const KindCase cases[] = {
      {1, 12, 0x8000, 1.0, 0.8},  // continuous volume
      {2, 0, 0x8001, 1.0, 0.0},   // a list of two: stepped
      {3, 0, 0x8005, 4.0, 0.5},   // a list of five: a list
      {99, 12, 0, 1.0, 0.0},      // unknown: zeros
  };
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.id);
    uint16_t valueKind = 1, controlKind = 1;
    c->GetParameterInfo(k.id, nullptr, &valueKind, &controlKind);
    EXPECT_EQ(k.valueKind, valueKind);
    EXPECT_EQ(k.controlKind, controlKind);
    int16_t viaProperty[2] = {1, 1};
    EXPECT_TRUE(c->TypedQuery(Property::kParameterKind, &k.id, viaProperty));
    EXPECT_EQ(k.valueKind, static_cast<uint16_t>(viaProperty[0]));
    EXPECT_EQ(k.controlKind, static_cast<uint16_t>(viaProperty[1]));
    double minimum = 9, maximum = 9, third = 9, def = 9;
    c->GetParameterRange(k.id, &minimum, &maximum, &third, &def);
    EXPECT_EQ(0.0, minimum);
    EXPECT_EQ(k.maximum, maximum);
    EXPECT_EQ(0.0, third);
    EXPECT_DOUBLE_EQ(k.def, def);
  }
  EXPECT_EQ("Octave",
            Text([&](HostTextRecord* r) { c->GetParameterInfo(3, r, nullptr, nullptr); }));

  // Values in steps: a list of more than two values is asked for value / steps.
  const struct {
    int32_t id;
    double value;
    const char* text;
  } texts[] = {{3, 2.0, "0"}, {3, 4.0, "+2"}, {3, 0.0, "-2"}, {2, 1.0, "Square"}, {99, 0.5, ""}};
  for (const auto& t : texts)
    EXPECT_EQ(t.text, Text([&](HostTextRecord* r) { c->GetValueText(t.id, t.value, r); }))
        << t.id << " " << t.value;

  // Typed texts come back as the host's values, steps for a list, and its texts stay put; a
  // text the plug-in reads as no number is refused.
  const struct {
    int32_t id;
    const char* typed;
    uint8_t valid;
    float value;
  } typed[] = {{3, "+1", 1, 3.0f}, {3, "-2", 1, 0.0f},  {3, "+2", 1, 4.0f},  {1, "0.25", 1, 0.25f},
               {3, "+7", 0, 0.0f}, {1, "nan", 0, 0.0f}, {1, "-nan", 0, 0.0f}};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.typed);
    std::string bytes = t.typed;
    HostTextRecord text{bytes.data(), 1, static_cast<int32_t>(bytes.size() + 1)};
    ZunParamTextQuery query{&text, t.id, -1.0f, 9};
    EXPECT_TRUE(c->TypedQuery(Property::kValueFromText, &query, &query));
    EXPECT_EQ(t.valid, query.valid);
    if (!t.valid) continue;
    EXPECT_FLOAT_EQ(t.value, query.value);
    EXPECT_EQ(t.typed, Text([&](HostTextRecord* r) { c->GetValueText(t.id, query.value, r); }));
  }

  // An instrument takes mode 0 only and offers no bypass.
  EXPECT_TRUE(c->AcceptsMode(0));
  EXPECT_FALSE(c->AcceptsMode(1));
  int32_t bypass = -1;
  EXPECT_FALSE(c->GetBypassParameter(&bypass));
  uint8_t flag = 0;
  EXPECT_TRUE(c->TypedQuery(Property::kIsInstrument, nullptr, &flag));
  EXPECT_EQ(1, flag);

  // Its channel formats: no input with mono or stereo out.
  ASSERT_EQ(2, c->GetVariantCount());
  EXPECT_EQ(21, c->GetVariantIDAt(0));
  EXPECT_EQ(22, c->GetVariantIDAt(1));
  const bridge::ChannelFormat& entry = bridge::GetChannelFormatTable().at(22);
  int32_t ins = -1, outs = -1;
  EXPECT_EQ(entry.fHostFormat, c->GetVariantChannels(22, &ins, &outs));
  EXPECT_EQ(entry.numIns, ins);
  EXPECT_EQ(entry.numOuts, outs);

  // A format the class does not list: no effect, code -108, detail 1.
  VexaErrorInfo error{};
  EXPECT_EQ(nullptr, c->CreateEffect(&error, 1, 0));
  const int32_t code = error.code;  // the record is packed
  EXPECT_EQ(-108, code);
}

TEST_F(ClassObject, TheEffectsBypassModesEqualityAndProperties) {
  using namespace vst3test;
  ZunVST3SupportClass* c = Gathered(kEffectBundle, kEffectComponentId);
  int32_t bypass = -1;
  EXPECT_TRUE(c->GetBypassParameter(&bypass));
  EXPECT_EQ(kEffectBypass, bypass);
  EXPECT_TRUE(c->AcceptsMode(0));
  EXPECT_TRUE(c->AcceptsMode(1));
  EXPECT_FALSE(c->AcceptsMode(2));
  EXPECT_TRUE(c->HasEditor());

  // Half a step apart is different: 1000 steps for a continuous parameter, else its steps.
  const struct {
    int32_t id;
    double a, b;
    bool equal;
  } pairs[] = {{kEffectGain, 0.5, 0.5004, true}, {kEffectGain, 0.5, 0.5006, false},
               {kEffectMode, 0.0, 0.24, true},   {kEffectMode, 0.0, 0.26, false},
               {kEffectBypass, 0.0, 0.49, true}, {kEffectBypass, 0.0, 0.51, false},
               {kEffectLatency, 0.7, 0.7, true}};
  for (const auto& p : pairs)
    EXPECT_EQ(p.equal, c->ScalarValuesEqual(p.id, p.a, p.b)) << p.id << " " << p.b;
  // Host values of a list run in steps: 1 of 2 is the plug-in's 0.5.
  EXPECT_EQ("Warm", Text([&](HostTextRecord* r) { c->GetValueText(kEffectMode, 1.0, r); }));

  uint8_t byte = 9;
  int32_t word = 9;
  EXPECT_TRUE(c->TypedQuery(Property::kIsShell, nullptr, &byte));
  EXPECT_EQ(0, byte);
  EXPECT_TRUE(c->TypedQuery(Property::kFixedOne, nullptr, &byte));
  EXPECT_EQ(1, byte);
  EXPECT_TRUE(c->TypedQuery(Property::kBlockSizeKind, nullptr, &word));
  EXPECT_EQ(2, word);
  EXPECT_TRUE(c->TypedQuery(Property::kFixedOneInt, nullptr, &word));
  EXPECT_EQ(1, word);
  EXPECT_TRUE(c->TypedQuery(Property::kSoftube, nullptr, &byte));
  EXPECT_EQ(0, byte);
  EXPECT_EQ("VST3",
            Text([&](HostTextRecord* r) { c->TypedQuery(Property::kFormatName, nullptr, r); }));
  EXPECT_EQ(kEffectVendor,
            Text([&](HostTextRecord* r) { c->TypedQuery(Property::kVendorName, nullptr, r); }));
  EXPECT_FALSE(c->TypedQuery(3, nullptr, &word));

  // Not a class of VST 2 origin: no header matches.
  uint8_t header[16] = {};
  const uint32_t vst = 0x56535420;
  const uint32_t second = c->Info().fIDWord1;
  std::memcpy(header + 2, &vst, 4);
  std::memcpy(header + 6, &second, 4);
  EXPECT_EQ(0, c->MatchesPluginRecord(header));
}

TEST_F(ClassObject, AClassOfVST2OriginMatchesItsHeaderAndVendorEndingsAreCut) {
  ClassID id{};
  std::memcpy(id.data(), "VSTSftA\x01\x02\x03\x04\x05\x06\x07\x08\x09", 16);
  ClassInfo stored;
  stored.fState = ClassInfo::kPassed;
  stored.fVendor = "Softube, Inc.";
  stored.fName = "Softube Saturation Knob stereo";
  ZunVST3SupportClass* c = Make(vst3test::kEffectBundle, id, stored, 1);  // no gathering
  EXPECT_EQ("Saturation Knob", Text([&](HostTextRecord* r) { c->GetName(r); }));
  uint8_t byte = 0;
  EXPECT_TRUE(c->TypedQuery(ZunVST3SupportClass::kSoftube, nullptr, &byte));
  EXPECT_EQ(1, byte);

  const uint32_t second = 0x53667441;  // identifier bytes 3 to 6, "SftA", most significant first
  ASSERT_EQ(second, c->Info().fIDWord1);
  const struct {
    uint32_t at2, at6;
    int32_t match;
  } headers[] = {{0x56535420, second, 1}, {0x56535420, second + 1, 0}, {0x56535433, second, 0}};
  for (const auto& h : headers) {
    uint8_t header[12] = {};
    std::memcpy(header + 2, &h.at2, 4);
    std::memcpy(header + 6, &h.at6, 4);
    EXPECT_EQ(h.match, c->MatchesPluginRecord(header)) << std::hex << h.at2 << " " << h.at6;
  }
}

TEST(ZunVST3SupportClassRules, VendorRules) {
  const struct {
    const char* vendor;
    uint32_t second;
    bool blockSize, prefetch, softube;
  } rows[] = {
      {"Universal Audio", 0, true, true, false},
      {"VSL", 7, true, true, false},
      {"Focusrite", 0x4C4D4958, true, true, false},
      {"Focusrite", 0x4D4D4958, true, true, false},
      {"Focusrite", 0x4C4D4959, false, true, false},
      {"Native Instruments", 0x436C6D35, false, false, false},
      {"Native Instruments", 0x4E694D61, false, false, false},
      {"Native Instruments", 0x436C6D36, false, true, false},
      {"Synthogy", 0x49767279, false, false, false},
      {"Softube", 0, false, true, true},
      {"Softube AB", 0, false, true, false},
      {"softube", 0, false, true, false},
  };
  for (const auto& r : rows) {
    const auto rules = ZunVST3SupportClass::ComputeVendorRules(r.vendor, r.second);
    EXPECT_EQ(r.blockSize, rules.fBlockSize) << r.vendor << " " << std::hex << r.second;
    EXPECT_EQ(r.prefetch, rules.fPrefetch) << r.vendor << " " << std::hex << r.second;
    EXPECT_EQ(r.softube, rules.fSoftube) << r.vendor;
  }
}

}  // namespace
