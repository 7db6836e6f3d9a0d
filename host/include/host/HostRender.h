#pragma once
// The host objects of rendering: the timeline handed to each render call and the
// processing context a processor is made with. Tests and vexahost drive them.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/ZunEffectInterfaces.h"
#include "host/ZunTimeline.h"

namespace vexahost {

// Transport and musical time of one block. Event times are samples.
class __attribute__((visibility("default"))) HostTimeline final : public IZunTimeline {
 public:
  double samplePosition = 0.0;
  bool playing = true;
  double samplesPerBeat = 24000.0;  // 120 beats per minute at 48 kHz
  uint8_t numerator = 4, denominator = 4, beatUnit = 2, dotted = 0;  // 4/4 in quarter notes
  bool answersSampleQuery = true;
  bool answers = true;  // false: a host that gives no time info (no query is answered)
  bool hasSmpte = false;
  int32_t smpte[4] = {};
  double smpteValue = 0.0;

  // Moves to the next block.
  void Advance(int32_t samples) { samplePosition += samples; }

  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  bool GetSamplePosition(double* samples) override;
  bool GetTickPosition(double out[3]) override;
  bool GetTempo(double out[2]) override;
  bool Slot7() override { return false; }
  bool GetMeter(uint8_t out[8]) override;
  bool Slot9() override { return false; }
  bool GetTransportState(uint8_t* playingOut, uint8_t* other) override;
  int64_t SamplesToEventTime(double samples) override;
  double EventTimeToSamples(int64_t time) override { return static_cast<double>(time); }
  bool Slot13() override { return false; }
  bool Slot14() override { return false; }
  bool Slot15() override { return false; }
  bool Slot16() override { return false; }
  bool Slot17() override { return false; }
  bool Slot18() override { return false; }
  bool Slot19() override { return false; }
  bool Slot20() override { return false; }
  bool Slot21() override { return false; }
  bool Slot22() override { return false; }
  bool Slot23() override { return false; }
  bool Slot24() override { return false; }
  bool Slot25() override { return false; }
  bool Query(int32_t kind, void* out) override;  // 0: int64 sample position; 1: SMPTE time
};

// The processing context: block size and buffers for the processor, side-chain buffers
// the host provides by channel number, and the channel names the processor gives.
class __attribute__((visibility("default"))) HostProcessingContext final
    : public IZunProcessingContext {
 public:
  HostProcessingContext();

  // What the context answers; a kind switched off is not answered.
  int32_t blockSize = 0;  // 0: not answered (the host library's size applies)
  bool answersBuffers = true;
  int32_t processingMode = 0;       // non-zero asks for mode 1
  int32_t midiExtra = -1;           // -1 not answered
  int32_t compensatesLatency = -1;  // -1 not answered, else the answer
  // Side-chain buffers by channel number, with their flags word; a missing number answers null.
  std::map<int32_t, std::pair<float*, uint32_t>> sideChains;
  bool sideChainThrows = false;
  bool bindsChannels = true;
  std::vector<std::pair<int32_t, int32_t>> boundChannels;  // (bus, input), in call order

  std::vector<std::pair<int32_t, std::string>> sideChainNames, auxOutputNames;
  int32_t notices = 0;
  int32_t buffersGiven = 0, buffersTaken = 0;

  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return ++fRefs; }
  int32_t Release() override { return --fRefs; }
  int32_t References() const { return fRefs; }
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  bool BindSideChainChannel(int32_t bus, int32_t input) override;
  float* GetSideChainBuffer(VexaErrorInfo* error, int32_t channel, uint32_t* flags) override;
  bool Query(int32_t kind, intptr_t word, void* out) override;

 private:
  int32_t fRefs = 1;
};

}  // namespace vexahost
