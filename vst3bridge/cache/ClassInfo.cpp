#include "cache/ClassInfo.h"

#include <algorithm>
#include <limits>

#include "cache/ChannelFormats.h"
#include "cache/StreamFields.h"
#include "shell/HostReports.h"
#include "vst3/Text.h"

namespace bridge {

namespace {

// Names, vendors and parameter texts: 500 bytes with the zero, on writing and on reading.
constexpr size_t kTextLimit = 500;
constexpr int32_t kTextCapacity = 500;
// The least a parameter record takes on a stream: four int32, an empty short title, the
// double, the automate byte, two empty texts, the int16 count and the magic.
constexpr int64_t kMinParamRecordSize = 4 * 4 + 1 + 8 + 1 + 1 + 1 + 2 + 4;

void CheckMagic(IVexaStream& stream) {
  if (ReadInt32(stream) != kOurMagicNum) ReportAssert("magic == OUR_MAGIC_NUM");
}

uint32_t Fletcher32(const ClassID& id, size_t from) {
  uint32_t s1 = 0, s2 = 0;
  for (size_t i = 0; i < 4; ++i) {
    s1 += static_cast<uint32_t>(id[from + 2 * i] | id[from + 2 * i + 1] << 8);
    s2 += s1;
  }
  return (s2 % 65535) << 16 | (s1 % 65535);
}

bool InRange(double value) { return value >= 0.0 && value <= 1.0; }

}  // namespace

// ---------------------------------------------------------------------------------------------

void ParamRecord::Write(IVexaStream& stream) const {
  WriteInt32(stream, fID);
  WriteInt32(stream, fParamInfo.stepCount);
  WriteInt32(stream, fParamInfo.unitId);
  WriteInt32(stream, fParamInfo.flags);
  WriteText(stream, String128ToUtf8(fParamInfo.shortTitle), kTextLimit);
  WriteDouble(stream, fValue);
  WriteInt8(stream, fCanAutomate ? 1 : 0);
  WriteText(stream, fTitle.fText, kTextLimit);
  WriteText(stream, fUnits.fText, kTextLimit);
  // The count is an int16: texts past the 32767th cannot be told apart and are not written.
  const size_t count = std::min<size_t>(fValueStrings.size(), std::numeric_limits<int16_t>::max());
  WriteInt16(stream, static_cast<int16_t>(count));
  for (size_t i = 0; i < count; ++i) WriteText(stream, fValueStrings[i]);
  WriteInt32(stream, kOurMagicNum);
}

void ParamRecord::Read(IVexaStream& stream) {
  ParamRecord read;
  read.fID = ReadInt32(stream);
  read.fParamInfo.stepCount = ReadInt32(stream);
  read.fParamInfo.unitId = ReadInt32(stream);
  read.fParamInfo.flags = ReadInt32(stream);
  Utf8ToWideBuffer(ReadText(stream, kTextCapacity), read.fParamInfo.shortTitle, 128);
  read.fValue = ReadDouble(stream);
  read.fParamInfo.defaultNormalizedValue = read.fValue;
  read.fCanAutomate = ReadInt8(stream) != 0;
  read.fTitle.fText = ReadText(stream, kTextCapacity);
  Utf8ToWideBuffer(read.fTitle.fText, read.fParamInfo.title, 128);
  read.fUnits.fText = ReadText(stream, kTextCapacity);
  Utf8ToWideBuffer(read.fUnits.fText, read.fParamInfo.units, 128);
  const int16_t count = ReadInt16(stream);
  if (count > 0) {
    CheckCount(stream, count, 1);  // each text is at least its zero byte
    read.fValueStrings.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i)
      read.fValueStrings.push_back(ReadText(stream, kTextCapacity));
  }
  CheckMagic(stream);
  *this = std::move(read);
}

// ---------------------------------------------------------------------------------------------

void ChannelFormat::Write(IVexaStream& stream) const {
  WriteInt32(stream, fIndex);
  WriteInt32(stream, numIns);
  WriteInt32(stream, numOuts);
  WriteInt32(stream, fHostFormat);
  WriteInt64(stream, inSpeakerArrangement);
  WriteInt64(stream, outSpeakerArrangement);
  WriteInt32(stream, kOurMagicNum);
}

void ChannelFormat::Read(IVexaStream& stream) {
  ChannelFormat read;
  read.fIndex = ReadInt32(stream);
  read.numIns = ReadInt32(stream);
  read.numOuts = ReadInt32(stream);
  read.fHostFormat = ReadInt32(stream);
  read.inSpeakerArrangement = ReadInt64(stream);
  read.outSpeakerArrangement = ReadInt64(stream);
  CheckMagic(stream);
  *this = read;
}

// ---------------------------------------------------------------------------------------------

void ClassInfo::SetClassID(const ClassID& id) {
  fClassID = id;
  const EffectIDWords words = MakeEffectIDWords(id);
  fIDWord1 = words.fIDWord1;
  fIDWord2 = words.fIDWord2;
  fWrappedVST2 = words.fWrappedVST2;
}

