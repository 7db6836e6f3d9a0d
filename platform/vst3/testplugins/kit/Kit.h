#pragma once
// What the project's test modules share on the plug-in side: the call log that tests read,
// the module's description and factory, bus and parameter bookkeeping, state helpers and
// messages through the host.
#include <string>
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Interfaces.h"
#include "vst3/Object.h"

namespace vst3kit {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Appends one line to the file named by VEXA_VST3_TEST_LOG (nothing when it is unset). Each
// line is written with a single append, so processes and threads may share the file.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// UTF-16 text for the log: ASCII as it is, anything else as '?'.
std::string Narrow(const char16_t* text);

// ---------------------------------------------------------------------------------------------
// The module: each bundle defines Describe().

struct ClassEntry {
  InterfaceId cid;
  int32 cardinality;
  const char* category;
  const char16_t* name;
  uint32 classFlags;
  const char* subCategories;
  const char16_t* vendor;
  const char16_t* version;
  const char16_t* sdkVersion;
  FUnknown* (*create)();  // a new object with one reference
};

struct ModuleDescription {
  const char* vendor;
  const char* url;
  const char* email;
  int32 flags;
  int form;  // 1, 2 or 3: the newest factory interface it answers
  std::vector<ClassEntry> classes;
};

const ModuleDescription& Describe();

// ---------------------------------------------------------------------------------------------
// Buses.

class Buses {
 public:
  void addAudio(BusDirection dir, const char16_t* name, SpeakerArrangement arrangement,
                BusType type = kMain);
  void addEvent(BusDirection dir, const char16_t* name, int32 channels);

  int32 count(MediaType type, BusDirection dir) const;
  tresult info(MediaType type, BusDirection dir, int32 index, BusInfo& out) const;
  tresult activate(MediaType type, BusDirection dir, int32 index, TBool state);
  bool isActive(MediaType type, BusDirection dir, int32 index) const;
  tresult arrangement(BusDirection dir, int32 index, SpeakerArrangement& out) const;
  // All or nothing: the counts must match the audio buses and `accept` must take every pair
  // (an absent side is 0); the current arrangements stay when anything is refused.
  tresult setArrangements(const SpeakerArrangement* inputs, int32 numIns,
                          const SpeakerArrangement* outputs, int32 numOuts,
                          bool (*accept)(SpeakerArrangement in, SpeakerArrangement out));

 private:
  struct Bus {
    BusInfo info;
    SpeakerArrangement arrangement;
    bool active;
  };
  std::vector<Bus>& list(MediaType type, BusDirection dir);
  const std::vector<Bus>& list(MediaType type, BusDirection dir) const;
  std::vector<Bus> fLists[2][2];  // [media][direction]
};

// ---------------------------------------------------------------------------------------------
// Parameters: normalized values; a plain range for continuous ones, texts for lists.

struct ParamSpec {
  ParamID id;
  const char16_t* title;
  const char16_t* units;
  int32 stepCount;
  double defaultValue;  // normalized
  int32 flags;
  double plainMin = 0.0;  // continuous and stepped: plain = min + normalized * (max - min)
  double plainMax = 1.0;
  const char* format = "%.2f";             // printf of the plain value
  std::vector<std::u16string> texts = {};  // lists: one per step
};

class Params {
 public:
  void add(ParamSpec spec);
  int32 count() const { return static_cast<int32>(fParams.size()); }
  tresult info(int32 index, ParameterInfo& out) const;
  bool has(ParamID id) const { return find(id) != nullptr; }
  double get(ParamID id) const;
  bool set(ParamID id, double normalized);  // clamped into [0, 1]
  double toPlain(ParamID id, double normalized) const;
  double toNormalized(ParamID id, double plain) const;
  tresult toString(ParamID id, double normalized, String128 out) const;
  tresult fromString(ParamID id, const TChar* text, double& normalized) const;

  // The values as the state of a plug-in: count, then id and value of each.
  bool write(IBStream* stream) const;
  bool read(IBStream* stream);

 private:
  struct Param {
    ParamSpec spec;
    double value;
  };
  const Param* find(ParamID id) const;
  Param* find(ParamID id);
  std::vector<Param> fParams;
};

// ---------------------------------------------------------------------------------------------
// Streams, messages and audio.

bool ReadExactly(IBStream* stream, void* out, int32 size);
bool WriteAll(IBStream* stream, const void* data, int32 size);

// A message made by the host application found in `hostContext`; empty when it makes none.
vst3::IPtr<IMessage> NewMessage(FUnknown* hostContext, const char* id);

// Applies the last point of every queue in the block's input changes to `params`.
void ApplyParameterChanges(const ProcessData& data, Params& params);
// Main output bus = main input bus x gain (silence where the input is silent or absent).
// Output channel = input channel times the gain, in the block's sample size (32 or 64 bits).
void ProcessGain(ProcessData& data, float gain);

// ---------------------------------------------------------------------------------------------
// An effect that is one object with both halves: buses, parameters, a state made of the
// parameter values and a gain process. Tests' modules derive from it for their classes.

class SingleEffect : public vst3::Object<IComponent, IAudioProcessor, IEditController> {
 public:
  explicit SingleEffect(const char* logName);

  tresult initialize(FUnknown* context) override;
  tresult terminate() override;

  tresult getControllerClassId(TUID classId) override;
  tresult setIoMode(IoMode mode) override;
  int32 getBusCount(MediaType type, BusDirection dir) override;
  tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
  tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
  tresult setActive(TBool state) override;
  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;

  tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                             int32 numOuts) override;
  tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
  tresult canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 getLatencySamples() override { return 0; }
  tresult setupProcessing(ProcessSetup& setup) override;
  tresult setProcessing(TBool state) override;
  tresult process(ProcessData& data) override;
  uint32 getTailSamples() override { return kNoTail; }

  tresult setComponentState(IBStream* state) override;
  int32 getParameterCount() override;
  tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
  tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
  tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
  ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue getParamNormalized(ParamID id) override;
  tresult setParamNormalized(ParamID id, ParamValue value) override;
  tresult setComponentHandler(IComponentHandler* handler) override;
  IPlugView* createView(FIDString name) override;

 protected:
  // Hooks for derived classes.
  virtual tresult onInitialize() { return kResultOk; }
  virtual tresult processBlock(ProcessData& data);
  static bool AcceptSameInOut(SpeakerArrangement in, SpeakerArrangement out);
  bool (*fAccept)(SpeakerArrangement, SpeakerArrangement) = AcceptSameInOut;
  bool fTakes64 = false;  // processes 64-bit samples too

  std::string fName;
  Buses fBuses;
  Params fParams;
  vst3::IPtr<FUnknown> fContext;
  vst3::IPtr<IComponentHandler> fHandler;
  ProcessSetup fSetup{};
  bool fActive = false;
};

}  // namespace vst3kit
