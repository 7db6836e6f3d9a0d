// The class object, the effect instance and the user preset manager over the test product,
// driven through their host interfaces as the host drives them.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "TempDir.h"
#include "TestProductDefinition.h"
#include "core/bundle/PathText.h"
#include "core/effect/EffectEditor.h"
#include "core/effect/ZunEffectClass.h"
#include "core/effect/ZunRenderer.h"
#include "core/effect/ZunUserPresetMgr.h"
#include "core/module/BundleName.h"
#include "core/module/ModuleGlobals.h"
#include "core/params/ParamDef.h"
#include "core/settings/IZunEffectSettings.h"
#include "core/settings/ZunEffectSettings.h"
#include "core/text/UtfConvert.h"
#include "host/HostModel.h"
#include "host/IVexaStream.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"

VEXA_BUNDLE_NAME("VexaEffectTest");

using namespace VexaPluginFramework;
using namespace testproduct;
using vexahost::HostModel;
using vexahost::MemoryVexaStream;
namespace fs = std::filesystem;

namespace {

struct Text {
  char buffer[256] = {};
  HostTextRecord record{buffer, 1, sizeof buffer};
  std::string str() const { return buffer; }
};

struct StreamRef {
  MemoryVexaStream* s;
  explicit StreamRef(MemoryVexaStream* stream = MemoryVexaStream::Create()) : s(stream) {}
  ~StreamRef() { s->Release(); }
  StreamRef(const StreamRef&) = delete;
};

// One process-wide program-data and documents folder for every test here.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    root_ = new vexatest::TempDir("effect");
    setenv("VEXA_PROGRAMDATA", (root_->Path() / "ProgramData").c_str(), 1);
    setenv("VEXA_DOCUMENTS", (root_->Path() / "Documents").c_str(), 1);
    setenv("VEXA_PUBLIC_DOCUMENTS", (root_->Path() / "Public").c_str(), 1);
    presets_ = root_->Path() / "ProgramData" / "VEXA" / "Plug-ins" / "VexaEffectTest" / "Presets";
    fs::create_directories(presets_);
    static int marker;
    InitializeModuleGlobals(&marker);
  }
  void TearDown() override { delete root_; }
  static inline vexatest::TempDir* root_ = nullptr;
  static inline fs::path presets_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    HostModel::Get().Reset();
    plugin_ = new ZunPlugin(MakeTestProduct(), PluginCategories{16, {}});
    plugin_->SetHostHandle(42);
  }
  void TearDown() override { plugin_->Release(); }

  ZunRenderer* Create(int32_t variant = kStereoVariant) {
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    IZunEffect* effect = plugin_->CreateEffect(&error, variant, 0);
    EXPECT_EQ(0, +error.code);
    return static_cast<ZunRenderer*>(static_cast<ZunEffect*>(effect));
  }
  static IZunEffect* Face(ZunRenderer* e) { return static_cast<IZunEffect*>(e); }
  static IZunEffectPublicSettingsAPI* Public(ZunRenderer* e) {
    return static_cast<IZunEffectPublicSettingsAPI*>(e);
  }

  ZunPlugin* plugin_ = nullptr;
};

}  // namespace

TEST_F(Effects, ClassDescribesTheProduct) {
  int32_t maker = 0, product = 0;
  plugin_->GetCodes(&maker, &product);
  EXPECT_EQ(int32_t(kMakerCode), maker);
  EXPECT_EQ(int32_t(kProductCode), product);
  Text name;
  plugin_->GetName(&name.record);
  EXPECT_EQ("Test Product", name.str());

  EXPECT_EQ(3, plugin_->GetVariantCount());
  EXPECT_EQ(kMonoVariant, plugin_->GetVariantIDAt(-5));
  EXPECT_EQ(kMonoToStereoVariant, plugin_->GetVariantIDAt(2));
  int32_t in = 0, out = 0;
  EXPECT_EQ(1, plugin_->GetVariantChannels(kMonoVariant, &in, &out));
  EXPECT_EQ(1, in);
  EXPECT_EQ(1, out);
  EXPECT_EQ(1, plugin_->GetVariantChannels(kMonoToStereoVariant, &in, &out));
  EXPECT_EQ(1, in);
  EXPECT_EQ(2, out);

  // Listed parameters: persistent, host-listed, not hidden.
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < plugin_->GetParameterCount(); ++i)
    ids.push_back(plugin_->GetParameterID(i));
  EXPECT_EQ((std::vector<int32_t>{kGain, kMode, kPan, kDrive, kSteps, kBypass}), ids);

  struct Row {
    int32_t id;
    const char* name;
    uint16_t type, flags;
  };
  const Row rows[] = {
      {kGain, "Gain", 12, 0x8000}, {kMode, "Mode", 12, 0x8005}, {kDrive, "Drive", 12, 0x8000},
      {kSteps, "Steps", 0, 0},     {kLabel, "Label", 11, 0},
  };
  for (const Row& r : rows) {
    Text n;
    uint16_t type = 99, flags = 99;
    plugin_->GetParameterInfo(r.id, &n.record, &type, &flags);
    EXPECT_EQ(r.name, n.str()) << r.id;
    EXPECT_EQ(r.type, type) << r.id;
    EXPECT_EQ(r.flags, flags) << r.id;
    uint16_t words[2] = {};
    EXPECT_TRUE(plugin_->TypedQuery(8, &r.id, words));
    EXPECT_EQ(r.type, words[0]);
  }
  double lo = 0, hi = 0, mid = 0, def = 0;
  plugin_->GetParameterRange(kGain, &lo, &hi, &mid, &def);
  EXPECT_EQ(0.0, lo);
  EXPECT_EQ(2.0, hi);
  EXPECT_EQ(1.0, mid);
  EXPECT_EQ(1.0, def);
  Text text;
  plugin_->GetValueText(kMode, 1.0, &text.record);
  EXPECT_EQ("Warm", text.str());
  int32_t bypass = 0;
  EXPECT_TRUE(plugin_->GetBypassParameter(&bypass));
  EXPECT_EQ(kBypass, bypass);
  EXPECT_TRUE(plugin_->QueryVariantParameter(kStereoVariant, kPan));
  EXPECT_FALSE(plugin_->QueryVariantParameter(kMonoVariant, kPan));
  EXPECT_TRUE(plugin_->ScalarValuesEqual(kGain, 0.5, 0.5));
  EXPECT_FALSE(plugin_->ScalarValuesEqual(kGain, NAN, NAN));

  // Texts parse through the definition's descriptor; the test product's parse none.
  Text textIn;
  std::strcpy(textIn.buffer, "Hot");
  ZunParamTextQuery q{&textIn.record, kMode, -1.0f, 7};
  EXPECT_FALSE(plugin_->TypedQuery(16, &q, &q));
  EXPECT_EQ(7, q.valid);

  int32_t i32 = 0;
  uint8_t byte = 0;
  EXPECT_TRUE(plugin_->TypedQuery(3, nullptr, &i32));
  EXPECT_EQ(33, i32);
  EXPECT_TRUE(plugin_->TypedQuery(1, nullptr, &byte));
  EXPECT_EQ(0, byte);
  EXPECT_FALSE(plugin_->TypedQuery(2, nullptr, &i32));
  EXPECT_FALSE(plugin_->TypedQuery(14, nullptr, &i32));
  EXPECT_FALSE(plugin_->TypedQuery(17, nullptr, &i32));
  Text maker6;
  EXPECT_TRUE(plugin_->TypedQuery(6, nullptr, &maker6.record));
  EXPECT_EQ("VEXA", maker6.str());
  const int32_t variant = kStereoVariant;
  EXPECT_TRUE(plugin_->TypedQuery(10, &variant, &i32));
  EXPECT_EQ(2, i32);
}