void ClassInfo::InitFromSpec(const VST_Class_Spec& spec) {
  *this = ClassInfo(spec.fClassID);
  fName = spec.fClassName;
  fVendor = "unknown";
  fSDKVersion = "VST 3.6.9";
  fHasEditor = true;
  fChannelFormats.assign(1, GetChannelFormatTable().front());
}

void ClassInfo::AddParam(ParamRecord record) {
  const int32_t id = record.fID;
  if (record.fParamInfo.flags & Steinberg::Vst::ParameterInfo::kIsBypass) {
    fHasBypass = true;
    fBypassID = id;
  }
  ParamList& list = InRange(record.fValue) ? fParams : fParamsOutOfRange;
  InsertParamSorted(list, id) = std::move(record);
}

void ClassInfo::Write(IVexaStream& stream) const {
  const int32_t start = Position(stream);
  WriteInt32(stream, 0);  // the length, once it is known
  WriteClassId(stream, fClassID);
  WriteInt64(stream, fVersion);
  WriteText(stream, fSDKVersion);
  WriteText(stream, fName, kTextLimit);
  WriteText(stream, fVendor, kTextLimit);
  for (bool flag : {fIsInstrument, fHasEventInput, fHasEventOutput, fHasEditor})
    WriteInt8(stream, flag ? 1 : 0);
  WriteInt32(stream, fState);
  WriteInt32(stream, static_cast<int32_t>(fParams.size() + fParamsOutOfRange.size()));
  for (const ParamList* list : {&fParams, &fParamsOutOfRange})
    for (const ParamRecord& record : *list) record.Write(stream);
  WriteInt32(stream, static_cast<int32_t>(fChannelFormats.size()));
  for (const ChannelFormat& format : fChannelFormats) format.Write(stream);
  const int32_t end = Position(stream);
  SetPosition(stream, start);
  WriteInt32(stream, end - start);
  SetPosition(stream, end);
  WriteInt32(stream, kOurMagicNum);
}

void ClassInfo::Read(IVexaStream& stream) {
  ClassInfo read;
  read.fBypassID = fBypassID;  // kept when no parameter is the bypass
  ReadInt32(stream);           // the length is for readers that skip the record
  read.SetClassID(ReadClassId(stream));
  read.fVersion = ReadInt64(stream);
  read.fSDKVersion = ReadText(stream, kTextCapacity);
  read.fName = ReadText(stream, kTextCapacity);
  read.fVendor = ReadText(stream, kTextCapacity);
  for (bool* flag :
       {&read.fIsInstrument, &read.fHasEventInput, &read.fHasEventOutput, &read.fHasEditor})
    *flag = ReadInt8(stream) != 0;
  read.fState = ReadInt32(stream);
  if (read.fState == kSkipped) read.fState = kNotExamined;  // examined again next time

  const int32_t params = ReadInt32(stream);
  CheckCount(stream, params, kMinParamRecordSize);
  for (int32_t i = 0; i < params; ++i) {
    ParamRecord record;
    record.Read(stream);
    read.AddParam(std::move(record));
  }
  const int32_t formats = ReadInt32(stream);
  CheckCount(stream, formats, ChannelFormat::kStreamSize);
  read.fChannelFormats.resize(static_cast<size_t>(formats));
  for (ChannelFormat& format : read.fChannelFormats) format.Read(stream);
  CheckMagic(stream);
  *this = std::move(read);
}

// ---------------------------------------------------------------------------------------------

ParamRecord& InsertParamSorted(ParamList& list, int32_t id) {
  auto at = std::lower_bound(list.begin(), list.end(), id,
                             [](const ParamRecord& r, int32_t value) { return r.fID < value; });
  if (at != list.end() && at->fID == id) return *at;
  ParamRecord empty;
  empty.fID = id;
  return *list.insert(at, std::move(empty));
}

EffectIDWords MakeEffectIDWords(const ClassID& id) {
  if (id[0] == 'V' && id[1] == 'S' && (id[2] == 'T' || id[2] == 'E')) {
    // The VST 2 unique id, and "VST3", both read big-endian.
    const uint32_t unique = static_cast<uint32_t>(id[3]) << 24 | id[4] << 16 | id[5] << 8 | id[6];
    return {unique, 0x56535433, true};
  }
  return {Fletcher32(id, 0), Fletcher32(id, 8), false};
}

std::string WideToUtf8(const char16_t* text) {
  return text ? vst3::ToUtf8(std::u16string_view(text)) : std::string();
}

std::string String128ToUtf8(const Steinberg::String128 field) { return vst3::ToUtf8(field, 127); }

void Utf8ToWideBuffer(const std::string& text, char16_t* buffer, size_t count) {
  if (buffer && count > 0) vst3::CopyToField(vst3::ToUtf16(text), buffer, count);
}

}  // namespace bridge
