#pragma once
// The bridge's ProcessData, reused for every render call: the plug-in's audio bus lists with
// their channel-pointer arrays, the parameter and event adapters, and the process context
// filled from the host's timeline. Host buffers are lent to the plug-in for one block and
// collected after it.
#include <atomic>
#include <cstdint>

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
  // Setup for blocks that may be running: the new bus lists are built on the calling thread
  // (without a component the current ones stay) and swapped in by the next BeginBlock, which
  // allocates and frees nothing; the lists it replaces wait for ReleaseRetired. A request not
  // yet taken is replaced by a newer one.
  void RequestSetup(IComponent* component, uint64_t hostEffect, double sampleRate,
                    int32 processMode, int32 blockSize);
  // Frees the lists that block starts replaced; any thread but the audio thread.
  void ReleaseRetired();
  // May be called while blocks run: the frame rate is one atomic word.
  void SetFrameRate(uint64_t hostEffect);
  // Room made beforehand, so that ordinary blocks never allocate: a queue for each of
  // `parameters` parameters and a few more, kPointsPerQueue points each, kEventRoom events and
  // kSysexRoom bytes of system exclusive input. A queue that needs more points grows; other
  // things that do not fit are dropped and counted by the adapters.
  static constexpr int32 kSpareQueues = 16;
  static constexpr int32 kPointsPerQueue = 64;
  static constexpr int32 kEventRoom = 1024;
  static constexpr int32 kSysexRoom = 65536;
  void Reserve(int32 parameters);
  void BeginBlock();
  void FillContext(double blockStart, int32 processMode, double sampleTimeOffset,
                   const ZunBlockTiming& timing);
  // Buffers come from the host's processing callback (`host`) when it answers, else from the
  // host library's pool. Raises the host's error record when no buffer can be had. The aux
  // arrays hold `auxCount` entries each; aux channels beyond them get silence, or go back.
  void AttachInputs(IZunProcessingContext* host, int32 nIn, int32 nOut, float* const* buffers,
                    const uint32_t* flags, float* const* auxBuffers, const uint32_t* auxFlags,
                    int32 auxCount);
  void CollectOutputs(IZunProcessingContext* host, int32 nOut, float** buffers, uint32_t* flags,
                      float** auxBuffers, uint32_t* auxFlags, int32 auxCount);

  // Read from other threads too (the effect's channel count).
  int32 NumMainInChannels() const { return fIn.main.load(std::memory_order_relaxed); }
  int32 NumMainOutChannels() const { return fOut.main.load(std::memory_order_relaxed); }
  int32 NumAuxInChannels() const { return fIn.aux.load(std::memory_order_relaxed); }
  int32 NumAuxOutChannels() const { return fOut.aux.load(std::memory_order_relaxed); }
  int32 MainInputBus() const { return fIn.mainIndex.load(std::memory_order_relaxed); }
  int32 MainOutputBus() const { return fOut.mainIndex.load(std::memory_order_relaxed); }
  float ExactFrameRate() const;

  ProcessData data{};
  VST3ParameterSet inputChanges;
  VST3ParameterSet outputChanges;
  VST3EventList inputEvents;
  VST3EventList outputEvents;
  ProcessContext context{};

 private:
  // One direction's bus list with what it counts.
  struct BusList {
    AudioBusBuffers* list = nullptr;
    int32 count = 0;
    int32 main = 0;  // channels of the main bus
    int32 mainIndex = -1;
    int32 aux = 0;  // channels of every other bus
  };
  // A set-up made whole before the block start that takes it; afterwards it carries the lists
  // it replaced until they are freed.
  struct Layout {
    bool hasLists = false;
    BusList in, out;
    double nanosecondsPerSample = 0;
    double sampleRate = 0;
    int32 processMode = 0, blockSize = 0;
    Layout* next = nullptr;  // in the retired list
    ~Layout();
  };
  // The current lists' counts; the lists themselves are data.inputs and data.outputs.
  struct Counts {
    std::atomic<int32> main{0}, mainIndex{-1}, aux{0};
  };
  bool BusesChanged(IComponent* component) const;
  static BusList BuildBusList(IComponent* component, BusDirection direction);
  static void FreeBusList(AudioBusBuffers*& list, int32& count);
  void Install(const BusList& in, const BusList& out);
  void Adopt(Layout* layout);  // audio thread
  static double NanosecondsPerSample(uint64_t hostEffect, double sampleRate);
  static float* TakeBuffer(IZunProcessingContext* host);
  static void GiveBack(IZunProcessingContext* host, float* buffer);
  float* SilentBuffer(IZunProcessingContext* host);
  void FillInputBus(IZunProcessingContext* host, AudioBusBuffers& bus, int32 n,
                    float* const* buffers, const uint32_t* flags, bool repeat);
  static void Deliver(IZunProcessingContext* host, AudioBusBuffers& bus, int32 n, float** buffers,
                      uint32_t* flags);

  double fNanosecondsPerSample = 0;
  // Frames per second (bits 32-47), the frame-rate flags (48-63) and the exact rate's float
  // bits (0-31): written by the main thread, read at each block.
  std::atomic<uint64_t> fFrameRate;
  Counts fIn, fOut;
  std::atomic<Layout*> fIncoming{nullptr};  // taken by the next block start
  std::atomic<Layout*> fRetired{nullptr};   // pushed by block starts, freed by ReleaseRetired
};

}  // namespace Steinberg::Vst