namespace {

class NumberDescriptor : public ValueDescriptor {
 public:
  WideString MakeDisplayText(float value) const override { return FromUtf8(std::to_string(value)); }
  void ValueFromText(std::optional<float>& value, const WideString& text) const override {
    const std::string s = ToUtf8(text);
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end && end != s.c_str()) value = v;
  }
};

}  // namespace

TEST(ClassTextQuery, ParsesThroughTheDescriptorAndFlagsNaN) {
  auto mgr = std::make_unique<PluginVariantMgr>(kProductCode, kMakerCode, MakeVersion(1), u"Parse",
                                                nullptr, 0);
  mgr->AddParamDef(
      NewScalarParamDef(1, u"Level", 0, std::make_shared<NumberDescriptor>(), 0.0, 10.0, 1.0));
  auto variant =
      std::make_unique<PluginVariantTemplate<GainKernel>>(0, std::vector<int32_t>{1}, 0, 0);
  PluginVariant* raw = variant.get();
  mgr->AddVariant(std::move(variant));
  raw->InheritParams();
  raw->FinishParams();
  ZunPlugin* plugin = new ZunPlugin(std::move(mgr));
  struct Row {
    const char* text;
    bool answered;
    float value;
    uint8_t valid;
  };
  for (const Row& r :
       {Row{"2.5", true, 2.5f, 1}, Row{"nan", true, 0.0f, 0}, Row{"loud", false, -1.0f, 9}}) {
    Text t;
    std::strcpy(t.buffer, r.text);
    ZunParamTextQuery q{&t.record, 1, -1.0f, 9};
    EXPECT_EQ(r.answered, plugin->TypedQuery(16, &q, &q)) << r.text;
    EXPECT_EQ(r.valid, q.valid) << r.text;
    if (r.valid) {
      EXPECT_EQ(r.value, q.value);
    }
  }
  plugin->Release();
}

TEST_F(Effects, CategoriesFromTheTablesAndThePreferredOne) {
  EXPECT_EQ(u"Generator", plugin_->GetCategoryNames().at(0));
  EXPECT_EQ(u"", CategoryNameForCode(7));
  EXPECT_EQ(u"", CategoryNameForCode(22));
  EXPECT_EQ(u"Drum", CategoryNameForListCode(23));
  EXPECT_EQ(u"", CategoryNameForListCode(24));

  ZunPlugin* listed = new ZunPlugin(MakeTestProduct(), PluginCategories{0, {19, 4, 99}});
  EXPECT_EQ((std::vector<WideString>{u"Guitar", u"Reverb", u""}), listed->GetCategoryNames());
  Text text;
  std::strcpy(text.buffer, "Reverb");
  listed->SetPreferredCategory(&text.record);
  EXPECT_EQ((std::vector<WideString>{u"Reverb", u"Guitar", u""}), listed->GetCategoryNames());
  std::strcpy(text.buffer, "Spatial");
  listed->SetPreferredCategory(&text.record);
  EXPECT_EQ(4u, listed->GetCategoryNames().size());
  Text first;
  listed->GetCategory(&first.record);
  EXPECT_EQ("Spatial", first.str());

  HostTextRecordList list{};
  const int32_t index = 1, beyond = 9;
  EXPECT_TRUE(listed->TypedQuery(15, &index, &list));
  ASSERT_EQ(1, list.count);
  EXPECT_TRUE(listed->TypedQuery(15, &beyond, &list));
  EXPECT_EQ(0, list.count);
  listed->Release();
}

