#pragma once
// The host interfaces of an effect plug-in: the class object, the effect instance with its
// public settings and mini-display provider, the user preset manager and the real-time
// processor, with the host objects the processor is given. Slot numbers count the four of
// IVexaUnknown; each interface's own operations start at slot 4.
#include <cstdint>

#include "core/com/ErrorInfo.h"
#include "core/com/HostText.h"
#include "core/com/VexaCOM.h"

class IVexaStream;
class IZunEffectSettings;
class IZunEffectPane;
class IZunMiniDisplay;
class IZunEffect;
class IZunEffectProc;
class IZunTimeline;
class IZunProcessingContext;

// At most 50 host text records, then the number filled.
struct HostTextRecordList {
  static constexpr int32_t kCapacity = 50;
  HostTextRecord records[kCapacity];
  int32_t count;
};

// Typed query 16 of the class object: a text to parse for a parameter.
struct ZunParamTextQuery {
  const HostTextRecord* text;
  int32_t paramId;
  float value;    // out
  uint8_t valid;  // out: the value is a number
};

// What the user preset manager tells the host about a preset found in a file.
#pragma pack(push, 1)
struct ZunPresetTypeRecord {
  int16_t kind;  // 8
  int32_t maker;
  int32_t product;
  int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(ZunPresetTypeRecord) == 14);

class IZunEffectClass : public VexaCOM::IVexaUnknown {
 public:
  virtual void GetCodes(int32_t* maker, int32_t* product) = 0;                                // 4
  virtual void GetName(HostTextRecord* name) = 0;                                             // 5
  virtual void SetHostHandle(uint64_t handle) = 0;                                            // 6
  virtual uint64_t GetHostHandle() = 0;                                                       // 7
  virtual void SetPreferredCategory(const HostTextRecord* name) = 0;                          // 8
  virtual void GetCategory(HostTextRecord* name) = 0;                                         // 9
  virtual void HandleClassEvent(int32_t event) = 0;                                           // 10
  virtual int32_t GetPresetCount() = 0;                                                       // 11
  virtual void GetPresetName(VexaErrorInfo* error, int32_t index, HostTextRecord* name) = 0;  // 12
  virtual void LoadPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                          int32_t* out) = 0;          // 13
  virtual int32_t GetVariantCount() = 0;              // 14
  virtual int32_t GetVariantIDAt(int32_t index) = 0;  // 15
  virtual int32_t GetVariantChannels(int32_t variantId, int32_t* inputs,
                                     int32_t* outputs) = 0;  // 16
  virtual IZunEffect* CreateEffect(VexaErrorInfo* error, int32_t variantId,
                                   int32_t mode) = 0;  // 17
  virtual int32_t GetParameterCount() = 0;             // 18
  virtual int32_t GetParameterID(int32_t index) = 0;   // 19
  virtual void GetParameterInfo(int32_t id, HostTextRecord* name, uint16_t* type,
                                uint16_t* flags) = 0;  // 20
  virtual void GetParameterRange(int32_t id, double* minimum, double* maximum, double* mid,
                                 double* def) = 0;                             // 21
  virtual bool QueryVariantParameter(int32_t variantId, int32_t paramId) = 0;  // 22
  virtual bool GetBypassParameter(int32_t* id) = 0;                            // 23
  virtual bool CheckScalarValues(int32_t id, double a, double b) = 0;          // 24
  virtual bool BytesValuesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                                int32_t bLength) = 0;                             // 25
  virtual bool ScalarValuesEqual(int32_t id, double a, double b) = 0;             // 26
  virtual void GetValueText(int32_t id, double value, HostTextRecord* text) = 0;  // 27
  // Whether a stored plug-in reference record names this class.
  virtual int32_t MatchesPluginRecord(const void* record) = 0;           // 28
  virtual bool Reserved29() = 0;                                         // 29
  virtual int32_t AcceptsMode(uint32_t mode) = 0;                        // 30
  virtual int32_t HasEditor() = 0;                                       // 31
  virtual bool TypedQuery(int32_t type, const void* in, void* out) = 0;  // 32

 protected:
  ~IZunEffectClass() = default;
};

// The host object of effect request 5, which takes a list of entries one part at a time.
class IZunEffectListTarget : public VexaCOM::IVexaUnknown {
 public:
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  virtual void Reserved6() = 0;
  virtual void Reserved7() = 0;
  virtual void Reserved8() = 0;
  virtual void Reserved9() = 0;
  virtual void Reserved10() = 0;
  virtual void Reserved11() = 0;
  virtual void Reserved12() = 0;
  virtual void AddText(const char* utf8) = 0;  // 13
  virtual void Reserved14() = 0;
  virtual void SetFirstFlag(uint8_t flag) = 0;   // 15
  virtual void SetSecondFlag(uint8_t flag) = 0;  // 16

