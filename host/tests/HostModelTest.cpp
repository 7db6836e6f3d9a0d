#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/com/HostText.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/IZunEffectAutomationMgr.h"
#include "host/IZunHostPresetMgr.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"

using vexahost::HostModel;

class HostModelTest : public ::testing::Test {
 protected:
  void SetUp() override { HostModel::Get().Reset(); }
};

TEST_F(HostModelTest, BuffersAreCountedAndBadFreesAreErrors) {
  auto& host = HostModel::Get();
  host.SetBlockSize(64);
  VexaErrorInfo err{};
  float* a = ZunEffectHelper_AllocateBuffer(nullptr, &err);
  float* b = ZunEffectHelper_AllocateBuffer(nullptr, &err);
  ASSERT_TRUE(a && b);
  a[63] = 1.0f;  // one whole block
  EXPECT_EQ(2, host.OutstandingBuffers());
  ZunEffectHelper_FreeBuffer(nullptr, a);
  EXPECT_EQ(1, host.OutstandingBuffers());
  ZunEffectHelper_FreeBuffer(nullptr, a);
  float stray[4];
  ZunEffectHelper_FreeBuffer(nullptr, stray);
  EXPECT_EQ(2, host.BufferErrors());
  ZunEffectHelper_FreeBuffer(nullptr, b);
  EXPECT_EQ(0, host.OutstandingBuffers());
}

TEST_F(HostModelTest, HookAnswersAndSilence) {
  int32_t v[2] = {};
  EXPECT_TRUE(ZunEffectHelper_Hook(0, kZunHookHostVersion, nullptr, v));
  EXPECT_EQ(8, v[0]);
  HostModel::Get().SetVersion(7, 1);
  ZunEffectHelper_Hook(0, kZunHookHostVersion, nullptr, v);
  EXPECT_EQ(7, v[0]);
  EXPECT_EQ(1, v[1]);
  int32_t level = -1;
  EXPECT_TRUE(ZunEffectHelper_Hook(7, kZunHookClassValue, nullptr, &level));
  EXPECT_EQ(500, level);
  HostModel::Get().SetHookAnswers(kZunHookHostVersion, false);
  EXPECT_FALSE(ZunEffectHelper_Hook(0, kZunHookHostVersion, nullptr, v));
  EXPECT_FALSE(ZunEffectHelper_Hook(0, 999, nullptr, v));

  char text[] = "hello host";
  HostTextRecord rec{text, 1, sizeof text};
  EXPECT_TRUE(ZunEffectHelper_Hook(0, kZunHookTextToHost, &rec, nullptr));
  ASSERT_EQ(1u, HostModel::Get().TextsFromPlugins().size());
  EXPECT_EQ("hello host", HostModel::Get().TextsFromPlugins()[0]);

  char small[4];
  HostTextRecord out{small, 0, sizeof small};
  HostModel::Get().SetHostText("vexahost");
  EXPECT_TRUE(ZunEffectHelper_Hook(0, kZunHookHostText, nullptr, &out));
  EXPECT_STREQ("vex", small);
}

// Records what the host schedules; every other slot is idle.
class SchedulingAutomation final : public IZunEffectAutomationMgr {
 public:
  struct Call {
    int32_t id;
    float value;
    double time;
  };
  std::vector<Call> calls;
  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return ++fRefs; }
  int32_t Release() override { return --fRefs; }
  void SetMarked(int32_t, bool) override {}
  bool IsMarked(int32_t) override { return false; }
  void ClearScheduled() override {}
  void ClearScheduledFrom(double) override {}
  bool IsTouched(int32_t) override { return false; }
  void SetTouched(int32_t, bool) override {}
  void SetBlocked(int32_t, bool) override {}
  void SetValue(int32_t, float) override {}
  float GetValueAgain(int32_t) override { return 0.0f; }
  void ScheduleValue(int32_t id, float value, double time) override {
    calls.push_back({id, value, time});
  }
  void Unused14() override {}
  float GetValue(int32_t) override { return 0.0f; }
  bool HandleMessage(int32_t, const int32_t*, void*) override { return false; }

 private:
  int32_t fRefs = 1;
};