// Ids the product does not know give each slot's default and never reach a missing entry.
TEST_F(Effects, UnknownIdsGiveTheSlotsDefaults) {
  int32_t in = 7, out = 7;
  EXPECT_EQ(1, plugin_->GetVariantChannels(77, &in, &out));
  EXPECT_EQ(1, in);
  EXPECT_EQ(1, out);
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  EXPECT_EQ(nullptr, plugin_->CreateEffect(&error, 77, 0));
  EXPECT_EQ(-1, +error.code);
  EXPECT_TRUE(plugin_->GetLiveEffects().empty());
  EXPECT_FALSE(plugin_->QueryVariantParameter(77, kGain));
  const int32_t badVariant = 77, badParam = 12345;
  int32_t i32 = -3;
  EXPECT_FALSE(plugin_->TypedQuery(10, &badVariant, &i32));
  EXPECT_EQ(-1, plugin_->GetParameterID(99));
  EXPECT_EQ(-1, plugin_->GetParameterID(-1));

  Text name;
  std::strcpy(name.buffer, "untouched");
  uint16_t type = 7, flags = 7;
  plugin_->GetParameterInfo(badParam, &name.record, &type, &flags);
  EXPECT_EQ("untouched", name.str());
  EXPECT_EQ(7, type);
  double lo = -9;
  plugin_->GetParameterRange(badParam, &lo, &lo, &lo, &lo);
  EXPECT_EQ(-9, lo);
  EXPECT_FALSE(plugin_->CheckScalarValues(badParam, 1, 1));
  EXPECT_FALSE(plugin_->ScalarValuesEqual(badParam, 1, 1));
  const double one = 1.0;
  EXPECT_FALSE(plugin_->BytesValuesEqual(badParam, &one, 8, &one, 8));
  EXPECT_FALSE(plugin_->BytesValuesEqual(kGain, &one, -8, &one, 8));
  Text value;
  std::strcpy(value.buffer, "x");
  plugin_->GetValueText(badParam, 1.0, &value.record);
  EXPECT_EQ("", value.str());
  uint16_t words[2] = {5, 5};
  EXPECT_FALSE(plugin_->TypedQuery(8, &badParam, words));
  ZunParamTextQuery q{&value.record, badParam, 0.0f, 0};
  EXPECT_FALSE(plugin_->TypedQuery(16, &q, &q));

  // The same on the effect's public settings.
  ZunRenderer* e = Create();
  double v = 5.0;
  EXPECT_EQ(1, Public(e)->GetParameterValue(badParam, &v));
  EXPECT_EQ(0.0, v);
  EXPECT_EQ(1, Public(e)->SetParameterValue(badParam, 1.0));
  char buffer[16] = "x";
  EXPECT_EQ(1, Public(e)->GetParameterValueText(badParam, 1.0, buffer, sizeof buffer));
  e->BeginGesture(badParam);
  e->EndGesture(badParam);
  e->SetValueFromKernel(badParam, 1.0);
  Face(e)->Release();
}

TEST_F(Effects, LiveEffectsHearClassEvents) {
  ZunRenderer* a = Create();
  ZunRenderer* b = Create(kMonoVariant);
  ASSERT_EQ(2u, plugin_->GetLiveEffects().size());
  EXPECT_EQ(a, plugin_->GetLiveEffects()[0]);

  // Event 14 reads the class value again before the effects hear the event; event 1 gives
  // the kernels the host's new rate.
  HostModel::Get().SetHookValue(kZunHookClassValue, 700);
  HostModel::Get().SetSampleRate(44100.0);
  plugin_->HandleClassEvent(14);
  EXPECT_EQ(700.0, plugin_->GetClassValue());
  EXPECT_EQ(48000.0, a->GetKernel().GetSampleRate());
  plugin_->HandleClassEvent(1);
  EXPECT_EQ(44100.0, a->GetKernel().GetSampleRate());
  EXPECT_EQ(44100.0, b->GetKernel().GetSampleRate());

  Face(a)->Release();
  EXPECT_EQ(std::vector<ZunEffect*>{b}, plugin_->GetLiveEffects());
  Face(b)->Release();
  EXPECT_TRUE(plugin_->GetLiveEffects().empty());
}

TEST_F(Effects, PublicSettingsAndTexts) {
  ZunRenderer* e = Create();
  EXPECT_EQ(kStereoVariant, Face(e)->GetVariantID());
  EXPECT_EQ(Face(e)->GetClass(), static_cast<IZunEffectClass*>(plugin_));
  EXPECT_NE(nullptr, Face(e)->GetSettings());
  EXPECT_EQ(0, Face(e)->GetExtraOutputCount());

  double v = -1;
  EXPECT_EQ(0, Public(e)->GetParameterValue(kGain, &v));
  EXPECT_EQ(1.0, v);
  EXPECT_EQ(0, Public(e)->SetParameterValue(kGain, 0.25));
  EXPECT_EQ(0, Public(e)->GetParameterValue(kGain, &v));
  EXPECT_EQ(0.25, v);
  EXPECT_EQ(0, Public(e)->SetParameterValue(kSteps, 9.0));
  EXPECT_EQ(0, Public(e)->GetParameterValue(kSteps, &v));
  EXPECT_EQ(9.0, v);

  char text[32];
  EXPECT_EQ(0, Public(e)->GetParameterValueText(kMode, 2.0, text, sizeof text));
  EXPECT_STREQ("Hot", text);
  std::strcpy(text, "zz");
  EXPECT_EQ(0, Public(e)->GetParameterValueText(kMode, 2.0, text, 1));
  EXPECT_EQ('\0', text[0]);
  EXPECT_EQ(0, Public(e)->GetParameterValueText(kMode, 2.0, nullptr, 10));
  EXPECT_EQ(0, Public(e)->GetParameterValueText(kMode, 2.0, text, 3));
  EXPECT_STREQ("Ho", text);

  Text t;
  Face(e)->GetParameterText(kBypass, 1.0, &t.record);
  EXPECT_EQ("", t.str()) << "the bypass parameter has no text";
  Face(e)->GetParameterText(kMode, 0.0, &t.record);
  EXPECT_EQ("Clean", t.str());

  Text name;
  std::strcpy(name.buffer, "Track 1 FX");
  Face(e)->Open(&name.record);
  EXPECT_EQ(u"Track 1 FX", e->GetName());
  EXPECT_EQ(1, Face(e)->IsOpen());
  Face(e)->Close(0, 0, 0);
  EXPECT_EQ(0, Face(e)->IsOpen());

  uint8_t record[808];
  std::memset(record, 0xFF, sizeof record);
  EXPECT_TRUE(Face(e)->HandleRequest(3, 0, record));
  int32_t at400, at804;
  std::memcpy(&at400, record + 400, 4);
  std::memcpy(&at804, record + 804, 4);
  EXPECT_EQ(0, at400);
  EXPECT_EQ(0, at804);
  EXPECT_FALSE(Face(e)->HandleRequest(5, 0, nullptr));

  // No editor layer in this process: asking for a view is a clean error.
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  EXPECT_EQ(nullptr, Face(e)->GetView(&error));
  EXPECT_NE(0, +error.code);
  Face(e)->Release();
}

