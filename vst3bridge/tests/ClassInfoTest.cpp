#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cache/ChannelFormats.h"
#include "cache/ClassInfo.h"
#include "cache/StreamFields.h"
#include "host/HostServices.h"
#include "shell/VexaStream.h"

namespace {

using bridge::ChannelFormat;
using bridge::ClassInfo;
using bridge::ParamRecord;

// A memory stream that tests write, cut and read back.
struct Stream {
  Stream() : backing(MakeMemoryStreamBacking()), stream(new VexaStream(backing)) {}
  explicit Stream(const std::vector<uint8_t>& bytes) : Stream() {
    VexaErrorInfo e{};
    stream->WriteBytes(&e, bytes.data(), static_cast<int32_t>(bytes.size()));
    stream->SetPosition(&e, 0);
  }
  ~Stream() { stream->Release(); }
  std::vector<uint8_t> Bytes() const {
    return {backing->Data(), backing->Data() + backing->GetSize()};
  }
  void Rewind() { bridge::SetPosition(*stream, 0); }
  std::shared_ptr<MemoryStreamBacking> backing;
  VexaStream* stream;
};

ParamRecord Param(int32_t id, double value, int32_t flags = 0,
                  std::vector<std::string> texts = {}) {
  ParamRecord p;
  p.fID = id;
  p.fValue = value;
  p.fParamInfo.defaultNormalizedValue = value;
  p.fParamInfo.flags = flags;
  p.fParamInfo.stepCount = texts.empty() ? 0 : static_cast<int32_t>(texts.size()) - 1;
  p.fParamInfo.unitId = -id;
  p.fCanAutomate = flags & 1;
  p.fTitle.fText = "Title " + std::to_string(id);
  p.fUnits.fText = id % 2 ? "dB" : "";
  bridge::Utf8ToWideBuffer("T" + std::to_string(id), p.fParamInfo.shortTitle, 128);
  p.fValueStrings = std::move(texts);
  return p;
}

// A record with both parameter lists, a bypass, texts and two channel formats.
ClassInfo Sample() {
  ClassInfo info;
  info.SetClassID({'V', 'S', 'T', 'a', 'b', 'c', 'd', 7, 8, 9, 10, 11, 12, 13, 14, 15});
  info.fName = "Sample Delay";
  info.fVendor = "Maker \xC3\xBC";
  info.fSDKVersion = "VST 3.6.9";
  info.fVersion = 0x0102030405060708;
  info.fState = ClassInfo::kPassed;
  info.fIsInstrument = false;
  info.fHasEventInput = true;
  info.fHasEventOutput = false;
  info.fHasEditor = true;
  info.AddParam(Param(7, 0.25, 1));
  info.AddParam(Param(-3, 1.0, 1 | 8, {"Off", "Low", "High"}));
  info.AddParam(Param(9, 0.0, 0x10000 | 8, {"Off", "On"}));
  info.AddParam(Param(2, -0.1));
  info.AddParam(Param(5, std::nan("")));
  info.fChannelFormats = {bridge::GetChannelFormatTable()[1], bridge::GetChannelFormatTable()[2]};
  return info;
}

std::vector<int32_t> Ids(const bridge::ParamList& list) {
  std::vector<int32_t> ids;
  for (const ParamRecord& p : list) ids.push_back(p.fID);
  return ids;
}

void ExpectSameParams(const bridge::ParamList& a, const bridge::ParamList& b) {
  ASSERT_EQ(Ids(a), Ids(b));
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].fParamInfo.stepCount, b[i].fParamInfo.stepCount);
    EXPECT_EQ(a[i].fParamInfo.unitId, b[i].fParamInfo.unitId);
    EXPECT_EQ(a[i].fParamInfo.flags, b[i].fParamInfo.flags);
    EXPECT_EQ(0, std::memcmp(a[i].fParamInfo.shortTitle, b[i].fParamInfo.shortTitle, 256));
    EXPECT_TRUE(a[i].fValue == b[i].fValue || (std::isnan(a[i].fValue) && std::isnan(b[i].fValue)));
    EXPECT_EQ(a[i].fCanAutomate, b[i].fCanAutomate);
    EXPECT_EQ(a[i].fTitle.fText, b[i].fTitle.fText);
    EXPECT_EQ(a[i].fUnits.fText, b[i].fUnits.fText);
    EXPECT_EQ(a[i].fValueStrings, b[i].fValueStrings);
  }
}