TEST_F(HostModelTest, SteppedParametersWithoutRampsTakeScheduledValues) {
  ZunRampSet* set = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
  ASSERT_TRUE(set);
  VexaErrorInfo err{};
  ZunEffectRampSet_AddRamp(set, &err, 1, 0.5f);
  EXPECT_FALSE(HostModel::SchedulesValues(set, 2));  // no manager yet
  SchedulingAutomation automation;
  const int32_t stepped[] = {2, 3};
  ZunEffectRampSet_RegisterAutomationMgr(set, &automation, stepped, 2);
  const struct {
    int32_t id;
    bool scheduled;
  } cases[] = {{1, false}, {2, true}, {3, true}, {4, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.scheduled, HostModel::SchedulesValues(set, c.id)) << c.id;
    HostModel::ScheduleValue(set, c.id, 1.0f, 700.0 + c.id);
  }
  ASSERT_EQ(2u, automation.calls.size());
  EXPECT_EQ(2, automation.calls[0].id);
  EXPECT_FLOAT_EQ(1.0f, automation.calls[0].value);
  EXPECT_DOUBLE_EQ(702.0, automation.calls[0].time);
  EXPECT_EQ(3, automation.calls[1].id);
  EXPECT_FALSE(HostModel::SchedulesValues(nullptr, 2));
  ZunEffectRampSet_Delete(set);
}

TEST_F(HostModelTest, RampSetsAndScriptedSlices) {
  ZunRampSet* set = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
  ASSERT_TRUE(set);
  VexaErrorInfo err{};
  ZunEffectRampSet_AddRamp(set, &err, 10, 0.5f);
  ZunEffectRampSet_AddRamp(set, &err, 20, -1.0f);
  EXPECT_EQ(0, +err.code);
  EXPECT_FLOAT_EQ(0.5f, ZunEffectRampSet_GetCurrentRampValue(set, 10));

  ZunEffectRampSet_SetOverride(set, 10, true);
  EXPECT_TRUE(ZunEffectRampSet_IsOverridden(set, 10));
  ZunEffectRampSet_SetOverrideValue(set, 10, 0.25f);
  EXPECT_FLOAT_EQ(0.25f, ZunEffectRampSet_GetCurrentRampValue(set, 10));
  ZunEffectRampSet_SetOverride(set, 10, false);

  HostModel::Get().SetBlockLength(set, 100);
  HostModel::Get().ScriptSlices(set, {{0, 30, {}}, {30, 70, {{20, 2.0f}}}});
  ZunRampIter* it = ZunEffectRampSet_GetRampIter(set);
  ZunRampIterState st;
  ZunEffectRampIter_FocusAndLock(it, &st);
  ZunRampValue vals[2];
  int32_t off = -1, len = -1;
  ASSERT_TRUE(ZunEffectRampIter_Next(it, &st, &off, &len, vals, 2));
  EXPECT_EQ(0, off);
  EXPECT_EQ(30, len);
  EXPECT_FLOAT_EQ(-1.0f, vals[1].value);
  ASSERT_TRUE(ZunEffectRampIter_Next(it, &st, &off, &len, vals, 2));
  EXPECT_EQ(30, off);
  EXPECT_EQ(70, len);
  EXPECT_FLOAT_EQ(2.0f, vals[1].value);
  EXPECT_FALSE(ZunEffectRampIter_Next(it, &st, &off, &len, vals, 2));
  ASSERT_TRUE(st.locked && st.unlock);
  st.unlock(st.locked, st.cookie);

  // Without a script one slice covers the block.
  ZunEffectRampIter_FocusAndLock(it, &st);
  ASSERT_TRUE(ZunEffectRampIter_Next(it, &st, &off, &len, vals, 2));
  EXPECT_EQ(100, len);
  EXPECT_FALSE(ZunEffectRampIter_Next(it, &st, &off, &len, vals, 2));
  ZunEffectRampSet_Delete(set);
  EXPECT_TRUE(HostModel::Get().RampSets().empty());
}

