#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include "TestProductDefinition.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamStore.h"
#include "core/presets/PresetFormat.h"
#include "core/renderer/ParamRenderer.h"
#include "core/settings/HostSettingsStream.h"
#include "core/settings/HostStreamCodec.h"
#include "core/settings/ZunByteStream.h"
#include "core/settings/ZunEffectSettings.h"
#include "host/HostModel.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"

using namespace VexaPluginFramework;
using namespace testproduct;
using vexahost::MemoryVexaStream;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// What an effect instance does for its renderer's kernel side: ramps in the settings object's
// ramp set, gestures as host overrides, kernel writes as override values.
class TestEffect : public ParamRenderer {
 public:
  TestEffect(const PluginVariantMgr& plugin, int32_t variantId)
      : ParamRenderer(plugin, plugin.GetVariant(variantId)),
        fSettings(new VariantZunEffectSettings(*this)) {
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    for (int32_t id : GetVariant().GetRampList()) {
      const bool bypass = plugin.HasBypassParam() && id == plugin.GetBypassParamId();
      float initial = bypass ? 0.0f : float(plugin.GetParamDef(id)->GetDefault());
      ZunEffectRampSet_AddRamp(fSettings->GetRampSet(), &error, id, initial);
    }
    VexaCOM::ThrowIfErrorInfo(error);
  }
  ~TestEffect() override { fSettings->Release(); }

  IZunEffectSettings* Settings() { return fSettings; }
  ZunRampSet* Ramps() { return fSettings->GetRampSet(); }

  void GetCurrentRampValues(float*) override {}
  void NotifyProcessorContext() override {}
  bool IsOverridden(int32_t id) override { return ZunEffectRampSet_IsOverridden(Ramps(), id); }
  void BeginGesture(int32_t id) override {
    ++gestures;
    if (GetPluginVariantMgr().GetParamDef(id)->IsAuto())
      ZunEffectRampSet_SetOverride(Ramps(), id, true);
  }
  using ParamRenderer::SetValue;
  void EndGesture(int32_t id) override {
    --gestures;
    if (GetPluginVariantMgr().GetParamDef(id)->IsAuto())
      ZunEffectRampSet_SetOverride(Ramps(), id, false);
  }
  double GetCurrentRampValue(int32_t id) override {
    return ZunEffectRampSet_GetCurrentRampValue(Ramps(), id);
  }
  void SetValueFromKernel(int32_t id, double value) override {
    const bool switched = !ZunEffectRampSet_IsOverridden(Ramps(), id);
    if (switched) ZunEffectRampSet_SetOverride(Ramps(), id, true);
    ZunEffectRampSet_SetOverrideValue(Ramps(), id, float(value));
    if (switched) ZunEffectRampSet_SetOverride(Ramps(), id, false);
    editorNotices[id] = value;
  }
  void ForwardToEditor0(int32_t id, double value) override { editorNotices[id] = value; }
  void ForwardToEditor1(int32_t, int32_t, int32_t) override {}

  int gestures = 0;
  std::map<int32_t, double> editorNotices;

 private:
  VariantZunEffectSettings* fSettings;
};

struct StreamRef {
  MemoryVexaStream* s;
  explicit StreamRef(MemoryVexaStream* stream = MemoryVexaStream::Create()) : s(stream) {}
  ~StreamRef() { s->Release(); }
  MemoryVexaStream* operator->() const { return s; }
};

// Values exact in single precision, so ramped ones survive the host's float ramps.
const std::map<int32_t, double> kValues = {{kGain, 0.75},  {kMode, 2.0},  {kPan, -0.5},
                                           {kDrive, 7.25}, {kSteps, 9.0}, {kLabel, 0.125},
                                           {kBypass, 1.0}};

void SetAll(TestEffect& effect) {
  for (auto [id, v] : kValues) effect.SetValue(id, v);
}

std::map<int32_t, double> ValuesOf(TestEffect& effect) {
  std::map<int32_t, double> out;
  for (auto [id, v] : kValues) out[id] = effect.GetValue(id);
  return out;
}

}  // namespace

