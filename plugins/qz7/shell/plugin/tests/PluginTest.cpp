// The class object, effect, settings and processor in process, as the host drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SynthDefFixture.h"
#include "core/com/HostText.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/processor/ZunEffectProc.h"
#include "core/settings/ZunByteStream.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/HostServices.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/SynthKernel.h"
#include "qz7/shell/plugin/EffectVariantInfoTemplate.h"
#include "qz7/shell/plugin/HandyZunEffectClass.h"
#include "qz7/shell/plugin/HandyZunEffectSettings.h"
#include "qz7/shell/plugin/SynthEffect.h"
#include "qz7/shell/variant/ZunParameterMgr.h"
#include "win/Clock.h"

// The framework's registry needs the product's registration; these tests make the class
// themselves.
VEXA_PRODUCT_REGISTRATION(qz7::RegisterQZ7Plugin)

namespace {

using namespace qz7;
using vexahost::HostModel;

class Plugin : public ::testing::Test {
 protected:
  void SetUp() override {
    HostModel::Get().Reset();
    deftest::SynthDef();
    cls = NewSynthEffectClass();
    cls->SetHostHandle(7);
  }
  void TearDown() override {
    cls->COMRelease();
    HostModel::Get().Reset();
  }
  // One reference, for the test.
  SynthEffect* NewEffect() {
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    IZunEffect* face = cls->CreateEffect(&error, 2, 0);
    EXPECT_EQ(int32_t(error.code), 0);
    return dynamic_cast<SynthEffect*>(static_cast<VexaPluginFramework::ZunEffect*>(face));
  }
  static std::string Text(const WideString& w) { return std::string(w.begin(), w.end()); }
  // Typed query 16: the value a text names, if the class reads one.
  std::optional<float> Parse(int32_t id, const std::string& text) {
    std::string bytes = text;
    HostTextRecord record{bytes.data(), 1, static_cast<int32_t>(bytes.size() + 1)};
    ZunParamTextQuery query{&record, id, 0.0f, 0};
    if (!cls->TypedQuery(16, nullptr, &query) || !query.valid) return std::nullopt;
    return query.value;
  }

