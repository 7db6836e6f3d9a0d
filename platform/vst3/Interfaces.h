#pragma once
// The VST 3 binary interface as modules built for Linux x86-64 expose it: the FUnknown
// family of interfaces (identifiers and method order), the structures that cross the
// interface and their constants. Written from the public documentation of the ABI; one
// header for every side that speaks it (hosting code and the modules built here).
//
// Linux form: identifiers are stored as four 32-bit words, each most significant byte
// first; result codes are the non-Windows ones; texts are UTF-16; structures keep natural
// alignment. The static_asserts at the end pin every size and offset that crosses the ABI.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TSize = int64;
using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using String128 = TChar[128];
using CString = const char8*;
using FIDString = const char8*;  // a class or view-type identifier text
using TUID = char[16];           // an interface or class identifier

enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};

// Sixteen identifier bytes built from the four words of the usual written form
// {AAAAAAAA-BBBB-BBBB-CCCC-CCCCDDDDDDDD}, each word stored most significant byte first.
struct InterfaceId {
  char bytes[16];
  constexpr InterfaceId(uint32 a, uint32 b, uint32 c, uint32 d)
      : bytes{Byte(a, 24), Byte(a, 16), Byte(a, 8),  Byte(a, 0),  Byte(b, 24), Byte(b, 16),
              Byte(b, 8),  Byte(b, 0),  Byte(c, 24), Byte(c, 16), Byte(c, 8),  Byte(c, 0),
              Byte(d, 24), Byte(d, 16), Byte(d, 8),  Byte(d, 0)} {}
  constexpr operator const char*() const { return bytes; }

 private:
  static constexpr char Byte(uint32 word, int shift) {
    return static_cast<char>(static_cast<uint8>(word >> shift));
  }
};

inline bool IdsEqual(const char* a, const char* b) { return a && b && std::memcmp(a, b, 16) == 0; }

// Every interface names its parent, so that a query for a parent finds the derived one.
class FUnknown {
 public:
  using Parent = void;
  static constexpr InterfaceId iid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;

 protected:
  ~FUnknown() = default;
};

class IPluginBase : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;

 protected:
  ~IPluginBase() = default;
};

// ---------------------------------------------------------------------------------------------
// The factory and its class descriptions (forms 1, 2 and 3).

struct PFactoryInfo {
  enum FactoryFlags : int32 {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4,
  };
  static constexpr int32 kURLSize = 256;
  static constexpr int32 kEmailSize = 128;
  static constexpr int32 kNameSize = 64;
  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32 flags;
};

struct PClassInfo {
  static constexpr int32 kManyInstances = 0x7FFFFFFF;
  static constexpr int32 kCategorySize = 32;
  static constexpr int32 kNameSize = 64;
  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};

enum ComponentFlags : uint32 {
  kDistributable = 1 << 0,
  kSimpleModeSupported = 1 << 1,
};

struct PClassInfo2 {
  static constexpr int32 kVendorSize = 64;
  static constexpr int32 kVersionSize = 64;
  static constexpr int32 kSubCategoriesSize = 128;
  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char8 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[kSubCategoriesSize];  // several separated by '|'
  char8 vendor[kVendorSize];
  char8 version[kVersionSize];
  char8 sdkVersion[kVersionSize];
};

struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char16 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

class IPluginFactory : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F};
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 countClasses() = 0;
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;

 protected:
  ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  using Parent = IPluginFactory;
  static constexpr InterfaceId iid{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

 protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  using Parent = IPluginFactory2;
  static constexpr InterfaceId iid{0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931};
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult setHostContext(FUnknown* context) = 0;

 protected:
  ~IPluginFactory3() = default;
};

// ---------------------------------------------------------------------------------------------
// Byte streams.

class IBStream : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B};
  enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead = nullptr) = 0;
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten = nullptr) = 0;
  virtual tresult seek(int64 pos, int32 mode, int64* result = nullptr) = 0;
  virtual tresult tell(int64* pos) = 0;

 protected:
  ~IBStream() = default;
};