TEST(Renderer, BindsTheVariantAndKeepsOtherVariantsParamsStored) {
  auto plugin = MakeTestProduct();
  TestEffect mono(*plugin, kMonoVariant);
  EXPECT_EQ(&mono, mono.GetKernel().GetHost());
  ParamMgr& params = mono.GetParamMgr();
  EXPECT_FALSE(params.GetParam(kPan).IsAttached());
  EXPECT_TRUE(params.GetParam(kGain).IsAttached());
  EXPECT_EQ(0.0, mono.GetValue(kPan));
  mono.SetValue(kPan, 0.5);
  EXPECT_EQ(0.5, mono.GetValue(kPan));
  EXPECT_EQ(0.0f, ZunEffectRampSet_GetCurrentRampValue(mono.Ramps(), kPan));
  mono.SetValue(kGain, 1.5);
  EXPECT_EQ(1.5f, ZunEffectRampSet_GetCurrentRampValue(mono.Ramps(), kGain));

  for (int32_t bad : {7, 899, -1}) {
    EXPECT_EQ(nullptr, params.Find(bad));
    try {
      mono.GetValue(bad);
      ADD_FAILURE();
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ("parameter id", e.what());
    }
  }
  std::vector<int32_t> persistent;
  for (auto it = params.Begin(); it != params.End(); ++it) persistent.push_back((*it)->GetId());
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6, 32766}), persistent);
  EXPECT_EQ(5u, params.Automatable().size());  // gain, mode, pan, drive, bypass

  // The kernel-data parameter reports the kernel's member.
  EXPECT_EQ(0.0, mono.GetValue(kMeter));
  ByteBlock bytes;
  mono.GetValueBytes(bytes, kGain);
  EXPECT_EQ(ByteMarshal::DoubleToBytes(1.5), bytes);
  int marker = 0;
  EXPECT_EQ(&marker, mono.ForwardToParam(&marker, kGain, nullptr, 0));
}

// Every setting written by one effect and read into a fresh one gives the same values, one
// setting at a time and through the whole-state setting.
TEST(Settings, EverySettingRoundTripsIntoAFreshEffect) {
  auto plugin = MakeTestProduct();
  TestEffect source(*plugin, kStereoVariant);
  SetAll(source);
  IZunEffectSettings* out = source.Settings();
  ASSERT_EQ(7, out->GetSettingCount());
  EXPECT_EQ(0xFFFFFFFFu, out->GetSettingID(7));
  EXPECT_EQ(0xFFFFFFFFu, out->GetSettingID(-1));
  EXPECT_EQ(1, out->GetSettingsVersion());

  TestEffect target(*plugin, kStereoVariant);
  for (int32_t i = 0; i < out->GetSettingCount(); ++i) {
    const int32_t id = int32_t(out->GetSettingID(i));
    StreamRef stream;
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    out->WriteSetting(&error, id, stream.s);
    ASSERT_EQ(0, +error.code) << id;
    stream->SetPosition(&error, 0);
    target.Settings()->ReadSetting(&error, stream->GetSize(), id, 0, stream.s);
    ASSERT_EQ(0, +error.code) << id;
    EXPECT_EQ(stream->GetSize(), stream->GetPosition());
  }
  EXPECT_EQ(ValuesOf(source), ValuesOf(target));
  EXPECT_EQ(0, target.gestures);

  // The whole state as a native preset in setting 0x01020304.
  const PresetFormat& format = plugin->GetPresetFormat();
  auto writer = plugin->NewPresetWriter();
  for (auto it = source.GetParamMgr().Begin(); it != source.GetParamMgr().End(); ++it) {
    ParamStore store((*it)->GetId());
    std::vector<uint8_t> bytes;
    (*it)->GetValueBytes(bytes);
    store.SetValueBytes(bytes.data(), int32_t(bytes.size()));
    writer->AddParam(store);
  }
  StreamRef chunk;
  {
    ZunByteStream bytes(chunk.s);
    format.WriteToStream(*writer, bytes);
  }
  TestEffect whole(*plugin, kStereoVariant);
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  chunk->SetPosition(&error, 0);
  whole.Settings()->ReadSetting(&error, chunk->GetSize(), 0x01020304, 1,
                                chunk.s);  // extra != 0: ignored
  EXPECT_EQ(0, +error.code);
  EXPECT_EQ(1.0, whole.GetValue(kGain));
  chunk->SetPosition(&error, 0);
  whole.Settings()->ReadSetting(&error, chunk->GetSize(), 0x01020304, 0, chunk.s);
  EXPECT_EQ(0, +error.code);
  EXPECT_EQ(ValuesOf(source), ValuesOf(whole));
}