  SynthEffectClass* cls = nullptr;
};

TEST_F(Plugin, ClassAnswersFromItsVariant) {
  int32_t maker = 0, product = 0;
  cls->GetCodes(&maker, &product);
  EXPECT_EQ(maker, 0x56657861);    // 'Vexa'
  EXPECT_EQ(product, 0x515A3721);  // 'QZ7!'
  char name[64] = {};
  HostTextRecord record{name, 1, sizeof name};
  cls->GetName(&record);
  EXPECT_STREQ(name, "QZ7");
  for (int32_t index : {0, 1}) {
    HostTextRecordList list{};
    char room[HostTextRecordList::kCapacity][64] = {};
    for (int i = 0; i < HostTextRecordList::kCapacity; ++i) list.records[i] = {room[i], 1, 64};
    ASSERT_TRUE(cls->TypedQuery(15, &index, &list));
    EXPECT_EQ(list.count, index == 0 ? 1 : 0) << index;
    if (list.count == 1) {
      EXPECT_EQ(Text(ReadHostText(list.records[0])), "Synth");
    }
  }
  EXPECT_EQ(cls->GetParameterCount(), 3758);
  EXPECT_EQ(cls->GetParameterID(20), 0);
  EXPECT_EQ(cls->GetParameterID(0), 16387);
  ASSERT_EQ(cls->GetVariantCount(), 1);
  EXPECT_EQ(cls->GetVariantIDAt(0), 2);
  int32_t inputs = -1, outputs = -1;
  EXPECT_EQ(cls->GetVariantChannels(2, &inputs, &outputs), 1);
  EXPECT_EQ(inputs, 0);
  EXPECT_EQ(outputs, 2);
  int32_t bypass = 0;
  EXPECT_FALSE(cls->GetBypassParameter(&bypass));
  uint8_t instrument = 0;
  int32_t managerInteger = 0, channels = 0, key = 2;
  EXPECT_TRUE(cls->TypedQuery(1, nullptr, &instrument));
  EXPECT_TRUE(cls->TypedQuery(7, nullptr, &managerInteger));
  EXPECT_TRUE(cls->TypedQuery(10, &key, &channels));
  EXPECT_EQ(instrument, 1);
  EXPECT_EQ(managerInteger, 1);
  EXPECT_EQ(channels, 2);
  // The answers every class of the framework gives.
  for (auto [type, answer] : std::vector<std::pair<int32_t, int32_t>>{{3, 33}, {12, 1}, {13, 0}}) {
    int32_t value = -1;
    EXPECT_TRUE(cls->TypedQuery(type, nullptr, &value));
    EXPECT_EQ(value, answer) << type;
  }
  // The host's buses reach the side-chain menus on event 8.
  HostModel::Get().SetBuses({"In 1", "In 2", "In 3", "In 4"});
  cls->HandleClassEvent(8);
  EXPECT_EQ(GetBusMenu()->Count(), 5);
}

// Typed query 16: a text read back gives a value whose text is that text again.
TEST_F(Plugin, ValueTextsReadBack) {
  auto text = [&](int32_t id, double value) {
    char room[256] = {};
    HostTextRecord record{room, 1, sizeof room};
    cls->GetValueText(id, value, &record);
    return std::string(room);
  };
  struct Case {
    int32_t id;
    const char* text;
    float value;
  } cases[] = {{1000, "Digital Sawtooth", 3}, {1008, "on", 1},
               {1107, "-6 dB", -6},           {1107, "-6", -6},
               {16384, "Show LFO 4", 3},      {0, "12", 12}};
  for (const Case& c : cases) {
    const auto v = Parse(c.id, c.text);
    ASSERT_TRUE(v) << c.id << " " << c.text;
    EXPECT_EQ(*v, c.value) << c.id << " " << c.text;
  }
  // A number between two shown values reads as the nearer one.
  for (auto [shown, near] : std::vector<std::pair<std::string, std::string>>{
           {"37.3 %", "37 %"}, {"37.8%", "38 %"}, {"150 %", "100 %"}}) {
    const auto v = Parse(1005, shown);
    ASSERT_TRUE(v) << shown;
    EXPECT_EQ(text(1005, *v), near) << shown;
  }
  for (auto [id, bad] : std::vector<std::pair<int32_t, std::string>>{
           {1000, "Banana"}, {1107, "loud"}, {1107, ""}, {123456789, "1"}})
    EXPECT_FALSE(Parse(id, bad)) << id << " " << bad;

  // Round trips over a spread of the class's parameters, at both ends, the default and the
  // middle of each range.
  int checked = 0;
  for (int32_t i = 0; i < cls->GetParameterCount(); i += 29) {
    const int32_t id = cls->GetParameterID(i);
    double lo = 0, hi = 0, mid = 0, def = 0;
    cls->GetParameterRange(id, &lo, &hi, &mid, &def);
    for (double v : {lo, hi, def, (lo + hi) / 2}) {
      const std::string shown = text(id, v);
      if (shown.empty()) continue;
      const auto back = Parse(id, shown);
      ASSERT_TRUE(back) << id << " \"" << shown << "\"";
      EXPECT_EQ(text(id, *back), shown) << id << " at " << v;
      ++checked;
    }
  }
  EXPECT_GT(checked, 300);
}

// A typed number that the display rounds to is the value that shows it, not the edge of the
// values that round to it; a number at an end of the range is that end.
TEST_F(Plugin, TypedNumbersAreTheValuesTheyName) {
  // 1003 keeps cents and shows semitones with two decimals; 19 shows its value in whole percent.
  const struct {
    int32_t id;
    const char* text;
    float value;
  } cases[] = {{1003, "12", 1200},
               {1003, "12.5 semitones", 1250},
               {1003, "-59.99", -5999},
               {1003, "84", 8400},
               {1003, "-60", -6000},
               {19, "50%", 50},
               {19, "-37.6 %", -38},
               {19, "150%", 150},
               // a decimal comma is the decimal point
               {1003, "12,5", 1250},
               {1003, "-6,25 semitones", -625},
               {19, "-37,6 %", -38}};
  for (const auto& c : cases) {
    const auto v = Parse(c.id, c.text);
    ASSERT_TRUE(v) << c.id << " " << c.text;
    EXPECT_EQ(*v, c.value) << c.id << " " << c.text;
  }
}

TEST_F(Plugin, SettingsAreTheParametersInHostStreams) {
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  IZunEffectSettings* settings = effect->GetSettings();
  const auto& definitions = effect->GetVariant().Definitions();
  EXPECT_EQ(settings->GetSettingCount(), static_cast<int32_t>(definitions.size()));
  EXPECT_EQ(static_cast<int32_t>(settings->GetSettingID(0)), definitions.front().first);
  EXPECT_FALSE(settings->IsBypassed());
  settings->SetBypassed(true);
  EXPECT_FALSE(settings->IsBypassed());

  // Written as a float; read back into a second effect, the value follows at once.
  const int32_t id = 1100;
  double range[4] = {};
  ASSERT_TRUE(effect->GetVariant().GetRange(id, range));
  const double wanted = range[1];
  ASSERT_EQ(effect->SetParameterValue(id, wanted), 0);
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  vexahost::MemoryVexaStream* stream = vexahost::MemoryVexaStream::Create();
  settings->WriteSetting(&error, id, stream);
  ASSERT_EQ(int32_t(error.code), 0);
  const std::vector<uint8_t> bytes = stream->Bytes();
  EXPECT_EQ(bytes.size(), 4u);
  stream->Release();

  SynthEffect* other = NewEffect();
  double before = 0;
  ASSERT_EQ(other->GetParameterValue(id, &before), 0);
  ASSERT_NE(before, wanted);
  auto read = [&](int32_t setting) {
    vexahost::MemoryVexaStream* in =
        vexahost::MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size()));
    VexaErrorInfo e = VexaCOM::FreshErrorInfo();
    other->GetSettings()->ReadSetting(&e, static_cast<int32_t>(bytes.size()), setting, 0, in);
    in->Release();
    return int32_t(e.code);
  };
  EXPECT_EQ(read(123456789), 0);  // no such parameter: nothing changes
  double after = 0;
  other->GetParameterValue(id, &after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(read(id), 0);
  other->GetParameterValue(id, &after);
  EXPECT_EQ(after, wanted);
  // Public status answers: none with that identifier.
  double value = 0;
  EXPECT_EQ(other->GetParameterValue(123456789, &value), 1);
  other->COMRelease();
  effect->COMRelease();
}