// ---------------------------------------------------------------------------------------------
// Editor views.

struct ViewRect {
  int32 left = 0;
  int32 top = 0;
  int32 right = 0;
  int32 bottom = 0;
  int32 getWidth() const { return right - left; }
  int32 getHeight() const { return bottom - top; }
};

inline constexpr FIDString kPlatformTypeHWND = "HWND";
inline constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29};
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

 protected:
  ~IPlugView() = default;
};

class IPlugFrame : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3};
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

 protected:
  ~IPlugFrame() = default;
};

namespace Vst {

using TQuarterNotes = double;
using TSamples = int64;
using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using KnobMode = int32;
using CtrlNumber = int16;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using NoteExpressionTypeID = uint32;
using AttrID = const char*;

// ---------------------------------------------------------------------------------------------
// Speakers and arrangements: one bit per speaker.

inline constexpr Speaker kSpeakerL = 1ull << 0;
inline constexpr Speaker kSpeakerR = 1ull << 1;
inline constexpr Speaker kSpeakerC = 1ull << 2;
inline constexpr Speaker kSpeakerLfe = 1ull << 3;
inline constexpr Speaker kSpeakerLs = 1ull << 4;
inline constexpr Speaker kSpeakerRs = 1ull << 5;
inline constexpr Speaker kSpeakerLc = 1ull << 6;
inline constexpr Speaker kSpeakerRc = 1ull << 7;
inline constexpr Speaker kSpeakerS = 1ull << 8;  // surround centre (Cs)
inline constexpr Speaker kSpeakerCs = kSpeakerS;
inline constexpr Speaker kSpeakerSl = 1ull << 9;
inline constexpr Speaker kSpeakerSr = 1ull << 10;
inline constexpr Speaker kSpeakerTc = 1ull << 11;
inline constexpr Speaker kSpeakerTfl = 1ull << 12;
inline constexpr Speaker kSpeakerTfc = 1ull << 13;
inline constexpr Speaker kSpeakerTfr = 1ull << 14;
inline constexpr Speaker kSpeakerTrl = 1ull << 15;
inline constexpr Speaker kSpeakerTrc = 1ull << 16;
inline constexpr Speaker kSpeakerTrr = 1ull << 17;
inline constexpr Speaker kSpeakerLfe2 = 1ull << 18;
inline constexpr Speaker kSpeakerM = 1ull << 19;  // mono

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = kSpeakerM;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
inline constexpr SpeakerArrangement k40Music = kStereo | kSpeakerLs | kSpeakerRs;  // quad
inline constexpr SpeakerArrangement k40Cine = kStereo | kSpeakerC | kSpeakerS;     // LCRS
inline constexpr SpeakerArrangement k51 =
    kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs;
inline constexpr SpeakerArrangement k61Cine = k51 | kSpeakerCs;
inline constexpr SpeakerArrangement k71Music = k51 | kSpeakerSl | kSpeakerSr;
inline constexpr SpeakerArrangement k102 =
    k51 | kSpeakerTfl | kSpeakerTfc | kSpeakerTfr | kSpeakerTrl | kSpeakerTrr | kSpeakerLfe2;

// An arrangement has one channel for each speaker bit.
constexpr int32 getChannelCount(SpeakerArrangement arrangement) {
  return static_cast<int32>(__builtin_popcountll(arrangement));
}
}  // namespace SpeakerArr

// ---------------------------------------------------------------------------------------------
// Components and buses.

enum MediaTypes : MediaType { kAudio = 0, kEvent = 1, kNumMediaTypes = 2 };
enum BusDirections : BusDirection { kInput = 0, kOutput = 1 };
enum BusTypes : BusType { kMain = 0, kAux = 1 };
enum IoModes : IoMode { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

inline constexpr CString kVstAudioEffectClass = "Audio Module Class";
inline constexpr CString kVstComponentControllerClass = "Component Controller Class";

struct BusInfo {
  enum BusFlags : uint32 { kDefaultActive = 1 << 0 };
  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

class IComponent : public IPluginBase {
 public:
  using Parent = IPluginBase;
  static constexpr InterfaceId iid{0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802};
  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(IoMode mode) = 0;
  virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;