TEST_F(Effects, RampsGesturesAndSignals) {
  ZunRenderer* e = Create();
  ZunRampSet* ramps = e->GetRampSetHolder()->rampSet;
  EXPECT_EQ(5, e->GetRampSetHolder()->reserved);
  EXPECT_EQ(1.0f, ZunEffectRampSet_GetCurrentRampValue(ramps, kGain));
  EXPECT_EQ(2.5f, ZunEffectRampSet_GetCurrentRampValue(ramps, kDrive));
  EXPECT_EQ(0.0f, ZunEffectRampSet_GetCurrentRampValue(ramps, kBypass));

  // Without the host's all-at-once answer the ramps are added one by one.
  HostModel::Get().SetHookAnswers(kZunHookAddRamps, false);
  ZunRenderer* f = Create(kMonoVariant);
  EXPECT_EQ(4, f->GetRampSetHolder()->reserved);
  EXPECT_EQ(1.0f, ZunEffectRampSet_GetCurrentRampValue(f->GetRampSetHolder()->rampSet, kGain));
  Face(f)->Release();

  const int32_t before = HostModel::Get().EffectSignals(42);
  e->BeginGesture(kGain);
  e->BeginGesture(kGain);
  EXPECT_TRUE(ZunEffectRampSet_IsOverridden(ramps, kGain));
  e->SignalHost();
  e->SignalHost();
  e->EndGesture(kGain);
  e->SignalHost();
  EXPECT_EQ(before + 1, HostModel::Get().EffectSignals(42));
  e->EndGesture(kGain);
  EXPECT_FALSE(ZunEffectRampSet_IsOverridden(ramps, kGain));
  e->SignalHost();
  EXPECT_EQ(before + 2, HostModel::Get().EffectSignals(42));

  // A kernel write leaves an override the host already holds on.
  ZunEffectRampSet_SetOverride(ramps, kDrive, true);
  e->SetValueFromKernel(kDrive, 6.0);
  EXPECT_TRUE(ZunEffectRampSet_IsOverridden(ramps, kDrive));
  EXPECT_EQ(6.0f, ZunEffectRampSet_GetCurrentRampValue(ramps, kDrive));
  ZunEffectRampSet_SetOverride(ramps, kDrive, false);
  e->SetValueFromKernel(kGain, 0.5);
  EXPECT_FALSE(ZunEffectRampSet_IsOverridden(ramps, kGain));
  EXPECT_EQ(0.5f, ZunEffectRampSet_GetCurrentRampValue(ramps, kGain));
  Face(e)->Release();
}

namespace {

// An editor that records what reaches it and on which thread.
class RecordingEditor : public EffectEditor {
 public:
  void ParamValueChanged(int32_t id, double value) override {
    values[id] = value;
    if (std::this_thread::get_id() != gui) wrongThread = true;
  }
  void ParamChanged(int32_t id, int32_t b, int32_t c) override { changed.push_back({id, b, c}); }
  EffectView* GetView() override { return nullptr; }
  IZunMiniDisplay* CreateMiniView(double, double) override { return nullptr; }
  void MiniViewClosed(IZunMiniDisplay*, intptr_t, intptr_t) override {}

  static inline std::thread::id gui;
  static inline bool wrongThread = false;
  std::map<int32_t, double> values;
  std::vector<std::array<int32_t, 3>> changed;
};

std::unique_ptr<EffectEditor> MakeRecordingEditor(ZunRenderer&) {
  return std::make_unique<RecordingEditor>();
}

}  // namespace

// Values the kernel sets on the audio thread reach the editor only at the GUI thread's poll.
TEST_F(Effects, KernelValuesReachTheEditorOnTheGuiThread) {
  RecordingEditor::gui = std::this_thread::get_id();
  SetEffectEditorMaker(&MakeRecordingEditor);
  ZunRenderer* e = Create();
  SetEffectEditorMaker(nullptr);
  auto* editor = static_cast<RecordingEditor*>(e->GetEditor());
  ASSERT_NE(nullptr, editor);

  std::thread audio([&] {
    for (int i = 1; i <= 1000; ++i) e->GetKernel().SetParamValue(kGain, i / 1000.0);
    e->ForwardToEditor1(kMode, 7, -9);
  });
  audio.join();
  EXPECT_TRUE(editor->values.empty());
  e->DeliverPendingEditorValues();
  EXPECT_EQ(1.0, editor->values.at(kGain));
  EXPECT_EQ((std::vector<std::array<int32_t, 3>>{{kMode, 7, -9}}), editor->changed)
      << "all three words";
  EXPECT_FALSE(RecordingEditor::wrongThread);
  editor->values.clear();
  e->DeliverPendingEditorValues();
  EXPECT_TRUE(editor->values.empty()) << "each value is delivered once";
  Face(e)->Release();
}