// A host keeps a continuous value (type 12) as a double and hands it back in 8 bytes, as when
// it loads its own preset file; stepped values come as our own 4 bytes.
TEST_F(Plugin, ContinuousSettingsTakeTheHostsDouble) {
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  struct Case {
    int32_t id;
    std::vector<uint8_t> bytes;
    double wanted;
  };
  auto doubleBytes = [](double d) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
  };
  auto floatBytes = [](float f) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &f, 4);
    return b;
  };
  auto intBytes = [](int32_t i) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &i, 4);
    return b;
  };
  const Case cases[] = {
      {5, doubleBytes(-100.0), -100.0},            // Note Gate Threshold, a double
      {13, doubleBytes(0.2791), double(0.2791f)},  // Portamento Time
      {5, floatBytes(-80.0f), -80.0},              // our own float still reads
      {0, intBytes(17), 17.0},                     // Polyphony, stepped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("setting " + std::to_string(c.id) + ", " + std::to_string(c.bytes.size()) +
                 " bytes");
    vexahost::MemoryVexaStream* in =
        vexahost::MemoryVexaStream::Create(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    effect->GetSettings()->ReadSetting(&error, static_cast<int32_t>(c.bytes.size()), c.id, 0, in);
    in->Release();
    EXPECT_EQ(int32_t(error.code), 0);
    double value = 0;
    ASSERT_EQ(effect->GetParameterValue(c.id, &value), 0);
    EXPECT_EQ(value, c.wanted);
  }
  effect->COMRelease();
}

// A saved state may carry settings this instance does not know, of any length (a later
// version's, another layout's): each is passed over without an error, so that the host goes
// on restoring the settings after it.
TEST_F(Plugin, UnknownSettingsOfAnyLengthArePassedOver) {
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  double before = 0;
  ASSERT_EQ(effect->GetParameterValue(1100, &before), 0);
  for (const int32_t id : {123456789, -5, 2000000}) {
    for (const int32_t length : {0, 4, 4097, 70000}) {
      SCOPED_TRACE("setting " + std::to_string(id) + ", " + std::to_string(length) + " bytes");
      const std::vector<uint8_t> bytes(static_cast<size_t>(length), 0xFF);
      vexahost::MemoryVexaStream* in =
          vexahost::MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size()));
      VexaErrorInfo error = VexaCOM::FreshErrorInfo();
      effect->GetSettings()->ReadSetting(&error, length, id, 0, in);
      EXPECT_EQ(int32_t(error.code), 0);
      EXPECT_EQ(in->GetPosition(), length);
      in->Release();
    }
  }
  double after = 0;
  effect->GetParameterValue(1100, &after);
  EXPECT_EQ(after, before);
  effect->COMRelease();
}