 protected:
  ~IZunEffectListTarget() = default;
};

class IZunEffect : public VexaCOM::IVexaUnknown {
 public:
  virtual void Open(const HostTextRecord* name) = 0;           // 4
  virtual void Close(intptr_t a, intptr_t b, intptr_t c) = 0;  // 5
  virtual void SetName(const HostTextRecord* name) = 0;        // 6
  virtual IZunEffectClass* GetClass() = 0;                     // 7
  virtual IZunEffectSettings* GetSettings() = 0;               // 8
  virtual IZunEffectPane* GetView(VexaErrorInfo* error) = 0;   // 9
  virtual IZunEffectProc* CreateProc(VexaErrorInfo* error, IZunProcessingContext* context,
                                     int32_t mode) = 0;                               // 10
  virtual int32_t GetMode() = 0;                                                      // 11
  virtual int32_t GetVariantID() = 0;                                                 // 12
  virtual int32_t GetExtraOutputCount() = 0;                                          // 13
  virtual void GetParameterText(int32_t id, double value, HostTextRecord* text) = 0;  // 14
  virtual uint8_t IsOpen() = 0;                                                       // 15
  virtual void ForwardToKernel(intptr_t a, intptr_t b, intptr_t c) = 0;               // 16
  virtual bool HandleRequest(int32_t type, intptr_t word, void* request) = 0;         // 17

 protected:
  ~IZunEffect() = default;
};

class IZunEffectPublicSettingsAPI : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t GetParameterValue(int32_t id, double* value) = 0;  // 4
  virtual int32_t SetParameterValue(int32_t id, double value) = 0;   // 5
  virtual int32_t GetParameterValueText(int32_t id, double value, char* buffer,
                                        int32_t capacity) = 0;  // 6

 protected:
  ~IZunEffectPublicSettingsAPI() = default;
};

class IZunMiniDisplayProvider : public VexaCOM::IVexaUnknown {
 public:
  virtual IZunMiniDisplay* CreateMiniDisplay(double width, double height) = 0;            // 4
  virtual void ReleaseMiniDisplay(IZunMiniDisplay* display, intptr_t a, intptr_t b) = 0;  // 5

 protected:
  ~IZunMiniDisplayProvider() = default;
};

class IZunEffectUserPresetMgr : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t GetUserPresetCount(VexaErrorInfo* error, intptr_t a, intptr_t b) = 0;  // 4
  virtual void GetUserPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                                 HostTextRecordList* categories) = 0;  // 5
  virtual void LoadUserPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                              int32_t* out) = 0;  // 6
  virtual void GetPresetFromFile(VexaErrorInfo* error, IVexaStream* file, ZunPresetTypeRecord* type,
                                 IVexaStream* settings, int32_t* out) = 0;  // 7
  virtual void MarkPresetsDirty() = 0;                                      // 8
  virtual bool GetUserPresetFolder(VexaErrorInfo* error, HostTextRecord* folder,
                                   bool create) = 0;  // 9
  virtual void SavePresetToFile(VexaErrorInfo* error, IVexaStream* settings, intptr_t word,
                                IVexaStream* file) = 0;                          // 10
  virtual void GetPresetFileType(int32_t* type, HostTextRecord* extension) = 0;  // 11

 protected:
  ~IZunEffectUserPresetMgr() = default;
};

// The host processing context a processor is made with: a side-chain buffer by channel
// number, and typed queries (buffers, block size, notices).
class IZunProcessingContext : public VexaCOM::IVexaUnknown {
 public:
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  virtual void Reserved6() = 0;
  // Routes host bus `bus` to the processor's side-chain input `input`; true when the host did.
  virtual bool BindSideChainChannel(int32_t bus, int32_t input) = 0;  // 7
  virtual float* GetSideChainBuffer(VexaErrorInfo* error, int32_t channel,
                                    uint32_t* flags) = 0;          // 8
  virtual bool Query(int32_t kind, intptr_t word, void* out) = 0;  // 9

 protected:
  ~IZunProcessingContext() = default;
};

// Processing-context query 2: a fresh block buffer.
struct ZunBufferRequest {
  VexaErrorInfo* error;
  float* buffer;
};

class IZunEffectProc : public VexaCOM::IVexaUnknown {
 public:
  virtual IZunEffect* GetEffect() = 0;                         // 4
  virtual int32_t GetReportedValue() = 0;                      // 5
  virtual void Slot6(intptr_t a, intptr_t b, intptr_t c) = 0;  // 6
  virtual void Render(VexaErrorInfo* error, float** buffers, uint64_t* status,
                      IZunTimeline* timeline) = 0;                                            // 7
  virtual bool Query(int32_t kind, intptr_t argument, void* out) = 0;                         // 8
  virtual float* TakeAuxOutput(VexaErrorInfo* error, int32_t channel, uint32_t* status) = 0;  // 9