 protected:
  ~IComponent() = default;
};

// ---------------------------------------------------------------------------------------------
// Messages between component and controller.

class IAttributeList : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4};
  virtual tresult setInt(AttrID id, int64 value) = 0;
  virtual tresult getInt(AttrID id, int64& value) = 0;
  virtual tresult setFloat(AttrID id, double value) = 0;
  virtual tresult getFloat(AttrID id, double& value) = 0;
  virtual tresult setString(AttrID id, const TChar* string) = 0;
  virtual tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
  virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
  virtual tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;

 protected:
  ~IAttributeList() = default;
};

class IMessage : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613};
  virtual FIDString getMessageID() = 0;
  virtual void setMessageID(FIDString id) = 0;
  virtual IAttributeList* getAttributes() = 0;

 protected:
  ~IMessage() = default;
};

class IConnectionPoint : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1};
  virtual tresult connect(IConnectionPoint* other) = 0;
  virtual tresult disconnect(IConnectionPoint* other) = 0;
  virtual tresult notify(IMessage* message) = 0;

 protected:
  ~IConnectionPoint() = default;
};

class IHostApplication : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5};
  virtual tresult getName(String128 name) = 0;
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;

 protected:
  ~IHostApplication() = default;
};

// ---------------------------------------------------------------------------------------------
// Processing: parameter changes, events and the process call.

class IParamValueQueue : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA};
  virtual ParamID getParameterId() = 0;
  virtual int32 getPointCount() = 0;
  virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

 protected:
  ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D};
  virtual int32 getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(int32 index) = 0;
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;

 protected:
  ~IParameterChanges() = default;
};

struct NoteOnEvent {
  int16 channel;
  int16 pitch;
  float tuning;  // cents
  float velocity;
  int32 length;  // sample frames, optional
  int32 noteId;
};

struct NoteOffEvent {
  int16 channel;
  int16 pitch;
  float velocity;
  int32 noteId;
  float tuning;
};

struct DataEvent {
  enum DataTypes : uint32 { kMidiSysEx = 0 };
  uint32 size;
  uint32 type;
  const uint8* bytes;
};

struct PolyPressureEvent {
  int16 channel;
  int16 pitch;
  float pressure;
  int32 noteId;
};

struct NoteExpressionValueEvent {
  NoteExpressionTypeID typeId;
  int32 noteId;
  double value;
};

struct NoteExpressionTextEvent {
  NoteExpressionTypeID typeId;
  int32 noteId;
  uint32 textLen;
  const TChar* text;
};

struct ChordEvent {
  int16 root;
  int16 bassNote;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};

struct ScaleEvent {
  int16 root;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};

struct LegacyMIDICCOutEvent {
  uint8 controlNumber;
  int8 channel;
  int8 value;
  int8 value2;
};

struct Event {
  enum EventFlags : uint16 {
    kIsLive = 1 << 0,
    kUserReserved1 = 1 << 14,
    kUserReserved2 = 1 << 15,
  };
  enum EventTypes : uint16 {
    kNoteOnEvent = 0,
    kNoteOffEvent = 1,
    kDataEvent = 2,
    kPolyPressureEvent = 3,
    kNoteExpressionValueEvent = 4,
    kNoteExpressionTextEvent = 5,
    kChordEvent = 6,
    kScaleEvent = 7,
    kLegacyMIDICCOutEvent = 65535,
  };
  int32 busIndex;
  int32 sampleOffset;
  TQuarterNotes ppqPosition;
  uint16 flags;
  uint16 type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    NoteExpressionValueEvent noteExpressionValue;
    NoteExpressionTextEvent noteExpressionText;
    ChordEvent chord;
    ScaleEvent scale;
    LegacyMIDICCOutEvent midiCCOut;
  };
};