TEST_F(HostModelTest, BridgeSegmentsGiveLinesAndSkipsOfTheSameSlices) {
  ZunRampSet* set = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
  ASSERT_TRUE(set);
  VexaErrorInfo err{};
  ZunEffectRampSet_AddRamp(set, &err, 10, 0.5f);
  ZunEffectRampSet_AddRamp(set, &err, 20, -1.0f);
  ZunEffectRampSet_SetOverride(set, 10, true);  // the plug-in's own edit: skipped
  ZunEffectRampSet_SetOverrideValue(set, 10, 0.25f);
  HostModel::Get().SetBlockLength(set, 100);
  ZunRampIter* it = ZunEffectRampSet_GetRampIter(set);
  ZunRampIterState st;
  ZunRampLine lines[3];
  uint8_t skips[3];
  int32_t off = -1, len = -1;
  bool has = true;
  EXPECT_FALSE(ZUNPRIV0000E(it, &st, &off, &len, lines, skips, 3, false, &has));  // not focused
  EXPECT_FALSE(has);

  struct Segment {
    int32_t offset, length;
    bool reported;
    float value20;
  };
  struct Case {
    const char* what;
    std::vector<vexahost::ScriptedSlice> script;
    bool changesOnly;
    std::vector<Segment> segments;
  } cases[] = {
      {"every slice",
       {{0, 30, {}}, {30, 40, {{20, 2.0f}}}, {70, 30, {{20, 2.0f}}}},
       false,
       {{0, 30, true, -1.0f}, {30, 40, true, 2.0f}, {70, 30, true, 2.0f}}},
      {"changes only",
       {{0, 50, {{20, 2.0f}}}, {50, 50, {{20, 3.0f}}}},
       true,
       {{0, 0, false, 0.0f}, {50, 50, true, 3.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostModel::Get().ScriptSlices(set, c.script);
    ZunEffectRampIter_FocusAndLock(it, &st);
    for (const Segment& want : c.segments) {
      for (auto& l : lines) l = {-9.0f, -9.0f};
      ASSERT_TRUE(ZUNPRIV0000E(it, &st, &off, &len, lines, skips, 3, c.changesOnly, &has));
      EXPECT_EQ(want.reported, has);
      if (!want.reported) {
        EXPECT_FLOAT_EQ(-9.0f, lines[1].start);  // nothing written
        continue;
      }
      EXPECT_EQ(want.offset, off);
      EXPECT_EQ(want.length, len);
      EXPECT_EQ(1, skips[0]);
      EXPECT_EQ(0, skips[1]);
      EXPECT_FLOAT_EQ(want.value20, lines[1].start);
      EXPECT_FLOAT_EQ(0.0f, lines[1].slope);
      EXPECT_EQ(1, skips[2]);  // beyond the set's two ramps
    }
    EXPECT_FALSE(ZUNPRIV0000E(it, &st, &off, &len, lines, skips, 3, c.changesOnly, &has));
    st.unlock(st.locked, st.cookie);
  }
  ZunEffectRampSet_Delete(set);
}

TEST_F(HostModelTest, PublicObjectsStrings) {
  char16_t buf[4];
  VexaString s{buf, 4};
  VPOCopyCString2VexaString(&s, "caf\xC3\xA9!", 1);
  EXPECT_EQ(std::u16string(u"caf"), std::u16string(buf));
  VPOCopyCString2VexaString(&s, "\x8E", 0);
  EXPECT_EQ(std::u16string(u"\u00E9"), std::u16string(buf));
  char out[3];
  VPOCopyVexaString2CString(&s, out, sizeof out);
  EXPECT_STREQ("\xC3\xA9", out);
  VPOCopyVexaString2CString(&s, out, 2);  // no room for the whole character
  EXPECT_STREQ("", out);

  void* p = VPOAllocate(100);
  EXPECT_EQ(1, HostModel::Get().OutstandingAllocations());
  VPODeallocate(p);
  EXPECT_EQ(0, HostModel::Get().OutstandingAllocations());
}

// A MIDI output the host makes for a plug-in keeps what the plug-in sends within the room made
// for it when it was made, so a send never allocates; the rest is dropped and counted.
// A preset folder the user cannot read leaves out its own presets, not the rest of the list.
// The list is made by an unprivileged child, for whom the folder's permissions count.
TEST_F(HostModelTest, UserPresetListSkipsAFolderItCannotRead) {
  namespace fs = std::filesystem;
  const fs::path docs = fs::temp_directory_path() / ("vexa-host-docs-" + std::to_string(getpid()));
  const fs::path folder = docs / "ZUN Presets" / "Maker" / "Plug";
  for (const char* sub : {"a", "b", "c"}) {
    fs::create_directories(folder / sub);
    std::ofstream(folder / sub / "x.vstpreset") << "x";
  }
  for (fs::path p = folder; p != docs.parent_path(); p = p.parent_path())
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder / "b", fs::perms::none);
  setenv("VEXA_DOCUMENTS", docs.c_str(), 1);
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    const char* extensions[] = {".vstpreset"};
    const ZunHostText names[] = {{"VST3 Preset", 1}};
    const int32_t codes[] = {0x76737470};
    const ZunHostPresetMgrRequest request{extensions, names, codes, 1, {"Maker", 1}, {"Plug", 1}};
    IZunHostPresetMgr* mgr = nullptr;
    if (!ZunEffectHelper_Hook(0, kZunHookUserPresetMgr, &request, &mgr) || !mgr) _exit(101);
    VexaErrorInfo error{};
    _exit(mgr->GetPresetCount(&error, 0, 0));
  }
  int status = 0;
  waitpid(child, &status, 0);
  unsetenv("VEXA_DOCUMENTS");
  fs::permissions(folder / "b", fs::perms::owner_all);
  fs::remove_all(docs);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no unprivileged user to list as";
  EXPECT_EQ(2, WEXITSTATUS(status));
}

// A host preset file holds a type-12 value as a big-endian double. The host hands it to the
// plug-in as a double in the settings stream, also when the bytes read the other way round
// would make a number in the parameter's range too; only bytes that make no sense big-endian
// but do as the plug-in's own little-endian double are taken as such.
TEST_F(HostModelTest, HostPresetDoublesAreBigEndian) {
  namespace fs = std::filesystem;
  struct Case {
    double value;
    bool bigEndian;
  };
  const Case cases[] = {{0.6232, true}, {0.4708, true}, {0.8116, true}, {0.254, true}, {0.5, true},
                        {1.0, true},    {0.0, true},    {-0.5, false},  {0.75, false}};
  const uint32_t maker = 0x56657861, product = 0x54657374;  // 'Vexa', 'Test'
  std::map<int32_t, HostModel::ParamHostType> types;
  for (int32_t id = 1; id <= int32_t(std::size(cases)); ++id) types[id] = {12, true, -1.0, 1.0};
  HostModel::Get().SetParamHostTypes(maker, product, types);

  auto big = [](std::string& out, uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
  };
  std::string settings;
  big(settings, std::size(cases), 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    uint64_t bits;
    std::memcpy(&bits, &cases[i].value, 8);
    big(settings, 0, 1);
    big(settings, i + 1, 4);
    big(settings, 8, 4);
    if (cases[i].bigEndian)
      big(settings, bits, 8);
    else
      settings.append(reinterpret_cast<const char*>(&cases[i].value), 8);
  }
  std::string body;
  big(body, 8, 2);
  big(body, maker, 4);
  big(body, product, 4);
  big(body, 0, 4);
  body += std::string(8, '\0') + settings + std::string(2, '\0');
  std::string file;
  big(file, 1, 2);
  big(file, 1, 2);
  big(file, 0x7C970F1A, 4);
  big(file, 1, 4);
  big(file, 0, 4);
  big(file, body.size(), 4);
  file += body;
  const fs::path path = fs::temp_directory_path() / ("vexa-typed-" + std::to_string(getpid()));
  std::ofstream(path, std::ios::binary) << file;

  vexahost::MemoryVexaStream* stream = vexahost::MemoryVexaStream::Create();
  HostModel::Get().TagSettingsStream(stream, maker, product);
  const std::string text = path.string();
  const VPOTextView name{"typed", 1};
  const VPOPathView view{text.c_str(), 1, int32_t(text.size())};
  VexaErrorInfo error{};
  int32_t out = -1;
  VPOReadPresetFromFile(&name, &view, &error, stream, &out);
  HostModel::Get().UntagSettingsStream(stream);
  fs::remove(path);
  const int32_t code = error.code;
  ASSERT_EQ(0, code) << error.text3;

  VexaErrorInfo e{};
  stream->SetPosition(&e, 0);
  ASSERT_EQ(int32_t(std::size(cases)), stream->ReadInt16(&e));
  for (size_t i = 0; i < std::size(cases); ++i) {
    stream->ReadInt8(&e);
    EXPECT_EQ(int32_t(i + 1), stream->ReadInt32(&e));
    EXPECT_EQ(8, stream->ReadInt32(&e));
    EXPECT_EQ(cases[i].value, stream->ReadDouble(&e)) << "setting " << i + 1;
  }
  const int32_t readCode = e.code;
  EXPECT_EQ(0, readCode);
  stream->Release();
}

TEST(HostMidiOutput, KeepsWhatFitsItsRoomAndCountsTheRest) {
  vexahost::HostMidi& midi = vexahost::HostMidi::Get();
  IZunMIDIService* service = midi.AcquireService(nullptr);
  ASSERT_TRUE(service);
  char name[] = "room test";
  HostTextRecord text{name, 1, static_cast<int32_t>(sizeof name)};
  ZunMIDIOutputRequest request{nullptr, &text, 0};
  ASSERT_TRUE(service->Output(0, 0, &request));
  auto* output = static_cast<IZunMIDIOutput*>(request.output);
  const size_t room = vexahost::HostMidi::kOutputRoom;
  std::vector<ZunMIDIEventRecord> records(room + 100);
  for (size_t i = 0; i < records.size(); ++i)
    records[i] = vexahost::HostMidi::MakeRecord(int64_t(i), {0x90, 60, 100});
  output->Send(records.data(), 10);
  output->Send(records.data() + 10, static_cast<int32_t>(records.size() - 10));
  const std::vector<vexahost::HostMidi::OutputInfo> outputs = midi.Outputs();
  ASSERT_FALSE(outputs.empty());
  const vexahost::HostMidi::OutputInfo& info = outputs.back();
  EXPECT_EQ("room test", info.name);
  ASSERT_EQ(room, info.sent.size());
  const int64_t lastTime = info.sent.back().time;  // a packed record: read by value
  EXPECT_EQ(int64_t(room - 1), lastTime);          // in order, the first ones kept
  EXPECT_EQ(100, info.dropped);
  output->Release();
  service->Release();
}

// A broken host's position has no integer form; a host that gives no time info answers
// nothing.
TEST(HostTimeline, OddPositionsAndNoTimeInfo) {
  vexahost::HostTimeline t;
  const struct {
    double position;
    bool answered;
    int64_t asInteger, eventTime;
  } kCases[] = {
      {-1024.0, true, -1024, -1024}, {1e12, true, 1000000000000, 1000000000000},
      {std::nan(""), false, 0, 0},   {INFINITY, false, 0, 0},
      {-1e300, false, 0, 0},
  };
  for (const auto& c : kCases) {
    t.samplePosition = c.position;
    int64_t position = 0;
    EXPECT_EQ(c.answered, t.Query(0, &position)) << c.position;
    EXPECT_EQ(c.asInteger, c.answered ? position : 0) << c.position;
    EXPECT_EQ(c.eventTime, t.SamplesToEventTime(c.position)) << c.position;
  }
  t.samplePosition = 480.0;
  t.answers = false;
  double value[3] = {};
  uint8_t meter[8] = {}, playing = 0;
  int64_t position = 0;
  EXPECT_FALSE(t.GetSamplePosition(value));
  EXPECT_FALSE(t.GetTickPosition(value));
  EXPECT_FALSE(t.GetTempo(value));
  EXPECT_FALSE(t.GetMeter(meter));
  EXPECT_FALSE(t.GetTransportState(&playing, nullptr));
  EXPECT_FALSE(t.Query(0, &position));
}