TEST(ClassInfoRecord, RoundTripKeepsEverythingAndRecomputesTheIdentifierWords) {
  for (int32_t state : {ClassInfo::kPassed, ClassInfo::kSkipped, ClassInfo::kFailed, 3}) {
    ClassInfo written = Sample();
    written.fState = state;
    ClassInfo stored = written;
    stored.fIDWord1 = stored.fIDWord2 = 0xDEAD;  // not on the stream: must be derived again
    stored.fWrappedVST2 = false;
    Stream s;
    stored.Write(*s.stream);
    s.Rewind();
    ClassInfo read;
    read.Read(*s.stream);
    EXPECT_TRUE(s.stream->AtEnd());

    EXPECT_EQ(state == ClassInfo::kSkipped ? ClassInfo::kNotExamined : state, read.fState);
    EXPECT_EQ(written.fName, read.fName);
    EXPECT_EQ(written.fVendor, read.fVendor);
    EXPECT_EQ(written.fSDKVersion, read.fSDKVersion);
    EXPECT_EQ(written.fClassID, read.fClassID);
    EXPECT_EQ(written.fVersion, read.fVersion);
    EXPECT_EQ(0x61626364u, read.fIDWord1);
    EXPECT_EQ(0x56535433u, read.fIDWord2);
    EXPECT_TRUE(read.fWrappedVST2);
    EXPECT_EQ(written.fIsInstrument, read.fIsInstrument);
    EXPECT_EQ(written.fHasEventInput, read.fHasEventInput);
    EXPECT_EQ(written.fHasEventOutput, read.fHasEventOutput);
    EXPECT_EQ(written.fHasEditor, read.fHasEditor);
    EXPECT_EQ((std::vector<int32_t>{-3, 7, 9}), Ids(read.fParams));
    EXPECT_EQ((std::vector<int32_t>{2, 5}), Ids(read.fParamsOutOfRange));
    ExpectSameParams(written.fParams, read.fParams);
    ExpectSameParams(written.fParamsOutOfRange, read.fParamsOutOfRange);
    EXPECT_TRUE(read.fHasBypass);
    EXPECT_EQ(9, read.fBypassID);
    EXPECT_EQ(written.fChannelFormats, read.fChannelFormats);
    for (const ParamRecord& p : read.fParams) {
      EXPECT_EQ(0u, p.fParamInfo.id);  // the id lives in fID only
      EXPECT_EQ(p.fValue, p.fParamInfo.defaultNormalizedValue);
      EXPECT_EQ(0, p.fTitle.fFlag);
    }
  }
}