 protected:
  ~IZunEffectProc() = default;
};

// The numbers the operations above take as a kind, type or event, named. The host gives several
// of them no meaning beyond their fixed answer or what the framework does on them; the names say
// what that is.

// IZunEffectClass::TypedQuery types; 2, 14 and those past 16 are not answered.
namespace ZunClassQuery {
inline constexpr int32_t kOverride = 1;          // byte out: the class-level override hook
inline constexpr int32_t kFixedAnswer3 = 3;      // int32 out: 33
inline constexpr int32_t kFixedAnswer4 = 4;      // byte out: 1
inline constexpr int32_t kPresetFolders = 5;     // int32 in: preset index; HostTextRecordList out
inline constexpr int32_t kMakerName = 6;         // HostTextRecord out
inline constexpr int32_t kPresetSubCode = 7;     // int32 out
inline constexpr int32_t kParameterKind = 8;     // int32 in: parameter id; two 16-bit words out
inline constexpr int32_t kUserPresetMgr = 9;     // IZunEffectUserPresetMgr* out, referenced
inline constexpr int32_t kVariantHostKind = 10;  // int32 in: variant id; int32 out
inline constexpr int32_t kExtensionObject = 11;  // pointer out
inline constexpr int32_t kFixedAnswer12 = 12;    // int32 out: 1
inline constexpr int32_t kFixedAnswer13 = 13;    // int32 out: 0
inline constexpr int32_t kCategoryName = 15;     // int32 in: index; HostTextRecordList out
inline constexpr int32_t kParamValueFromText = 16;  // ZunParamTextQuery in and out
}  // namespace ZunClassQuery

// IZunEffectClass::HandleClassEvent events the framework acts on itself.
namespace ZunClassEvent {
inline constexpr int32_t kClassValueChanged = 14;  // hook selector 8 is asked again
}  // namespace ZunClassEvent

// Events an effect hears from its class (after the class event itself).
namespace ZunEffectEvent {
inline constexpr int32_t kSampleRateChanged = 1;
}  // namespace ZunEffectEvent

// IZunEffect::HandleRequest types.
namespace ZunEffectRequest {
inline constexpr int32_t kFillRecord = 3;  // the host's record: two int32 fields cleared
inline constexpr int32_t kList = 5;        // an IZunEffectListTarget to pass entries to
}  // namespace ZunEffectRequest

// IZunEffectProc::Query kinds.
namespace ZunProcQuery {
inline constexpr int32_t kContextNotice = 0;     // the context has news: ContextNotice
inline constexpr int32_t kBlockSizeChanged = 1;  // BlockSizeChanged
inline constexpr int32_t kTailLength = 2;        // int32 out: -1 (no length) or the length
inline constexpr int32_t kFlag = 3;              // byte out: FlagQueryAnswer
inline constexpr int32_t kTailEnded = 4;         // KernelTailEnded
inline constexpr int32_t kReset = 6;             // KernelResetQuery
}  // namespace ZunProcQuery

// IZunProcessingContext::Query kinds.
namespace ZunContextQuery {
inline constexpr int32_t kNotice = 0;               // after the processor is built, and on request
inline constexpr int32_t kExtraMidiCapacity = 1;    // int32 out, added to the MIDI set-up size
inline constexpr int32_t kTakeBuffer = 2;           // ZunBufferRequest out
inline constexpr int32_t kGiveBackBuffer = 3;       // word = the buffer
inline constexpr int32_t kBlockSize = 4;            // int32 out
inline constexpr int32_t kAskAuxOutputName = 6;     // word = channel, byte out: wants a name
inline constexpr int32_t kProcessingMode = 8;       // int32 out: non-zero selects mode 1
inline constexpr int32_t kAuxOutputName = 9;        // word = channel, in: host text record
inline constexpr int32_t kAskSideChainName = 10;    // word = channel, byte out: wants a name
inline constexpr int32_t kSideChainName = 12;       // word = channel, in: host text record
inline constexpr int32_t kCompensatesLatency = 13;  // byte out: the host delays for latency
}  // namespace ZunContextQuery

// Events an effect passes on to its processor (the processor's event operation).
namespace ZunProcEvent {
inline constexpr int32_t kBlockSizeChanged = 3;
inline constexpr int32_t kForgetBuffers = 6;
inline constexpr int32_t kHostHandleChanged = 16;
}  // namespace ZunProcEvent