class IEventList : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44};
  virtual int32 getEventCount() = 0;
  virtual tresult getEvent(int32 index, Event& e) = 0;
  virtual tresult addEvent(Event& e) = 0;

 protected:
  ~IEventList() = default;
};

struct FrameRate {
  enum FrameRateFlags : uint32 { kPullDownRate = 1 << 0, kDropRate = 1 << 1 };
  uint32 framesPerSecond;
  uint32 flags;
};

struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct ProcessContext {
  enum StatesAndFlags : uint32 {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kContTimeValid = 1 << 17,
    kProjectTimeMusicValid = 1 << 9,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTempoValid = 1 << 10,
    kTimeSigValid = 1 << 13,
    kChordValid = 1 << 18,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
  };
  uint32 state;
  double sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;  // nanoseconds
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;  // 1/80 of a frame
  FrameRate frameRate;
  int32 samplesToNextClock;
};

enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };

struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags;  // bit i set: channel i is silent
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D};
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                     SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32 getTailSamples() = 0;

 protected:
  ~IAudioProcessor() = default;
};

inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

class IAudioPresentationLatency : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x309ECE78, 0xEB7D4FAE, 0x8B2225D9, 0x09FD08B6};
  virtual tresult setAudioPresentationLatencySamples(BusDirection dir, int32 busIndex,
                                                     uint32 latencyInSamples) = 0;

 protected:
  ~IAudioPresentationLatency() = default;
};

// ---------------------------------------------------------------------------------------------
// Edit controller and the host's component handler.

struct ParameterInfo {
  enum ParameterFlags : int32 {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32 stepCount;  // 0 continuous, 1 two states, n n+1 states
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

enum RestartFlags : int32 {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9,
};

class IComponentHandler : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6};
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32 flags) = 0;

 protected:
  ~IComponentHandler() = default;
};

class IComponentHandler2 : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC};
  virtual tresult setDirty(TBool state) = 0;
  virtual tresult requestOpenEditor(FIDString name = "editor") = 0;
  virtual tresult startGroupEdit() = 0;
  virtual tresult finishGroupEdit() = 0;

 protected:
  ~IComponentHandler2() = default;
};

class IComponentHandlerBusActivation : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x067D02C1, 0x5B4E274D, 0xA92D90FD, 0x6EAF7240};
  virtual tresult requestBusActivation(MediaType type, BusDirection dir, int32 index,
                                       TBool state) = 0;

 protected:
  ~IComponentHandlerBusActivation() = default;
};

namespace ViewType {
inline constexpr CString kEditor = "editor";
}

class IEditController : public IPluginBase {
 public:
  using Parent = IPluginBase;
  static constexpr InterfaceId iid{0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E};
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
  virtual int32 getParameterCount() = 0;
  virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                        String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* createView(FIDString name) = 0;

 protected:
  ~IEditController() = default;
};

enum KnobModes : KnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

class IEditController2 : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038};
  virtual tresult setKnobMode(KnobMode mode) = 0;
  virtual tresult openHelp(TBool onlyCheck) = 0;
  virtual tresult openAboutBox(TBool onlyCheck) = 0;

 protected:
  ~IEditController2() = default;
};

// Controller numbers beyond the 128 MIDI controllers.
enum ControllerNumbers : CtrlNumber {
  kCtrlModWheel = 1,
  kCtrlVolume = 7,
  kCtrlSustainOnOff = 64,
  kAfterTouch = 128,
  kPitchBend = 129,
  kCountCtrlNumber = 130,
};

class IMidiMapping : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5};
  virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel,
                                              CtrlNumber midiControllerNumber, ParamID& id) = 0;

 protected:
  ~IMidiMapping() = default;
};

class IEditControllerHostEditing : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0xC1271208, 0x70594098, 0xB9DD34B3, 0x6BB0195E};
  virtual tresult beginEditFromHost(ParamID paramID) = 0;
  virtual tresult endEditFromHost(ParamID paramID) = 0;

 protected:
  ~IEditControllerHostEditing() = default;
};