namespace {

// The host's settings list of an effect: every setting written into one stream.
MemoryVexaStream* WriteSettingsList(IZunEffectSettings* settings) {
  MemoryVexaStream* s = MemoryVexaStream::Create();
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  const int32_t n = settings->GetSettingCount();
  s->WriteInt16(&e, int16_t(n));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t id = int32_t(settings->GetSettingID(i));
    s->WriteInt8(&e, 0);
    s->WriteInt32(&e, id);
    const int32_t at = s->GetPosition();
    s->WriteInt32(&e, 0);
    settings->WriteSetting(&e, id, s);
    const int32_t end = s->GetPosition();
    s->SetPosition(&e, at);
    s->WriteInt32(&e, end - at - 4);
    s->SetPosition(&e, end);
  }
  s->SetPosition(&e, 0);  // handed over ready to read
  EXPECT_EQ(0, +e.code);
  return s;
}

// The host applies a settings list to an effect.
void ApplySettingsList(IZunEffectSettings* settings, MemoryVexaStream* s) {
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  s->SetPosition(&e, 0);
  const int16_t n = int16_t(s->ReadInt16(&e));
  for (int16_t i = 0; i < n; ++i) {
    const int32_t flag = s->ReadInt8(&e);
    const int32_t id = s->ReadInt32(&e);
    const int32_t length = s->ReadInt32(&e);
    if (flag != 0 && id == 0) {  // the bypass, one byte
      settings->SetBypassed(s->ReadInt8(&e) != 0);
      continue;
    }
    settings->ReadSetting(&e, length, id, 0, s);
    ASSERT_EQ(0, +e.code) << id;
  }
}

const std::map<int32_t, double> kSaved = {{kGain, 0.75},  {kMode, 2.0},  {kPan, -0.5},
                                          {kDrive, 7.25}, {kSteps, 9.0}, {kLabel, 0.125},
                                          {kBypass, 1.0}};

// A native preset of the test product holding `values` (the rest at their defaults), written by
// the user preset manager of an effect of the fixture's class object.
void WriteNativePreset(ZunPlugin* plugin, const fs::path& path,
                       const std::map<int32_t, double>& values) {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  auto* e = static_cast<ZunEffect*>(plugin->CreateEffect(&error, kStereoVariant, 0));
  ASSERT_NE(nullptr, e);
  for (auto [id, v] : values)
    static_cast<IZunEffectPublicSettingsAPI*>(e)->SetParameterValue(id, v);
  IZunEffectUserPresetMgr* presets = nullptr;
  plugin->TypedQuery(9, nullptr, &presets);
  MemoryVexaStream* list = WriteSettingsList(e->GetSettings());
  MemoryVexaStream* bytes = MemoryVexaStream::Create();
  presets->SavePresetToFile(&error, list, 0, bytes);
  EXPECT_EQ(0, +error.code);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->Bytes().data()),
             std::streamsize(bytes->Bytes().size()));
  list->Release();
  bytes->Release();
  presets->Release();
  static_cast<IZunEffect*>(e)->Release();
}

}  // namespace