// A preset file is the native preset container: what follows its payload is ignored, as every
// reader of that container does; a payload cut short is refused and nothing reaches the host.
TEST_F(Plugin, PresetFilesIgnoreWhatFollowsThePayload) {
  IZunEffectUserPresetMgr* presets = nullptr;
  ASSERT_TRUE(cls->TypedQuery(ZunClassQuery::kUserPresetMgr, nullptr, &presets));
  ASSERT_NE(presets, nullptr);
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  vexahost::MemoryVexaStream* list = vexahost::MemoryVexaStream::Create();
  list->Open(&e, 2);
  list->WriteInt16(&e, 1);
  list->WriteInt8(&e, 0);
  list->WriteInt32(&e, 1100);
  list->WriteInt32(&e, 4);
  list->WriteInt32(&e, 0x3F000000);
  vexahost::MemoryVexaStream* saved = vexahost::MemoryVexaStream::Create();
  presets->SavePresetToFile(&e, list, 0, saved);
  ASSERT_EQ(int32_t(e.code), 0);
  const std::vector<uint8_t> file = saved->Bytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool read;
  } cases[] = {
      {"as saved", file, true},
      {"with bytes after it",
       [&] {
         std::vector<uint8_t> more = file;
         more.insert(more.end(), {'t', 'a', 'i', 'l'});
         return more;
       }(),
       true},
      {"cut short", std::vector<uint8_t>(file.begin(), file.end() - 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vexahost::MemoryVexaStream* in =
        vexahost::MemoryVexaStream::Create(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    vexahost::MemoryVexaStream* settings = vexahost::MemoryVexaStream::Create();
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    ZunPresetTypeRecord type{};
    int32_t out = -1;
    presets->GetPresetFromFile(&error, in, &type, settings, &out);
    EXPECT_EQ(error.code == 0, c.read);
    EXPECT_EQ(settings->Bytes(), c.read ? list->Bytes() : std::vector<uint8_t>());
    settings->Release();
    in->Release();
  }
  saved->Release();
  list->Release();
  presets->Release();
}

// The engine runs only while the host processes: a save made meanwhile runs at once on the
// caller's thread instead of waiting for a render that never comes.
TEST_F(Plugin, EngineRunsOnlyWhileTheHostProcesses) {
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  SynthKernel& kernel = effect->GetKernel();
  EXPECT_FALSE(kernel.GetGlue()->IsStarted());
  effect->HandleEffectEvent(1);  // a new sample rate restarts the engine inside the kernel
  EXPECT_FALSE(kernel.GetGlue()->IsStarted());

  vexahost::HostProcessingContext context;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
  ASSERT_NE(proc, nullptr);
  EXPECT_TRUE(kernel.GetGlue()->IsStarted());
  EXPECT_TRUE(kernel.IsProcessing());
  proc->Release();
  EXPECT_FALSE(kernel.GetGlue()->IsStarted());
  EXPECT_FALSE(kernel.IsProcessing());

  EXPECT_TRUE(kernel.SaveProgramAs(0, 5, u"Kept"));
  WideString name;
  EXPECT_TRUE(kernel.GetProgramName(0, 5, name));
  EXPECT_EQ(Text(name), "Kept");
  effect->COMRelease();
}

// The name document reaches the host when processing starts, and at once while it runs.
TEST_F(Plugin, NameDocumentGoesToTheHostWhileProcessing) {
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  const void* self = static_cast<IZunEffect*>(effect);
  auto sent = [&] {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& d : vexahost::HostMidi::Get().NameDocuments())
      if (d.context == self) out.emplace_back(d.path, d.mode);
    return out;
  };
  effect->MidiNameDocumentChanged(u"/banks/Qz\u00e9.midnam");
  EXPECT_TRUE(sent().empty());

  vexahost::HostProcessingContext context;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
  ASSERT_NE(proc, nullptr);
  using Sent = std::vector<std::pair<std::string, int32_t>>;
  EXPECT_EQ(sent(), (Sent{{"/banks/Qz\xc3\xa9.midnam", 1}}));
  effect->MidiNameDocumentChanged(u"/banks/other.midnam");
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent().back().first, "/banks/other.midnam");
  proc->Release();

  effect->MidiNameDocumentChanged(u"/banks/late.midnam");
  EXPECT_EQ(sent().size(), 2u);
  effect->COMRelease();
}