namespace ChannelContext {

inline constexpr AttrID kChannelNameKey = "channel name";
inline constexpr AttrID kChannelIndexKey = "channel index";
inline constexpr AttrID kChannelColorKey = "channel color";

class IInfoListener : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x0F194781, 0x8D984ADA, 0xBBA0C1EF, 0xC011D8D0};
  virtual tresult setChannelContextInfos(IAttributeList* list) = 0;

 protected:
  ~IInfoListener() = default;
};

}  // namespace ChannelContext

}  // namespace Vst

// The host's run loop on Linux, where no process-wide event loop exists: a plug-in finds it
// in the host context (or its view's frame) and registers timers and descriptors on it; the
// callbacks come on the host's GUI thread.
namespace Linux {

using TimerInterval = uint64;  // milliseconds
using FileDescriptor = int;

class IEventHandler : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983};
  virtual void onFDIsSet(FileDescriptor fd) = 0;

 protected:
  ~IEventHandler() = default;
};

class ITimerHandler : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9};
  virtual void onTimer() = 0;

 protected:
  ~ITimerHandler() = default;
};

class IRunLoop : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389};
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

 protected:
  ~IRunLoop() = default;
};

}  // namespace Linux

// Entry points a Linux module exports.
using GetFactoryProc = IPluginFactory* (*)();
using ModuleEntryFunc = bool (*)(void* sharedLibraryHandle);
using ModuleExitFunc = bool (*)();

// ---------------------------------------------------------------------------------------------
// Layout checks: natural alignment on x86-64, public field order.

static_assert(sizeof(void*) == 8, "the layouts below are those of 64-bit modules");

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, url) == 64);
static_assert(offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);

static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, cardinality) == 16);
static_assert(offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);

static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248);
static_assert(offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);

static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, name) == 52);
static_assert(offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184);
static_assert(offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440);
static_assert(offsetof(PClassInfoW, sdkVersion) == 568);

static_assert(sizeof(ViewRect) == 16);

namespace Vst {

static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, channelCount) == 8);
static_assert(offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);

static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, title) == 4);
static_assert(offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784);
static_assert(offsetof(ParameterInfo, flags) == 788);

static_assert(sizeof(ProcessSetup) == 24);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);

static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);

static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, numSamples) == 8);
static_assert(offsetof(ProcessData, numInputs) == 12);
static_assert(offsetof(ProcessData, numOutputs) == 16);
static_assert(offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, outputs) == 32);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, outputParameterChanges) == 48);
static_assert(offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, outputEvents) == 64);
static_assert(offsetof(ProcessData, processContext) == 72);

static_assert(sizeof(FrameRate) == 8);
static_assert(sizeof(Chord) == 4);
static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8);
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, systemTime) == 24);
static_assert(offsetof(ProcessContext, continousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56);
static_assert(offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84);
static_assert(offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92);
static_assert(offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);

static_assert(sizeof(NoteOnEvent) == 20);
static_assert(sizeof(NoteOffEvent) == 16);
static_assert(offsetof(NoteOffEvent, tuning) == 12);
static_assert(sizeof(DataEvent) == 16);
static_assert(offsetof(DataEvent, bytes) == 8);
static_assert(sizeof(PolyPressureEvent) == 12);
static_assert(sizeof(NoteExpressionValueEvent) == 16);
static_assert(sizeof(NoteExpressionTextEvent) == 24);
static_assert(offsetof(NoteExpressionTextEvent, text) == 16);
static_assert(sizeof(ChordEvent) == 16);
static_assert(sizeof(ScaleEvent) == 16);
static_assert(offsetof(ScaleEvent, text) == 8);
static_assert(sizeof(LegacyMIDICCOutEvent) == 4);
static_assert(sizeof(Event) == 48);
static_assert(offsetof(Event, ppqPosition) == 8);
static_assert(offsetof(Event, flags) == 16);
static_assert(offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == 24);

}  // namespace Vst

}  // namespace Steinberg