TEST(Settings, TruncatedStreamsFailCleanlyAndChangeNothing) {
  auto plugin = MakeTestProduct();
  TestEffect source(*plugin, kStereoVariant);
  SetAll(source);
  const auto before = ValuesOf(source);

  // A raw scalar of 4 bytes instead of 8.
  StreamRef shortScalar(MemoryVexaStream::Create("\x00\x00\xF0\x3F", 4));
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  source.Settings()->ReadSetting(&error, 4, kGain, 0, shortScalar.s);
  EXPECT_NE(0, +error.code);
  EXPECT_EQ(4, shortScalar->GetPosition());
  EXPECT_EQ(before, ValuesOf(source));
  // Eight bytes of 1.0 do set it.
  StreamRef one(MemoryVexaStream::Create("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8));
  error = VexaCOM::FreshErrorInfo();
  source.Settings()->ReadSetting(&error, 8, kGain, 0, one.s);
  EXPECT_EQ(0, +error.code);
  EXPECT_EQ(1.0, source.GetValue(kGain));
  source.SetValue(kGain, 0.75);

  // Every cut of a whole-state chunk.
  auto writer = plugin->NewPresetWriter();
  for (int32_t id : {kGain, kPan}) {
    ParamStore store(id);
    ByteBlock b = ByteMarshal::DoubleToBytes(0.25);
    store.SetValueBytes(b.Data(), b.Size());
    writer->AddParam(store);
  }
  StreamRef full;
  {
    ZunByteStream bytes(full.s);
    plugin->GetPresetFormat().WriteToStream(*writer, bytes);
  }
  const std::vector<uint8_t> chunk = full->Bytes();
  for (size_t cut = 0; cut < chunk.size(); ++cut) {
    StreamRef s(MemoryVexaStream::Create(chunk.data(), int32_t(cut)));
    error = VexaCOM::FreshErrorInfo();
    source.Settings()->ReadSetting(&error, int32_t(chunk.size()), 0x01020304, 0, s.s);
    EXPECT_NE(0, +error.code) << cut;
    EXPECT_EQ(before, ValuesOf(source)) << cut;
  }
  // A second record of 4 bytes for a scalar: refused, and the first one taken back.
  std::vector<uint8_t> bad = chunk;
  bad[26 + 40] = 4;  // the second record's length
  bad[22] = uint8_t(bad[22] - 4);
  bad.erase(bad.begin() + 26 + 44, bad.begin() + 26 + 48);
  uint32_t section;
  std::memcpy(&section, bad.data() + 26 + 16, 4);
  section -= 4;
  std::memcpy(bad.data() + 26 + 16, &section, 4);
  StreamRef s(MemoryVexaStream::Create(bad.data(), int32_t(bad.size())));
  error = VexaCOM::FreshErrorInfo();
  source.Settings()->ReadSetting(&error, int32_t(bad.size()), 0x01020304, 0, s.s);
  EXPECT_NE(0, +error.code);
  EXPECT_EQ(before, ValuesOf(source));
}

TEST(Settings, HostTypedValuesBypassAndUnknownIds) {
  auto plugin = MakeTestProduct();
  TestEffect effect(*plugin, kMonoVariant);
  IZunEffectSettings* settings = effect.Settings();

  for (auto [value, expected] : {std::pair{2.9, 2}, std::pair{-2.9, -2}}) {
    effect.SetValue(kSteps, value);
    StreamRef s;
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    settings->WriteSetting(&error, kSteps, s.s);
    ASSERT_EQ(4, s->GetSize());
    int32_t written;
    std::memcpy(&written, s->Bytes().data(), 4);
    EXPECT_EQ(expected, written);
  }
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  settings->WriteSetting(&error, 4242, nullptr);
  EXPECT_NE(0, +error.code);
  error = VexaCOM::FreshErrorInfo();
  StreamRef s;
  settings->WriteSetting(&error, 4242, s.s);
  EXPECT_NE(0, +error.code);

  // A setting of a parameter this variant lacks is skipped; the stream still moves on.
  StreamRef pan(MemoryVexaStream::Create("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8));
  error = VexaCOM::FreshErrorInfo();
  settings->ReadSetting(&error, 8, kPan, 0, pan.s);
  EXPECT_EQ(0, +error.code);
  EXPECT_EQ(8, pan->GetPosition());
  EXPECT_EQ(0.0, effect.GetValue(kPan));

  // Bypass reads the ramp: anything but exactly 0 is bypassed.
  for (auto [value, bypassed] :
       {std::pair{0.5f, true}, std::pair{float(kNaN), true}, std::pair{0.0f, false}}) {
    ZunEffectRampSet_SetOverride(effect.Ramps(), kBypass, true);
    ZunEffectRampSet_SetOverrideValue(effect.Ramps(), kBypass, value);
    ZunEffectRampSet_SetOverride(effect.Ramps(), kBypass, false);
    EXPECT_EQ(bypassed, settings->IsBypassed()) << value;
  }
  settings->SetBypassed(true);
  EXPECT_EQ(1.0f, ZunEffectRampSet_GetCurrentRampValue(effect.Ramps(), kBypass));
  EXPECT_TRUE(settings->IsBypassed());
  settings->SetBypassed(false);
  EXPECT_FALSE(settings->IsBypassed());
  EXPECT_EQ(effect.Ramps(), settings->GetRampSet());
  EXPECT_FALSE(settings->Query11(0, 0, 0));
  error = VexaCOM::FreshErrorInfo();
  EXPECT_FALSE(settings->Call12(&error, 0, 0, 0));
  EXPECT_EQ(0, +error.code);
}

// A host that makes no ramp set leaves the effect without one: the settings object fails as
// an allocation does, with the framework's text.
TEST(Settings, NoRampSetIsABadAllocation) {
  auto plugin = MakeTestProduct();
  vexahost::HostModel::Get().SetRampSetsRefused(true);
  try {
    TestEffect effect(*plugin, kMonoVariant);
    ADD_FAILURE() << "made without a ramp set";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ("bad allocation", e.what());
  }
  vexahost::HostModel::Get().SetRampSetsRefused(false);
}

// Integers in the host's typed forms: truncated toward zero and held to the type's range;
// type 4 is the unsigned byte, so 128 to 255 pass as they are.
TEST(HostStream, TypedIntegersAreTruncatedAndHeldToTheirRange) {
  struct Row {
    int32_t type;
    double value;
    std::vector<uint8_t> bytes;  // little-endian, as the host's memory stream keeps them
  };
  const Row rows[] = {
      {4, 200.7, {200}},
      {4, 255.0, {255}},
      {4, 128.0, {128}},
      {4, 300.0, {255}},
      {4, -5.0, {0}},
      {4, kNaN, {0}},
      {2, 200.0, {127}},
      {3, -200.0, {0x80}},
      {2, -2.9, {0xFE}},
      {1, 40000.0, {0xFF, 0x7F}},
      {1, -1.5, {0xFF, 0xFF}},
      {0, 3e10, {0xFF, 0xFF, 0xFF, 0x7F}},
      {0, -2.9, {0xFE, 0xFF, 0xFF, 0xFF}},
  };
  for (const Row& r : rows) {
    ScalarParamDef def(5, u"n", 0x031, nullptr, -1e12, 1e12, 0, nullptr, r.type);
    StreamRef s;
    WriteScalar(s.s, r.value, def);
    EXPECT_EQ(r.bytes, s->Bytes()) << "type " << r.type << " value " << r.value;
  }
}

// A flagged setting with id 0 is the bypass; a product without one cannot take it, and the
// read fails there, keeping what it read before.
TEST(HostSettingsLists, FlaggedBypassWithoutABypassParameterFails) {
  auto plugin = std::make_unique<PluginVariantMgr>(kProductCode, kMakerCode, MakeVersion(1),
                                                   u"No bypass", nullptr, 0);
  plugin->AddParamDef(NewScalarParamDef(1, u"Level", 0, nullptr, 0.0, 1.0, 0.5));
  StreamRef list;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  list->WriteInt16(&error, 2);
  list->WriteInt8(&error, 0);
  list->WriteInt32(&error, 1);
  list->WriteInt32(&error, 8);
  list->WriteBytes(&error, ByteMarshal::DoubleToBytes(0.25).Data(), 8);
  list->WriteInt8(&error, 1);
  list->WriteInt32(&error, 0);
  list->WriteInt32(&error, 1);
  list->WriteInt8(&error, 1);
  list->SetPosition(&error, 0);
  ParamStoreMgr target;
  EXPECT_THROW(ZUN::ReadSettingsFromVexaStream(list.s, *plugin, target), std::runtime_error);
  ASSERT_EQ(1u, target.Count());
  std::vector<uint8_t> got;
  target.Find(1)->GetValueBytes(got);
  EXPECT_EQ(ByteMarshal::DoubleToBytes(0.25).Vector(), got);
}

// A whole-state chunk that names ids the product no longer has, or has only in another
// variant, changes the ids it has and skips the rest.
TEST(Renderer, RestoringAChunkWithUnknownIdsChangesOnlyKnownOnes) {
  auto plugin = MakeTestProduct();
  TestEffect effect(*plugin, kMonoVariant);
  auto writer = plugin->NewPresetWriter();
  for (auto [id, v] : {std::pair{4242, 3.0}, std::pair{int32_t(kSteps), 9.0}, std::pair{-5, 1.0},
                       std::pair{int32_t(kPan), 0.5}, std::pair{7, 2.0}}) {
    ParamStore store(id);
    ByteBlock b = ByteMarshal::DoubleToBytes(v);
    store.SetValueBytes(b.Data(), b.Size());
    writer->AddParam(store);
  }
  StreamRef chunk;
  {
    ZunByteStream bytes(chunk.s);
    plugin->GetPresetFormat().WriteToStream(*writer, bytes);
  }
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  chunk->SetPosition(&error, 0);
  effect.Settings()->ReadSetting(&error, chunk->GetSize(), 0x01020304, 0, chunk.s);
  EXPECT_EQ(0, +error.code) << error.text3;
  EXPECT_EQ(9.0, effect.GetValue(kSteps));
  EXPECT_EQ(0.5, effect.GetValue(kPan)) << "stored: the mono variant lacks it";
  EXPECT_EQ(1.0, effect.GetValue(kGain)) << "not in the chunk";
  EXPECT_EQ(chunk->GetSize(), chunk->GetPosition());
}

TEST(Settings, ZunByteStreamSeeksFromTheEndAndReportsFailedReads) {
  StreamRef s(MemoryVexaStream::Create("0123456789", 10));
  int32_t refs = s->RefCount();
  {
    ZunByteStream bytes(s.s);
    EXPECT_EQ(refs + 1, s->RefCount());
    // From the end the offset counts back: offset 4 stands four bytes before the end.
    const struct {
      int64_t offset;
      int32_t origin;
      int64_t position;
    } moves[] = {{4, 2, 6}, {0, 2, 10}, {10, 2, 0}, {3, 0, 3}, {-4, 2, 3}, {11, 2, 3}, {1, 7, 10}};
    for (const auto& m : moves)
      EXPECT_EQ(m.position, bytes.Seek(m.offset, m.origin)) << m.offset << " from " << m.origin;
    EXPECT_EQ(6, bytes.Seek(4, 2));
    EXPECT_EQ(8, bytes.Seek(2, 1));
    char buf[4];
    EXPECT_EQ(0, bytes.Read(buf, 4));  // only 2 left
    EXPECT_EQ(2, bytes.Read(buf, 2));
    EXPECT_EQ(10, bytes.Tell());
    EXPECT_EQ(10, bytes.Seek(-5, 2));  // past the end: stays
    EXPECT_EQ(3, bytes.Write("abc", 3));
  }
  EXPECT_EQ(refs, s->RefCount());
}

TEST(HostSettingsLists, ReadWriteAndPayloads) {
  auto plugin = MakeTestProduct();
  ParamStoreMgr source;
  for (auto [id, v] : {std::pair{kSteps, 7.0}, std::pair{kGain, 0.5}, std::pair{kBypass, 0.5},
                       std::pair{ParamId(999), 1.0}, std::pair{kLabel, 0.25}}) {
    auto store = std::make_unique<ParamStore>(id);
    ByteBlock b = ByteMarshal::DoubleToBytes(v);
    store->SetValueBytes(b.Data(), b.Size());
    source.Add(std::move(store));
  }
  StreamRef list;
  WriteSettingsToVexaStream(list.s, source, *plugin);
  const std::vector<uint8_t>& bytes = list->Bytes();
  // Count 4 (999 has no definition); ids ascending: gain first, the bypass last as flag 1, id 0.
  EXPECT_EQ(4, bytes[0]);
  EXPECT_EQ(0, bytes[2]);
  EXPECT_EQ(kGain, bytes[3]);
  const size_t bypassAt = bytes.size() - 10;
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 1}),
            std::vector<uint8_t>(bytes.begin() + long(bypassAt), bytes.end()));

  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  list->SetPosition(&error, 0);
  ParamStoreMgr back;
  ZUN::ReadSettingsFromVexaStream(list.s, *plugin, back);
  EXPECT_EQ(4u, back.Count());
  for (auto [id, v] : {std::pair{kSteps, 7.0}, std::pair{kGain, 0.5}, std::pair{kBypass, 1.0},
                       std::pair{kLabel, 0.25}}) {
    std::vector<uint8_t> got;
    ASSERT_NE(nullptr, back.Find(id)) << id;
    back.Find(id)->GetValueBytes(got);
    EXPECT_EQ(ByteMarshal::DoubleToBytes(v).Vector(), got) << id;
  }

  // Flagged id 5 and an unknown id are skipped by their lengths; the next setting still reads.
  StreamRef skip;
  skip->WriteInt16(&error, 3);
  skip->WriteInt8(&error, 1);
  skip->WriteInt32(&error, 5);
  skip->WriteInt32(&error, 3);
  skip->WriteBytes(&error, "xyz", 3);
  skip->WriteInt8(&error, 0);
  skip->WriteInt32(&error, 4242);
  skip->WriteInt32(&error, 5);
  skip->WriteBytes(&error, "12345", 5);
  skip->WriteInt8(&error, 0);
  skip->WriteInt32(&error, kGain);
  skip->WriteInt32(&error, 8);
  skip->WriteDouble(&error, 0.125);
  skip->SetPosition(&error, 0);
  ParamStoreMgr skipped;
  ZUN::ReadSettingsFromVexaStream(skip.s, *plugin, skipped);
  EXPECT_EQ(1u, skipped.Count());
  EXPECT_EQ(skip->GetSize(), skip->GetPosition());

  // Lengths that are negative or past the end stop the read.
  for (int32_t length : {-1, 100, INT32_MAX}) {
    StreamRef badList;
    badList->WriteInt16(&error, 1);
    badList->WriteInt8(&error, 0);
    badList->WriteInt32(&error, 4242);
    badList->WriteInt32(&error, length);
    badList->SetPosition(&error, 0);
    ParamStoreMgr none;
    EXPECT_THROW(ZUN::ReadSettingsFromVexaStream(badList.s, *plugin, none), std::length_error)
        << length;
  }

  // A payload as settings; an empty one fails before touching the stream.
  auto writer = plugin->NewPresetWriter();
  ParamStore gain(kGain);
  ByteBlock b = ByteMarshal::DoubleToBytes(1.25);
  gain.SetValueBytes(b.Data(), b.Size());
  writer->AddParam(gain);
  ByteBlock payload;
  writer->TakeBytes(payload);
  StreamRef settingsOut;
  int32_t sub = -1;
  try {
    WritePayloadAsSettings(settingsOut.s, sub, payload.Data(), 0, *plugin);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("bad preset", e.what());
  }
  EXPECT_EQ(0, settingsOut->GetSize());
  WritePayloadAsSettings(settingsOut.s, sub, payload.Data(), payload.Size(), *plugin);
  EXPECT_EQ(0, sub);
  EXPECT_EQ(2 + 1 + 4 + 4 + 8, settingsOut->GetSize());

  StreamRef chunk;
  WriteChunkSetting(chunk.s, 0x01020304, payload.Data(), payload.Size());
  EXPECT_EQ(2 + 1 + 4 + 4 + payload.Size(), chunk->GetSize());
}

TEST(HostStream, TextsAndErrors) {
  StreamRef s;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  std::string longText(2000, 'a');
  s->WriteCString(&error, longText.c_str());
  s->WriteDoubleText(&error, 0.1);
  s->WriteInt16(&error, -2);
  s->SetPosition(&error, 0);
  auto plugin = MakeTestProduct();
  ScalarParamDef textDef(77, u"t", 0x011, nullptr, 0, 1, 0, nullptr, 0);  // a typed kind: text
  ByteBlock blob = ReadBlob(s.s, 0, textDef);
  EXPECT_EQ(4 + 1023, blob.Size());  // 1023 bytes of text fit the host's 1024-byte buffer
  EXPECT_EQ(2001, s->GetPosition());
  ScalarParamDef numberDef(78, u"n", 0x011, nullptr, 0, 1, 0, nullptr, 11);
  EXPECT_EQ(0.1, ReadScalar(s.s, 0, numberDef));
  ScalarParamDef int16Def(79, u"i", 0x011, nullptr, 0, 1, 0, nullptr, 1);
  EXPECT_EQ(-2.0, ReadScalar(s.s, 0, int16Def));
  EXPECT_THROW(ReadScalar(s.s, 0, int16Def), VexaException);  // nothing left: code 13
  ScalarParamDef rawDef(80, u"r", 0x011, nullptr, 0, 1, 0, nullptr, -1);
  s->SetPosition(&error, 0);
  EXPECT_THROW(ReadScalar(s.s, -1, rawDef), std::length_error);
  EXPECT_THROW(ReadScalar(s.s, INT32_MAX, rawDef), std::length_error);
}