TEST_F(Plugin, SoundChangesAreTouchedHostEdits) {
  win::fakeclock::Install();
  HostModel::Get().SetHookValue(8, 500);
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  // A ramped float parameter.
  int32_t id = 0;
  for (int32_t candidate : effect->GetVariant().GetHostParameterIDs())
    if (dynamic_cast<const TypedParameterDef<float>*>(
            effect->GetVariant().FindParameterDef(candidate))) {
      id = candidate;
      break;
    }
  double range[4] = {};
  ASSERT_TRUE(effect->GetVariant().GetRange(id, range));
  const auto low = static_cast<float>(range[0]), high = static_cast<float>(range[1]);
  double current = 0;
  effect->GetParameterValue(id, &current);

  HostModel::Get().ClearRampEdits();
  effect->ParameterChanged(id, static_cast<float>(current));  // the value it has: nothing
  EXPECT_EQ(effect->TouchCount(), 0u);
  effect->ParameterChanged(id, high);
  win::fakeclock::Advance(100);
  effect->ParameterChanged(id, low);
  const std::string begin = "begin " + std::to_string(id), end = "end " + std::to_string(id);
  auto count = [&](const std::string& what) {
    int n = 0;
    for (const std::string& edit : HostModel::Get().RampEdits())
      if (edit == what) ++n;
    return n;
  };
  EXPECT_EQ(count(begin), 1);
  win::fakeclock::Advance(499);
  effect->ReleaseTouches();
  EXPECT_EQ(count(end), 0);
  win::fakeclock::Advance(1);
  effect->ReleaseTouches();
  EXPECT_EQ(count(end), 1);
  EXPECT_EQ(effect->TouchCount(), 0u);
  double value = 0;
  effect->GetParameterValue(id, &value);
  EXPECT_EQ(static_cast<float>(value), low);
  effect->COMRelease();
  win::fakeclock::Uninstall();
}

// A fresh instance plays the store's first program: the sound announces its values at
// construction, they become the host's values (which a preset saves), and the first block
// sends them to the engine instead of the definitions' defaults. The announcement opens host
// edits that stay open for the touch time-out; another instance's open edits (or those of one
// gone meanwhile) on the shared definitions must not hold this instance's back.
TEST_F(Plugin, AFreshInstanceTakesTheFirstProgram) {
  const struct {
    int32_t id;
    float value;
  } cases[] = {{1008, 1}, {1000, 1}, {1203, 2400}, {1110, 0.25f}};
  VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
  def.CreateBank(0, u"First");
  {
    VEXA_QXR_Lumora::SoundPatch patch(def);
    for (const auto& c : cases) patch.GetSettings().SetScalarValue(c.id, c.value);
    patch.SaveAs(0, 0, u"Lead");
  }
  for (bool otherStaysOpen : {false, true}) {
    SCOPED_TRACE(otherStaysOpen ? "beside another open instance" : "after another instance");
    SynthEffect* other = NewEffect();
    ASSERT_NE(other, nullptr);
    if (!otherStaysOpen) other->COMRelease();
    SynthEffect* effect = NewEffect();
    ASSERT_NE(effect, nullptr);
    auto saved = [&](int32_t id) {
      VexaErrorInfo error = VexaCOM::FreshErrorInfo();
      vexahost::MemoryVexaStream* stream = vexahost::MemoryVexaStream::Create();
      effect->GetSettings()->WriteSetting(&error, id, stream);
      const std::vector<uint8_t> bytes = stream->Bytes();
      stream->Release();
      return bytes;
    };
    for (const auto& c : cases) {
      double range[4] = {}, value = 0;
      ASSERT_TRUE(effect->GetVariant().GetRange(c.id, range));
      ASSERT_NE(range[3], c.value) << c.id << ": the default would pass unseen";
      ASSERT_EQ(effect->GetParameterValue(c.id, &value), 0);
      EXPECT_EQ(value, c.value) << c.id;
      // The host stream holds a float or an int32, as the parameter's type is.
      const std::vector<uint8_t> bytes = saved(c.id);
      ASSERT_EQ(bytes.size(), 4u);
      float asFloat = 0;
      int32_t asInt = 0;
      std::memcpy(&asFloat, bytes.data(), 4);
      std::memcpy(&asInt, bytes.data(), 4);
      const bool isFloat = dynamic_cast<const TypedParameterDef<float>*>(
          effect->GetVariant().FindParameterDef(c.id));
      EXPECT_EQ(isFloat ? asFloat : static_cast<float>(asInt), c.value) << c.id;
    }

    vexahost::HostProcessingContext context;
    vexahost::HostTimeline timeline;
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
    ASSERT_NE(proc, nullptr);
    float* buffers[2] = {};
    uint64_t status[2] = {};
    for (int block = 0; block < 3; ++block) {
      proc->Render(&error, buffers, status, &timeline);
      timeline.Advance(HostModel::Get().BlockSize());
    }
    EXPECT_EQ(int32_t(error.code), 0);
    VEXA_QXR_Lumora::SoundInterface* sound = effect->GetKernel().GetSoundInterface();
    for (const auto& c : cases) EXPECT_EQ(sound->GetParameterValue(c.id), c.value) << c.id;
    proc->Release();
    effect->COMRelease();
    if (otherStaysOpen) other->COMRelease();
  }
}