TEST_F(Effects, UserPresetSavedAndLoadedBackRestoresEveryValue) {
  ZunRenderer* e = Create();
  IZunEffectUserPresetMgr* presets = nullptr;
  ASSERT_TRUE(plugin_->TypedQuery(9, nullptr, &presets));
  ASSERT_NE(nullptr, presets);

  Text folder;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  EXPECT_TRUE(presets->GetUserPresetFolder(&error, &folder.record, true));
  EXPECT_TRUE(fs::is_directory(folder.str()));
  int32_t type = 0;
  Text ext;
  presets->GetPresetFileType(&type, &ext.record);
  EXPECT_EQ(0x56555073, type);
  EXPECT_EQ(".vexapreset", ext.str());

  for (auto [id, v] : kSaved) ASSERT_EQ(0, Public(e)->SetParameterValue(id, v)) << id;
  MemoryVexaStream* list = WriteSettingsList(Face(e)->GetSettings());
  MemoryVexaStream* file = MemoryVexaStream::Create();
  presets->SavePresetToFile(&error, list, 0, file);
  ASSERT_EQ(0, +error.code) << error.text3;
  {
    const std::vector<uint8_t>& bytes = file->Bytes();
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "com.vexasystems.preset", 22));
    std::ofstream(fs::path(folder.str()) / "Warm Start.vexapreset", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  list->Release();
  file->Release();

  for (auto [id, v] : kSaved) Public(e)->SetParameterValue(id, 0.0);
  presets->MarkPresetsDirty();
  ASSERT_EQ(1, presets->GetUserPresetCount(&error, 0, 0));
  Text name;
  HostTextRecordList cats{};
  presets->GetUserPresetInfo(&error, 0, &name.record, &cats);
  EXPECT_EQ("Warm Start", name.str());
  EXPECT_EQ(0, cats.count);

  StreamRef loaded;
  int32_t out = -1;
  presets->LoadUserPreset(&error, 0, loaded.s, &out);
  ASSERT_EQ(0, +error.code) << error.text3;
  EXPECT_EQ(0, out);
  ApplySettingsList(Face(e)->GetSettings(), loaded.s);
  for (auto [id, v] : kSaved) {
    double now = -1;
    Public(e)->GetParameterValue(id, &now);
    EXPECT_EQ(v, now) << id;
  }

  // The same file read by the host from any stream arrives as the whole-state setting.
  for (auto [id, v] : kSaved) Public(e)->SetParameterValue(id, 0.0);
  {
    std::ifstream in(fs::path(folder.str()) / "Warm Start.vexapreset", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes = "junk before the preset " + bytes;
    StreamRef fileStream(MemoryVexaStream::Create(bytes.data(), int32_t(bytes.size())));
    StreamRef settings;
    ZunPresetTypeRecord record{};
    presets->GetPresetFromFile(&error, fileStream.s, &record, settings.s, &out);
    ASSERT_EQ(0, +error.code) << error.text3;
    EXPECT_EQ(8, +record.kind);
    EXPECT_EQ(int32_t(kProductCode), +record.product);
    EXPECT_EQ(int32_t(kMakerCode), +record.maker);
    ApplySettingsList(Face(e)->GetSettings(), settings.s);
    for (auto [id, v] : kSaved) {
      double now = -1;
      Public(e)->GetParameterValue(id, &now);
      EXPECT_EQ(v, now) << id;
    }
    // A declared payload running past the end fails and writes nothing.
    std::string cut = bytes.substr(0, bytes.size() - 3);
    StreamRef cutStream(MemoryVexaStream::Create(cut.data(), int32_t(cut.size())));
    StreamRef nothing;
    error = VexaCOM::FreshErrorInfo();
    presets->GetPresetFromFile(&error, cutStream.s, &record, nothing.s, &out);
    EXPECT_EQ(-1, +error.code);
    EXPECT_EQ(0, nothing.s->GetSize());
  }
  fs::remove(fs::path(folder.str()) / "Warm Start.vexapreset");
  presets->Release();
  Face(e)->Release();
}

TEST_F(Effects, FactoryPresetsThroughTheClassAndHiddenUserNames) {
  const fs::path factory = Environment::presets_;
  // A factory preset: the values of kSaved as a native preset.
  WriteNativePreset(plugin_, factory / "Init.vexapreset", kSaved);
  ZunPlugin* fresh = new ZunPlugin(MakeTestProduct());
  ASSERT_EQ(1, fresh->GetPresetCount());
  Text name;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  fresh->GetPresetName(&error, 0, &name.record);
  EXPECT_EQ("Init", name.str());
  fresh->GetPresetName(&error, 5, &name.record);
  EXPECT_NE(0, +error.code) << "an index past the list fills the error block";

  StreamRef settings;
  error = VexaCOM::FreshErrorInfo();
  int32_t out = -1;
  fresh->LoadPreset(&error, 0, settings.s, &out);
  ASSERT_EQ(0, +error.code) << error.text3;
  VexaErrorInfo e2 = VexaCOM::FreshErrorInfo();
  IZunEffect* face = fresh->CreateEffect(&e2, kStereoVariant, 0);
  ApplySettingsList(static_cast<ZunEffect*>(face)->GetSettings(), settings.s);
  auto* pub = static_cast<IZunEffectPublicSettingsAPI*>(static_cast<ZunEffect*>(face));
  for (auto [id, v] : kSaved) {
    double now = -1;
    pub->GetParameterValue(id, &now);
    EXPECT_EQ(v, now) << id;
  }
  face->Release();

  // A user preset called like a factory one is hidden at the top, listed in a sub-folder.
  IZunEffectUserPresetMgr* presets = nullptr;
  fresh->TypedQuery(9, nullptr, &presets);
  Text folder;
  presets->GetUserPresetFolder(&error, &folder.record, true);
  vexatest::TempDir::WriteAt(fs::path(folder.str()) / "Init.vexapreset", "x");
  vexatest::TempDir::WriteAt(fs::path(folder.str()) / "Mine" / "Init.vexapreset", "x");
  EXPECT_EQ(1, presets->GetUserPresetCount(&error, 0, 0));
  HostTextRecordList cats{};
  char catText[HostTextRecordList::kCapacity][64] = {};
  for (int i = 0; i < HostTextRecordList::kCapacity; ++i) cats.records[i] = {catText[i], 1, 64};
  presets->GetUserPresetInfo(&error, 0, &name.record, &cats);
  ASSERT_EQ(1, cats.count);
  EXPECT_STREQ("Mine", catText[0]);
  EXPECT_EQ("Init", name.str());
  presets->Release();
  fresh->Release();
  fs::remove(factory / "Init.vexapreset");
  fs::remove_all(folder.str());
}

namespace {

// A host stream that fails one chosen step ("open", "write" or "close") and logs the opening
// and closing it sees.
class RefusingStream : public IVexaStream {
 public:
  explicit RefusingStream(std::string failing) : fFailing(std::move(failing)) {}
  ~RefusingStream() override { fInner->Release(); }
  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return ++fRefs; }
  int32_t Release() override { return --fRefs; }
  void Open(VexaErrorInfo* error, int32_t mode) override {
    log.push_back("open " + std::to_string(mode));
    if (!Refuse("open", error)) fInner->Open(error, mode);
  }
  void Close(VexaErrorInfo* error) override {
    log.push_back("close");
    if (!Refuse("close", error)) fInner->Close(error);
  }
  // The settings list begins with its count.
  void WriteInt16(VexaErrorInfo* error, int16_t value) override {
    if (!Refuse("write", error)) fInner->WriteInt16(error, value);
  }
  int32_t GetMode() override { return fInner->GetMode(); }
  bool AtEnd() override { return fInner->AtEnd(); }
  int32_t GetPosition(VexaErrorInfo* error) override { return fInner->GetPosition(error); }
  int32_t GetSize(VexaErrorInfo* error) override { return fInner->GetSize(error); }
  void SetPosition(VexaErrorInfo* error, int32_t position) override {
    fInner->SetPosition(error, position);
  }
  void SetSize(VexaErrorInfo* error, int32_t size) override { fInner->SetSize(error, size); }
  void WriteBytes(VexaErrorInfo* error, const void* source, int32_t length) override {
    fInner->WriteBytes(error, source, length);
  }
  void WriteCString(VexaErrorInfo* error, const char* text) override {
    fInner->WriteCString(error, text);
  }
  void WritePString(VexaErrorInfo* error, const uint8_t* lengthAndText) override {
    fInner->WritePString(error, lengthAndText);
  }
  void WriteInt8(VexaErrorInfo* error, int8_t value) override { fInner->WriteInt8(error, value); }
  void WriteUInt8(VexaErrorInfo* error, uint8_t value) override {
    fInner->WriteUInt8(error, value);
  }
  void WriteInt32(VexaErrorInfo* error, int32_t value) override {
    fInner->WriteInt32(error, value);
  }
  void WriteInt64(VexaErrorInfo* error, int64_t value) override {
    fInner->WriteInt64(error, value);
  }
  void WriteDoubleText(VexaErrorInfo* error, double value) override {
    fInner->WriteDoubleText(error, value);
  }
  void WriteDouble(VexaErrorInfo* error, double value) override {
    fInner->WriteDouble(error, value);
  }
  void ReadBytes(VexaErrorInfo* error, void* destination, int32_t length) override {
    fInner->ReadBytes(error, destination, length);
  }
  void ReadCString(VexaErrorInfo* error, char* destination, int32_t capacity) override {
    fInner->ReadCString(error, destination, capacity);
  }
  void ReadPString(VexaErrorInfo* error, uint8_t* destination) override {
    fInner->ReadPString(error, destination);
  }
  int32_t ReadInt8(VexaErrorInfo* error) override { return fInner->ReadInt8(error); }
  int32_t ReadUInt8(VexaErrorInfo* error) override { return fInner->ReadUInt8(error); }
  int32_t ReadInt16(VexaErrorInfo* error) override { return fInner->ReadInt16(error); }
  int32_t ReadInt32(VexaErrorInfo* error) override { return fInner->ReadInt32(error); }
  int64_t ReadInt64(VexaErrorInfo* error) override { return fInner->ReadInt64(error); }
  double ReadDoubleText(VexaErrorInfo* error) override { return fInner->ReadDoubleText(error); }
  double ReadDouble(VexaErrorInfo* error) override { return fInner->ReadDouble(error); }

  std::vector<std::string> log;

 private:
  bool Refuse(const char* step, VexaErrorInfo* error) {
    if (fFailing != step) return false;
    error->code = 13;
    std::snprintf(error->text3, sizeof error->text3, "refused %s", step);
    return true;
  }

  MemoryVexaStream* fInner = MemoryVexaStream::Create();
  std::string fFailing;
  int32_t fRefs = 1;
};

}  // namespace

