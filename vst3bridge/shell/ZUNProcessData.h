#pragma once
// The bridge's ProcessData, reused for every render call: the plug-in's audio bus lists with
// their channel-pointer arrays, the parameter and event adapters, and the process context
// filled from the host's timeline. Host buffers are lent to the plug-in for one block and
// collected after it.
#include <cstdint>
#include <mutex>

#include "host/ZunEffectInterfaces.h"
#include "shell/VST3EventList.h"
#include "shell/VST3ParameterChanges.h"
#include "vst3/Interfaces.h"

namespace Steinberg::Vst {

// What the host's timing context tells about one block.
struct ZunBlockTiming {
  bool hasProjectPosition = false;
  double projectSamplePosition = 0;  // used when hasProjectPosition
  double samplePosition = 0;
  uint64_t systemClockSamples = 0;  // the system clock's sample count at the block start
  bool playing = false;
  bool recording = false;
  double samplesPerTick = 0;     // 480 ticks to the quarter note
  double samplesPerQuarter = 0;  // 0: no tempo
  double ticks = 0;              // musical position
  double sampleCount = 0;        // sample count of the musical position
  double loopStartTicks = 0;
  double loopEndTicks = 0;
  bool loopEnabled = false;
  uint8_t numerator = 4;
  uint8_t denominator = 4;
};

class ZUNProcessData {
 public:
  ZUNProcessData();
  virtual ~ZUNProcessData();
  ZUNProcessData(const ZUNProcessData&) = delete;
  ZUNProcessData& operator=(const ZUNProcessData&) = delete;

  // Rebuilds the bus lists when the layout changed (else clears the silence flags) and reads
  // the host's clock and frame rate. Call only while processing is stopped; from other threads
  // while it runs use RequestSetup.
  void Setup(IComponent* component, uint64_t hostEffect, double sampleRate, int32 processMode,
             int32 blockSize);
  // The next BeginBlock runs Setup with these values on the audio thread.
  void RequestSetup(IComponent* component, uint64_t hostEffect, double sampleRate,
                    int32 processMode, int32 blockSize);
  void SetFrameRate(uint64_t hostEffect);
  // Room made beforehand, so that blocks never allocate: a queue for each of `parameters`
  // parameters and a few more, kPointsPerQueue points each, kEventRoom events and kSysexRoom
  // bytes of system exclusive input. What does not fit is dropped and counted by the adapters.
  static constexpr int32 kSpareQueues = 16;
  static constexpr int32 kPointsPerQueue = 64;
  static constexpr int32 kEventRoom = 1024;
  static constexpr int32 kSysexRoom = 65536;
  void Reserve(int32 parameters);
  void BeginBlock();
  void FillContext(double blockStart, int32 processMode, double sampleTimeOffset,
                   const ZunBlockTiming& timing);
  // Buffers come from the host's processing callback (`host`) when it answers, else from the
  // host library's pool. Raises the host's error record when no buffer can be had.
  void AttachInputs(IZunProcessingContext* host, int32 nIn, int32 nOut, float* const* buffers,
                    const uint32_t* flags, float* const* auxBuffers, const uint32_t* auxFlags);
  void CollectOutputs(IZunProcessingContext* host, int32 nOut, float** buffers, uint32_t* flags,
                      float** auxBuffers, uint32_t* auxFlags);

  int32 NumMainInChannels() const { return fNumMainInChannels; }
  int32 NumMainOutChannels() const { return fNumMainOutChannels; }
  int32 NumAuxInChannels() const { return fAuxInChannels; }
  int32 NumAuxOutChannels() const { return fAuxOutChannels; }
  int32 MainInputBus() const { return fMainInBus; }
  int32 MainOutputBus() const { return fMainOutBus; }
  float ExactFrameRate() const { return fExactFrameRate; }

  ProcessData data{};
  VST3ParameterSet inputChanges;
  VST3ParameterSet outputChanges;
  VST3EventList inputEvents;
  VST3EventList outputEvents;
  ProcessContext context{};

 private:
  struct Pending {
    IComponent* component;
    uint64_t hostEffect;
    double sampleRate;
    int32 processMode, blockSize;
  };
  bool BusesChanged(IComponent* component) const;
  void BuildBusList(IComponent* component, BusDirection direction);
  static void FreeBusList(AudioBusBuffers*& list, int32& count);
  static float* TakeBuffer(IZunProcessingContext* host);
  static void GiveBack(IZunProcessingContext* host, float* buffer);
  float* SilentBuffer(IZunProcessingContext* host);
  void FillInputBus(IZunProcessingContext* host, AudioBusBuffers& bus, int32 n,
                    float* const* buffers, const uint32_t* flags);
  static void Deliver(IZunProcessingContext* host, AudioBusBuffers& bus, int32 n, float** buffers,
                      uint32_t* flags);

  double fNanosecondsPerSample = 0;
  float fExactFrameRate = 24.0f;
  FrameRate fFrameRate{24, 0};
  int32 fNumMainInChannels = 0;
  int32 fMainInBus = -1;
  int32 fAuxInChannels = 0;
  int32 fNumMainOutChannels = 0;
  int32 fMainOutBus = -1;
  int32 fAuxOutChannels = 0;
  std::mutex fPendingLock;  // the audio thread only tries it
  bool fSetupPending = false;
  Pending fPending{};
};

}  // namespace Steinberg::Vst