TEST_F(Plugin, ProgramChangeSetsTheProgramValue) {
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  effect->ProgramChanged(300, 200, u"Bank", u"Program");
  EXPECT_EQ(effect->GetParameterMgr().GetTable().GetTypedById<int32_t>(kBank).GetValue(),
            300 * 256 + 72);
  EXPECT_EQ(Text(effect->GetKernel().GetCurrentProgramName()), "Program");
  effect->COMRelease();
}

// The processor takes its channel format from the host's bus format when it is made, and
// again when the host handle changes.
TEST_F(Plugin, ProcessorChannelFormatFollowsTheHost) {
  HostModel& host = HostModel::Get();
  host.SetHookAnswers(kZunHookFrameRateKind, true);
  host.SetHookAnswers(kZunHookFrameRateSubKind, true);
  host.SetHookValue(kZunHookFrameRateKind, 3);
  host.SetHookValue(kZunHookFrameRateSubKind, 2);
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  vexahost::HostProcessingContext context;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
  ASSERT_NE(proc, nullptr);
  auto* base = static_cast<VexaPluginFramework::ZunEffectProc*>(proc);
  EXPECT_EQ((VexaPluginFramework::ChannelFormatValue{5, 3}), base->GetChannelFormat());
  host.SetHookValue(kZunHookFrameRateKind, 5);
  host.SetHookValue(kZunHookFrameRateSubKind, 3);
  base->HandleEvent(ZunProcEvent::kHostHandleChanged, 0, 0);
  EXPECT_EQ((VexaPluginFramework::ChannelFormatValue{6, 2}), base->GetChannelFormat());
  host.SetHookAnswers(kZunHookFrameRateKind, false);
  base->HandleEvent(ZunProcEvent::kHostHandleChanged, 0, 0);
  EXPECT_EQ((VexaPluginFramework::ChannelFormatValue{0, 2}), base->GetChannelFormat());
  proc->Release();
  effect->COMRelease();
}

TEST_F(Plugin, SideChainSelectorsRouteHostBuses) {
  HostModel::Get().SetBuses({"1", "2", "3", "4", "5", "6", "7", "8"});
  SynthEffect* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  vexahost::HostProcessingContext context;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
  ASSERT_NE(proc, nullptr);
  using Bound = std::vector<std::pair<int32_t, int32_t>>;
  auto since = [&](size_t from) {
    return Bound(context.boundChannels.begin() + static_cast<long>(from),
                 context.boundChannels.end());
  };
  size_t mark = context.boundChannels.size();
  ASSERT_EQ(effect->SetParameterValue(kBusFormat, 1), 0);
  ASSERT_EQ(effect->SetParameterValue(kBusNumber, 4), 0);
  // Format first (no bus yet: only the detach), then bus 4 stereo: 4 and 5.
  EXPECT_EQ(since(mark), (Bound{{-1, 0}, {-1, 0}, {-1, 1}, {4, 0}, {5, 1}}));
  mark = context.boundChannels.size();
  ASSERT_EQ(effect->SetParameterValue(kBusNumber, -1), 0);
  EXPECT_EQ(since(mark), (Bound{{-1, 0}, {-1, 1}}));
  // B mono on bus 2, then event 8 forgets the cache: the same choice connects again.
  ASSERT_EQ(effect->SetParameterValue(kEnvFollowerBusNumber, 2), 0);
  mark = context.boundChannels.size();
  effect->HandleEffectEvent(8);
  effect->RouteSideChain(1);
  EXPECT_EQ(since(mark), (Bound{{-1, 2}, {2, 2}}));
  proc->Release();
  effect->COMRelease();
}

}  // namespace