// A factory preset in the host's own file format goes to the host library, which fills the
// settings list; the effect then takes it as it takes any list.
TEST_F(Effects, FactoryHostPresetLoadsThroughTheHostLibrary) {
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  ASSERT_NE(nullptr, dir);
  const fs::path file = Environment::presets_ / "Host Init.preset";
  fs::copy_file(fs::path(dir) / "testdata" / "presets" / "TestProduct.preset", file,
                fs::copy_options::overwrite_existing);
  ZunPlugin* fresh = new ZunPlugin(MakeTestProduct());
  ASSERT_EQ(1, fresh->GetPresetCount());
  Text name;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  fresh->GetPresetName(&error, 0, &name.record);
  EXPECT_EQ("Host Init", name.str());
  // The host tells its library which class the stream is for.
  StreamRef settings;
  HostModel::Get().TagSettingsStream(settings.s, kMakerCode, kProductCode);
  int32_t out = -1;
  fresh->LoadPreset(&error, 0, settings.s, &out);
  HostModel::Get().UntagSettingsStream(settings.s);
  ASSERT_EQ(0, +error.code) << error.text3;

  IZunEffect* face = fresh->CreateEffect(&error, kStereoVariant, 0);
  ASSERT_NE(nullptr, face);
  IZunEffectSettings* target = static_cast<ZunEffect*>(face)->GetSettings();
  ApplySettingsList(target, settings.s);
  auto* pub = static_cast<IZunEffectPublicSettingsAPI*>(static_cast<ZunEffect*>(face));
  for (auto [id, v] : {std::pair{kGain, 1.5}, std::pair{kPan, -0.25}}) {
    double now = -1;
    pub->GetParameterValue(id, &now);
    EXPECT_EQ(v, now) << id;
  }
  EXPECT_TRUE(target->IsBypassed());
  face->Release();
  fresh->Release();
  fs::remove(file);
}

// User presets whose file or folder names are not UTF-8 read the same as wide text ("Caf"),
// yet each is listed and loads from its own file.
TEST_F(Effects, UserPresetsNamedOutsideUtf8ListAndLoad) {
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  ASSERT_NE(nullptr, dir);
  IZunEffectUserPresetMgr* presets = nullptr;
  ASSERT_TRUE(plugin_->TypedQuery(9, nullptr, &presets));
  Text folder;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  presets->GetUserPresetFolder(&error, &folder.record, true);
  const fs::path root = folder.str();
  const fs::path fixture = fs::path(dir) / "testdata" / "presets" / "TestProduct.preset";
  for (const char* relative : {"Caf\xE9/Soft.preset", "Caf\xE8/Soft.preset", "Dark\xE9.preset"}) {
    fs::create_directories((root / relative).parent_path());
    fs::copy_file(fixture, root / relative, fs::copy_options::overwrite_existing);
  }
  presets->MarkPresetsDirty();
  ASSERT_EQ(3, presets->GetUserPresetCount(&error, 0, 0));

  IZunEffect* face = plugin_->CreateEffect(&error, kStereoVariant, 0);
  ASSERT_NE(nullptr, face);
  auto* pub = static_cast<IZunEffectPublicSettingsAPI*>(static_cast<ZunEffect*>(face));
  for (int32_t i = 0; i < 3; ++i) {
    pub->SetParameterValue(kGain, 0.0);
    StreamRef settings;
    HostModel::Get().TagSettingsStream(settings.s, kMakerCode, kProductCode);
    int32_t out = -1;
    error = VexaCOM::FreshErrorInfo();
    presets->LoadUserPreset(&error, i, settings.s, &out);
    HostModel::Get().UntagSettingsStream(settings.s);
    ASSERT_EQ(0, +error.code) << i << ": " << error.text3;
    ApplySettingsList(static_cast<ZunEffect*>(face)->GetSettings(), settings.s);
    double gain = -1;
    pub->GetParameterValue(kGain, &gain);
    EXPECT_EQ(1.5, gain) << i;
  }
  face->Release();
  presets->Release();
  fs::remove_all(root);
}

