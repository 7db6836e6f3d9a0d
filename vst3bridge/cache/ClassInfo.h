#pragma once
// Everything the bridge keeps about one VST 3 class: the record the information cache holds,
// the journals carry and the examiner writes into shared memory, in one byte form.
//
// A class record on a stream, integers little-endian, texts C strings:
//   int32 L (the bytes from L itself to the last channel format), 16 id bytes, int64 version,
//   SDK version, name, vendor, 4 flag bytes, int32 state, int32 N, N parameter records
//   (in-range list first, each by id), int32 M, M channel formats of 36 bytes, int32 magic.
// Names, vendors and parameter texts of 500 bytes or more are written as their first 499.
// Readers parse into a temporary and refuse a count that the bytes left cannot hold, so a
// record that cannot be read leaves the destination as it was. A wrong magic is reported to
// the host and the record is kept as read.
#include <cstdint>
#include <string>
#include <vector>

#include "cache/VST3Records.h"
#include "host/IVexaStream.h"
#include "shell/BundleResources.h"
#include "vst3/Interfaces.h"

namespace bridge {

inline constexpr int32_t kOurMagicNum = static_cast<int32_t>(0xA68904F1);  // OUR_MAGIC_NUM

struct ParamRecord {
  int32_t fID = 0;  // the parameter id and the lists' sort key
  // Read back, its id stays 0; its default value is always fValue.
  Steinberg::Vst::ParameterInfo fParamInfo{};
  double fValue = 0.0;  // default normalized value
  bool fCanAutomate = false;
  StringRecord fTitle;  // found flag 1 when gathered from a class, 0 when read
  StringRecord fUnits;
  std::vector<std::string> fValueStrings;  // a list parameter's texts in value order

  void Write(IVexaStream& stream) const;
  void Read(IVexaStream& stream);
};

struct ChannelFormat {
  int32_t fIndex = 0;  // entry of the channel-format table
  int32_t numIns = 0;
  int32_t numOuts = 0;
  int64_t inSpeakerArrangement = 0;  // 0: no input
  int64_t outSpeakerArrangement = 0;
  int32_t fHostFormat = 0;  // 1 mono or stereo, 2 quad, 3 LCRS, 4 5.1, 5 6.1, 6 7.1, 7 10.2

  // Four int32 (index, ins, outs, host format), the two arrangements, the magic.
  static constexpr int32_t kStreamSize = 36;
  void Write(IVexaStream& stream) const;
  void Read(IVexaStream& stream);
  friend bool operator==(const ChannelFormat&, const ChannelFormat&) = default;
};

using ParamList = std::vector<ParamRecord>;  // sorted by fID, ids compared signed

struct ClassInfo {
  // Validation states.
  static constexpr int32_t kFailed = 0;
  static constexpr int32_t kNotExamined = 1;
  static constexpr int32_t kSkipped = 2;  // read back as kNotExamined
  static constexpr int32_t kMarkedInvalid = 3;
  static constexpr int32_t kIncompatibleVersion = 4;
  static constexpr int32_t kUseHostFormatVersion = 5;
  static constexpr int32_t kPassed = 0x1000000;  // and every state above it

  std::string fName;
  std::string fVendor;
  uint32_t fIDWord2 = 0;  // the host's first class code
  uint32_t fIDWord1 = 0;  // and its second
  bool fWrappedVST2 = false;
  ClassID fClassID{};
  int64_t fVersion = 0;  // the module's stamp when the state was recorded
  std::string fSDKVersion;
  int32_t fState = kNotExamined;
  bool fIsInstrument = false;
  bool fHasEventInput = false;
  bool fHasEventOutput = false;
  bool fHasEditor = false;
  ParamList fParams;            // default value within 0 to 1
  ParamList fParamsOutOfRange;  // the others, NaN included
  int32_t fBypassID = 0;        // meaningful with fHasBypass
  bool fHasBypass = false;
  std::vector<ChannelFormat> fChannelFormats;

  ClassInfo() = default;
  explicit ClassInfo(const ClassID& id) : fClassID(id) {}

  // What the bridge assumes of a class it has not examined: the entry's name, vendor
  // "unknown", SDK "VST 3.6.9", an editor and nothing else, state 1, mono in and out.
  void InitFromSpec(const VST_Class_Spec& spec);
  void Write(IVexaStream& stream) const;
  void Read(IVexaStream& stream);
  bool Passed() const { return fState >= kPassed; }
  // Sets fClassID and what derives from it.
  void SetClassID(const ClassID& id);
  // Files a record by its default value, replacing one of the same id; notes a bypass.
  void AddParam(ParamRecord record);
};

// The record of `id` in an id-sorted list, inserted empty at its place when missing.
ParamRecord& InsertParamSorted(ParamList& list, int32_t id);

// The host's identifier words of a class id: (fIDWord1, fIDWord2, wrapped from VST 2).
struct EffectIDWords {
  uint32_t fIDWord1 = 0;
  uint32_t fIDWord2 = 0;
  bool fWrappedVST2 = false;
};
EffectIDWords MakeEffectIDWords(const ClassID& id);

// UTF-16 and UTF-8.
std::string WideToUtf8(const char16_t* text);
// The 128th unit of the field is taken as its end.
std::string String128ToUtf8(const Steinberg::String128 field);
// At most count - 1 units and a zero.
void Utf8ToWideBuffer(const std::string& text, char16_t* buffer, size_t count);

}  // namespace bridge