TEST(ClassInfoRecord, LengthCountsUpToTheLastChannelFormatAndTextsAreCut) {
  ClassInfo empty;
  Stream s;
  empty.Write(*s.stream);
  std::vector<uint8_t> bytes = s.Bytes();
  ASSERT_EQ(47u + 4, bytes.size());
  EXPECT_EQ(47, bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
  EXPECT_EQ((std::vector<uint8_t>{0xF1, 0x04, 0x89, 0xA6}),
            std::vector<uint8_t>(bytes.end() - 4, bytes.end()));

  ClassInfo longTexts;
  longTexts.fVendor = std::string(600, 'v');
  longTexts.fName = std::string(499, 'n');
  longTexts.AddParam(Param(1, 0.5));
  longTexts.fParams[0].fTitle.fText = std::string(700, 't');
  Stream t;
  longTexts.Write(*t.stream);
  t.Rewind();
  ClassInfo read;
  read.Read(*t.stream);
  EXPECT_EQ(std::string(499, 'v'), read.fVendor);
  EXPECT_EQ(std::string(499, 'n'), read.fName);
  EXPECT_EQ(std::string(499, 't'), read.fParams.at(0).fTitle.fText);
  // The UTF-16 field keeps 127 characters and its zero.
  EXPECT_EQ(std::string(127, 't'), bridge::String128ToUtf8(read.fParams[0].fParamInfo.title));
}

TEST(ClassInfoRecord, ParametersFileByDefaultValueAndALaterIdReplacesAnEarlier) {
  ClassInfo info;
  for (double value : {1.0, 0.0}) info.AddParam(Param(4, value));
  info.AddParam(Param(1, 1.0000001));
  info.AddParam(Param(3, -0.0));
  info.AddParam(Param(-8, std::numeric_limits<double>::infinity()));
  info.AddParam(Param(2, 0.5, 0x10000));
  info.AddParam(Param(6, 0.5, 0x10000));
  EXPECT_EQ((std::vector<int32_t>{2, 3, 4, 6}), Ids(info.fParams));
  EXPECT_EQ(0.0, info.fParams[2].fValue);  // the later record of id 4
  EXPECT_EQ((std::vector<int32_t>{-8, 1}), Ids(info.fParamsOutOfRange));
  EXPECT_EQ(6, info.fBypassID);  // the last bypass wins
}

TEST(ClassInfoRecord, IdentifierWords) {
  struct Case {
    ClassID id;
    uint32_t word1, word2;
    bool wrapped;
  } cases[] = {
      {{'V', 'S', 'T', 'a', 'b', 'c', 'd', 1, 2, 3, 4, 5, 6, 7, 8, 9},
       0x61626364,
       0x56535433,
       true},
      {{'V', 'S', 'E', 'a', 'b', 'c', 'd'}, 0x61626364, 0x56535433, true},
      // Units 0x5356, 0x6158, 0x6362, 0x0064: s1 = 0x11874, s2 = 0x33888; mod 65535 they are
      // 0x1875 and 0x388B.
      {{'V', 'S', 'X', 'a', 'b', 'c', 'd'}, 0x388B1875, 0, false},
      {{}, 0, 0, false},
      // Four units of 0xFFFF: s1 = 4 * 65535 and s2 = 10 * 65535, both 0 mod 65535.
      {{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 0, false},
  };
  for (const Case& c : cases) {
    const bridge::EffectIDWords words = bridge::MakeEffectIDWords(c.id);
    EXPECT_EQ(c.word1, words.fIDWord1) << ClassIDToText(c.id);
    EXPECT_EQ(c.word2, words.fIDWord2) << ClassIDToText(c.id);
    EXPECT_EQ(c.wrapped, words.fWrappedVST2) << ClassIDToText(c.id);
  }
}

// Where a count sits in the sample record's bytes, found by walking its own form.
struct Offsets {
  size_t params = 0, firstValueStrings = 0, formats = 0;
};
Offsets Walk(const std::vector<uint8_t>& b) {
  Offsets o;
  size_t at = 4 + 16 + 8;
  for (int text = 0; text < 3; ++text) at = std::find(b.begin() + at, b.end(), 0) - b.begin() + 1;
  at += 4 + 4;
  o.params = at;
  at += 4;  // the first parameter record is -3, the one with texts
  at += 16;
  at = std::find(b.begin() + at, b.end(), 0) - b.begin() + 1 + 8 + 1;
  for (int text = 0; text < 2; ++text) at = std::find(b.begin() + at, b.end(), 0) - b.begin() + 1;
  o.firstValueStrings = at;
  o.formats = b.size() - 4 - 2 * ChannelFormat::kStreamSize - 4;
  return o;
}

void Put(std::vector<uint8_t>& b, size_t at, int64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(ClassInfoRecord, ABadRecordIsRefusedAndLeavesTheDestinationAlone) {
  Stream s;
  Sample().Write(*s.stream);
  const std::vector<uint8_t> good = s.Bytes();
  const Offsets at = Walk(good);
  ASSERT_EQ(3, good[at.firstValueStrings] | good[at.firstValueStrings + 1] << 8);
  ASSERT_EQ(5, good[at.params] | good[at.params + 1] << 8);
  ASSERT_EQ(2, good[at.formats]);

  struct Case {
    const char* what;
    size_t offset;
    int64_t value;
    size_t size;
  } cases[] = {
      {"channel formats 2^31-1", at.formats, std::numeric_limits<int32_t>::max(), 4},
      {"channel formats 3", at.formats, 3, 4},
      {"channel formats -1", at.formats, -1, 4},
      {"parameters 2^31-1", at.params, std::numeric_limits<int32_t>::max(), 4},
      {"parameters -5", at.params, -5, 4},
      {"value strings 32767", at.firstValueStrings, 32767, 2},
  };
  ClassInfo untouched;
  untouched.fName = "before";
  untouched.fBypassID = 77;
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    Put(bad, c.offset, c.value, c.size);
    Stream in(bad);
    ClassInfo record = untouched;
    try {
      record.Read(*in.stream);
      ADD_FAILURE() << c.what << ": read";
    } catch (const VexaException& e) {
      EXPECT_EQ(13, +e.Info().code) << c.what;
    }
    EXPECT_EQ("before", record.fName) << c.what;
    EXPECT_TRUE(record.fParams.empty() && record.fChannelFormats.empty()) << c.what;
  }
  // Cut anywhere, the record is refused as a read beyond the data.
  for (size_t size = 0; size < good.size(); ++size) {
    Stream in(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
    ClassInfo record = untouched;
    EXPECT_THROW(record.Read(*in.stream), VexaException) << size;
    EXPECT_EQ("before", record.fName) << size;
  }
}

TEST(ClassInfoRecord, AWrongMagicIsReportedAndTheRecordKept) {
  auto& host = vexahost::HostServices::Get();
  Stream s;
  Sample().Write(*s.stream);
  const std::vector<uint8_t> good = s.Bytes();
  const Offsets at = Walk(good);
  // The class record's own magic, a channel format's, and a parameter record's.
  for (size_t offset : {good.size() - 4, good.size() - 8, at.formats - 4}) {
    std::vector<uint8_t> bad = good;
    bad[offset] ^= 0xFF;
    Stream in(bad);
    host.ClearReports();
    ClassInfo record;
    record.Read(*in.stream);
    EXPECT_EQ(std::vector<std::string>{"assert magic == OUR_MAGIC_NUM"}, host.Reports()) << offset;
    EXPECT_EQ("Sample Delay", record.fName);
    EXPECT_EQ(2u, record.fChannelFormats.size());
  }
  host.ClearReports();
}

TEST(ChannelFormatTable, HoldsTheOfferedConfigurationsInOrder) {
  constexpr int64_t M = 0x80000, S = 0x3, Q = 0x33, L = 0x107, F = 0x3F, X = 0x13F, E = 0x63F,
                    T = 0x6F03F;
  const ChannelFormat expected[] = {
      {0, 1, 1, M, M, 1},    {1, 1, 2, M, S, 1},  {2, 2, 2, S, S, 1},   {3, 1, 4, M, Q, 2},
      {4, 2, 4, S, Q, 2},    {5, 4, 4, Q, Q, 2},  {6, 1, 6, M, F, 4},   {7, 2, 6, S, F, 4},
      {8, 6, 6, F, F, 4},    {9, 1, 4, M, L, 3},  {10, 2, 4, S, L, 3},  {11, 4, 4, L, L, 3},
      {12, 1, 7, M, X, 5},   {13, 2, 7, S, X, 5}, {14, 7, 7, X, X, 5},  {15, 1, 8, M, E, 6},
      {16, 2, 8, S, E, 6},   {17, 8, 8, E, E, 6}, {18, 1, 12, M, T, 7}, {19, 2, 12, S, T, 7},
      {20, 12, 12, T, T, 7}, {21, 0, 1, 0, M, 1}, {22, 0, 2, 0, S, 1},  {23, 0, 4, 0, Q, 2},
      {24, 0, 6, 0, F, 4},   {25, 0, 4, 0, L, 3}, {26, 0, 7, 0, X, 5},  {27, 0, 8, 0, E, 6},
      {28, 0, 12, 0, T, 7},
  };
  EXPECT_EQ(std::vector<ChannelFormat>(std::begin(expected), std::end(expected)),
            bridge::GetChannelFormatTable());

  ClassInfo defaults;
  defaults.fState = 0x1234;
  defaults.InitFromSpec(VST_Class_Spec(VST_DLL_Info("/m/A.vst3", 9, "A"), ClassID{1, 2}, "Lead"));
  EXPECT_EQ("Lead", defaults.fName);
  EXPECT_EQ("unknown", defaults.fVendor);
  EXPECT_EQ("VST 3.6.9", defaults.fSDKVersion);
  EXPECT_EQ(0, defaults.fVersion);
  EXPECT_EQ(ClassInfo::kNotExamined, defaults.fState);
  EXPECT_TRUE(defaults.fHasEditor && !defaults.fIsInstrument && !defaults.fHasEventInput);
  EXPECT_EQ(std::vector<ChannelFormat>{expected[0]}, defaults.fChannelFormats);
}

TEST(SpeakerArrangementArray, ResizeKeepsThePrefixAndReportsAccessOutside) {
  auto& host = vexahost::HostServices::Get();
  host.ClearReports();
  bridge::SpeakerArrangementArray list;
  list.Resize(3);
  for (int32_t i = 0; i < 3; ++i) list[i] = 10 + i;
  list.Resize(2);
  list.Resize(4);
  EXPECT_EQ((std::vector<int64_t>{10, 11, 0, 0}),
            std::vector<int64_t>(list.Data(), list.Data() + list.Count()));
  EXPECT_TRUE(host.Reports().empty());
  list[4] = 5;
  list[-1] = 5;
  EXPECT_EQ(2u, host.Reports().size());
  EXPECT_EQ("assert i >= 0 and i < fNumArragements", host.Reports().at(0));
  host.ClearReports();
}

TEST(ModuleAndClassRecords, RoundTripWithTheirTextLimits) {
  struct Case {
    std::string path, name, className;
    std::string readPath, readName, readClassName;
  } cases[] = {
      {"/m/Synth.vst3", "Synth", "Lead", "/m/Synth.vst3", "Synth", "Lead"},
      {"", "", "", "", "", ""},
      // Module texts are written whole and read to 498 bytes; a class name is cut on writing.
      {std::string(600, 'p'), std::string(499, 'n'), std::string(600, 'c'), std::string(498, 'p'),
       std::string(498, 'n'), std::string(498, 'c')},
      {"/m/x", "x", std::string(498, 'c'), "/m/x", "x", std::string(498, 'c')},
  };
  for (const Case& c : cases) {
    const VST_Class_Spec spec(VST_DLL_Info(c.path, -7, c.name), ClassID{9, 8, 7}, c.className);
    const ClassIdAndName entry{ClassID{1, 2, 3}, c.className};
    const VST3ClassKey key{c.name, ClassID{4, 5}};
    Stream s;
    spec.Write(*s.stream);
    entry.Write(*s.stream);
    key.Write(*s.stream);
    s.Rewind();
    VST_Class_Spec readSpec;
    ClassIdAndName readEntry;
    VST3ClassKey readKey;
    readSpec.Read(*s.stream, 1);
    readEntry.Read(*s.stream);
    readKey.Read(*s.stream);
    EXPECT_TRUE(s.stream->AtEnd());
    EXPECT_EQ(c.readPath, readSpec.fInfo.fPath);
    EXPECT_EQ(c.readName, readSpec.fInfo.fName);
    EXPECT_EQ(-7, readSpec.fInfo.fVersion);
    EXPECT_EQ(spec.fClassID, readSpec.fClassID);
    EXPECT_EQ(c.readClassName, readSpec.fClassName);
    EXPECT_EQ(entry.fClassID, readEntry.fClassID);
    EXPECT_EQ(c.className.substr(0, 498), readEntry.fName);
    EXPECT_EQ(c.readName, readKey.fModule);
    EXPECT_EQ(key.fClassID, readKey.fClassID);
  }
  // Cut short, a record leaves its destination as it was.
  Stream s;
  VST_Class_Spec(VST_DLL_Info("/p", 1, "n"), ClassID{1}, "class").Write(*s.stream);
  VexaErrorInfo e{};
  s.stream->SetSize(&e, s.stream->GetSize(&e) - 1);
  s.Rewind();
  VST_Class_Spec kept(VST_DLL_Info("/kept", 2, "kept"), ClassID{2}, "kept");
  EXPECT_THROW(kept.Read(*s.stream, 1), VexaException);
  EXPECT_EQ("/kept", kept.fInfo.fPath);
  EXPECT_EQ("kept", kept.fClassName);
}

TEST(ModuleAndClassRecords, KeysOrderByteWiseThenByIdHalvesAndModuleEndings) {
  // Bytes 0 to 7 as a little-endian number decide first: byte 7 outweighs byte 0.
  const ClassID low{0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF};
  const ClassID high{0, 0, 0, 0, 0, 0, 0, 1};
  const VST3ClassKey ordered[] = {{"A", low}, {"A", high}, {"B", {}}, {"a", {}}, {"\xC3\xA4", {}}};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_TRUE(ordered[i] < ordered[i + 1]) << i;
    EXPECT_FALSE(ordered[i + 1] < ordered[i]) << i;
  }
  EXPECT_FALSE(ordered[0] < ordered[0]);

  struct Ending {
    const char* name;
    const char* stripped;
  } endings[] = {{"Synth.vst3", "Synth"},
                 {"a.vst3b.vst3", "a.vst3b.vst3"},
                 {"Synth", "Synth"},
                 {".vst3", ""},
                 {"x.VST3", "x.VST3"}};
  for (const Ending& e : endings)
    EXPECT_EQ(e.stripped, StripVst3Suffix(VST_DLL_Info("/p", 1, e.name))) << e.name;

  VST3ClassKey key;
  const std::string id = ClassIDToText(high);
  EXPECT_TRUE(ParseCacheKeyText("Synth.vst3:" + id, key));
  EXPECT_EQ("Synth", key.fModule);
  EXPECT_EQ(high, key.fClassID);
  EXPECT_TRUE(ParseCacheKeyText(std::string(473, 'm') + ".vst3:" + id, key));
  EXPECT_FALSE(ParseCacheKeyText(std::string(474, 'm') + ".vst3:" + id, key));
  EXPECT_EQ(std::string(473, 'm'), key.fModule);  // untouched by the refused text
  StringRecord text;
  EXPECT_TRUE(
      VST_Class_Spec(VST_DLL_Info("/p", 1, std::string(473, 'm')), high, "c").CacheKey(text));
  EXPECT_EQ(511u, text.fText.size());
  EXPECT_FALSE(
      VST_Class_Spec(VST_DLL_Info("/p", 1, std::string(474, 'm')), high, "c").CacheKey(text));
  EXPECT_TRUE(text.fText.empty());
}

}  // namespace