// Writing a native factory preset into the host's stream: opened for writing, written,
// closed; a host error at any step reaches the host's error block, and a failed write still
// closes the stream.
TEST_F(Effects, FactoryPresetLoadReportsEachHostStep) {
  const fs::path file = Environment::presets_ / "Init.vexapreset";
  WriteNativePreset(plugin_, file, {});
  // The host need not have asked for the count first.
  ZunPlugin* fresh = new ZunPlugin(MakeTestProduct());
  struct Row {
    const char* failing;
    std::vector<std::string> log;
  };
  const Row rows[] = {{"", {"open 2", "close"}},
                      {"open", {"open 2"}},
                      {"write", {"open 2", "close"}},
                      {"close", {"open 2", "close"}}};
  for (const Row& r : rows) {
    RefusingStream stream(r.failing);
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    int32_t out = -1;
    fresh->LoadPreset(&error, 0, &stream, &out);
    EXPECT_EQ(r.log, stream.log) << r.failing << ": " << error.text3;
    if (*r.failing) {
      EXPECT_EQ(13, +error.code) << r.failing;
      EXPECT_EQ(std::string("refused ") + r.failing, error.text3);
    } else {
      EXPECT_EQ(0, +error.code) << error.text3;
      EXPECT_EQ(0, out);
    }
  }
  fresh->Release();
  fs::remove(file);
}

namespace {

// A product that takes the class-level override (typed query 1).
class OverridingPlugin : public ZunPlugin {
 public:
  using ZunPlugin::ZunPlugin;

 protected:
  bool ClassOverride() override { return true; }
};

}  // namespace

// From host level 4 the class-level override drops a variant's inputs and adds its outputs
// once more to the extra outputs; below level 4, or without the override, nothing changes.
TEST_F(Effects, HostLevelFourAndTheClassOverride) {
  struct Row {
    bool override;
    bool hostAnswers;
    int32_t level;
    int32_t inputs;  // of the mono-to-stereo variant
    int32_t extra;
  };
  const Row rows[] = {{false, true, 4, 1, 1},
                      {true, true, 3, 1, 1},
                      {true, false, 4, 1, 1},
                      {true, true, 4, 0, 3},
                      {true, true, 9, 0, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.override << " " << r.hostAnswers << " " << r.level);
    HostModel::Get().SetHookAnswers(kZunHookHostLevel, r.hostAnswers);
    HostModel::Get().SetHookValue(kZunHookHostLevel, r.level);
    ZunPlugin* plugin =
        r.override ? new OverridingPlugin(MakeTestProduct()) : new ZunPlugin(MakeTestProduct());
    uint8_t answer = 9;
    EXPECT_TRUE(plugin->TypedQuery(1, nullptr, &answer));
    EXPECT_EQ(r.override ? 1 : 0, answer);
    int32_t in = -1, outputs = -1;
    EXPECT_EQ(1, plugin->GetVariantChannels(kMonoToStereoVariant, &in, &outputs));
    EXPECT_EQ(r.inputs, in);
    EXPECT_EQ(2, outputs);
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    IZunEffect* effect = plugin->CreateEffect(&error, kMonoToStereoVariant, 0);
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(r.extra, effect->GetExtraOutputCount());
    effect->Release();
    plugin->Release();
  }
}

namespace {

// A processing context that answers nothing: buffers come from the host library.
class SilentContext : public IZunProcessingContext {
 public:
  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return ++refs; }
  int32_t Release() override { return --refs; }
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  bool BindSideChainChannel(int32_t, int32_t) override { return false; }
  float* GetSideChainBuffer(VexaErrorInfo*, int32_t, uint32_t*) override { return nullptr; }
  bool Query(int32_t, intptr_t, void*) override { return false; }
  int32_t refs = 1;
};

}  // namespace

TEST_F(Effects, ProcessorsComeAndGoWithTheirBuffers) {
  ZunRenderer* e = Create(kMonoToStereoVariant);
  SilentContext context;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectProc* proc = Face(e)->CreateProc(&error, &context, 2);
  ASSERT_NE(nullptr, proc);
  EXPECT_EQ(0, +error.code);
  EXPECT_EQ(2, context.refs) << "the processor holds the context";
  EXPECT_EQ(Face(e), proc->GetEffect());
  EXPECT_EQ(0, e->GetKernel().GetProcessingMode()) << "mode 2 on an open effect is mode 0";
  EXPECT_TRUE(e->GetKernel().IsActive());
  EXPECT_EQ(1, HostModel::Get().OutstandingBuffers()) << "one buffer per input channel";
  int32_t answer = 0;
  EXPECT_TRUE(proc->Query(2, 0, &answer));
  EXPECT_EQ(-1, answer);
  EXPECT_FALSE(proc->Query(5, 0, &answer));
  uint32_t status = 0;
  EXPECT_EQ(nullptr, proc->TakeAuxOutput(&error, 0, &status));
  EXPECT_EQ(-1, +error.code) << "no aux output 0";

  // The host may let the effect go first: the processor keeps it until it goes itself.
  Face(e)->Release();
  EXPECT_EQ(1u, plugin_->GetLiveEffects().size());
  proc->Release();
  EXPECT_TRUE(plugin_->GetLiveEffects().empty());
  EXPECT_EQ(1, context.refs);
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
  EXPECT_EQ(0, HostModel::Get().BufferErrors());

  ZunRenderer* closed = Create();
  Face(closed)->Close(0, 0, 0);
  proc = Face(closed)->CreateProc(&error, &context, 2);
  ASSERT_NE(nullptr, proc);
  EXPECT_EQ(2, closed->GetKernel().GetProcessingMode());
  proc->Release();
  Face(closed)->Release();
}
