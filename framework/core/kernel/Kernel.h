#pragma once
// Base of every product's signal-processing kernel. The framework makes one per effect
// instance from the chosen variant, feeds it rate, block size, time and MIDI, and calls
// Process once per slice of each block.
#include <cstdint>

#include "core/kernel/ChannelRecord.h"
#include "core/kernel/KernelToRendererInterface.h"
#include "core/kernel/TimeInfo.h"
#include "host/VexaAudioSystem.h"

namespace Midi {
struct MidiEvent;
}

namespace VexaPluginFramework {

class Kernel {
 public:
  // The rate reported until the host sets one. A host may well run at this rate too, so the
  // first rate set counts as a change whatever it is.
  static constexpr double kInitialSampleRate = 48001.0;

  Kernel();
  virtual ~Kernel();
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;

  virtual void SampleRateChanged(double rate) = 0;
  virtual void SetMaxFrames(int32_t frames) = 0;
  virtual void TailEnded() = 0;
  // Hooks the framework only passes on, with the host's three words unchanged: the processor's
  // three-word host call, the effect's three-word host call and the host's reset query (its
  // words are the query's own). A product kernel may reset its state in OnProcessorCall.
  virtual void OnProcessorCall(intptr_t, intptr_t, intptr_t) {}
  virtual void OnEffectCall(intptr_t, intptr_t, intptr_t) {}
  virtual void OnResetQuery(intptr_t, intptr_t, intptr_t) {}
  virtual void Process(const ChannelRecord* input, ChannelRecord* output, ChannelRecord* sideChains,
                       int32_t sideChainCount, ChannelRecord* auxOutputs, int32_t auxOutputCount,
                       const ZunRampValue* rampValues, int32_t offset, int32_t length) = 0;
  virtual int32_t GetMIDIFlags(int32_t bundle);
  virtual void HandleMIDI(int32_t bundle, const Midi::MidiEvent* events, int32_t count,
                          int32_t sliceLength);
  virtual bool IsParamOverridden(int32_t id);
  virtual void BeginParamGesture(int32_t id);
  virtual void SetParamValue(int32_t id, double value);
  virtual void EndParamGesture(int32_t id);
  virtual void Activated() = 0;
  virtual void Deactivated() = 0;

  double GetSampleRate() const { return fSampleRate; }
  // Acts on the first rate and then only on a rate that differs; a kernel that throws keeps
  // its old rate.
  void SetSampleRate(double rate);
  void SetHost(KernelToRendererInterface* host) { fHost = host; }
  KernelToRendererInterface* GetHost() const { return fHost; }
  void SetProcessingMode(int32_t mode) { fProcessingMode = mode; }
  int32_t GetProcessingMode() const { return fProcessingMode; }
  void SetRendererFlag(uint8_t flag) { fRendererFlag = flag; }
  uint8_t GetRendererFlag() const { return fRendererFlag; }
  void Activate();
  void Deactivate();
  bool IsActive() const { return fActive != 0; }

  int32_t GetTailLength() const { return fTailLength; }
  // The latency the processor reports to the host (samples).
  int32_t GetReportedValue() const { return fReportedValue; }
  // Audio thread: a new latency; the host is told of a change through the effect's processor,
  // when it has one (no lock, no allocation). An unchanged value tells nobody.
  void SetLatency(int32_t samples);
  bool WantsTimeInfo() const { return fTimeInfoFlag != 0; }

  TimeInfo fTimeInfo;

 protected:
  void SetTailLength(int32_t samples) { fTailLength = samples; }  // negative: never stop calling
  void SetReportedValue(int32_t value) { fReportedValue = value; }
  void SetTimeInfoFlag(bool on) { fTimeInfoFlag = on ? 1 : 0; }

 private:
  KernelToRendererInterface* fHost = nullptr;
  double fSampleRate = kInitialSampleRate;
  bool fRateSet = false;
  int32_t fProcessingMode = 0;
  int32_t fTailLength = -1;
  int32_t fReportedValue = 0;
  uint8_t fRendererFlag = 0;
  uint8_t fActive = 0;
  uint8_t fTimeInfoFlag = 0;
};

}  // namespace VexaPluginFramework
