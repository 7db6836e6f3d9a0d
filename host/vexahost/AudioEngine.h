#pragma once
// Renders an effect block by block on the host's audio thread, as a host's engine does: a
// feeder thread reads each block's input, works out its automation slices and sends its MIDI
// ahead of time, into a ring of block slots; the audio thread only takes a slot, renders it
// and hands it back. Once running, the audio thread makes no heap, lock or file call.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EffectSession.h"
#include "MidiFile.h"
#include "host/HostRender.h"
#include "host/ZunEffectInterfaces.h"
#include "host/ZunMIDI.h"

struct ZunRampSet;

namespace vexahost {

// Where the input comes from: interleaved frames, 0 at the end.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  virtual int32_t Read(float* interleaved, int32_t frames) = 0;
};

// Where the output goes, interleaved; throws to stop the render.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  virtual void Write(const float* interleaved, int32_t frames) = 0;
};

struct EngineConfig {
  int32_t inputs = 0, outputs = 0;  // channels of the variant (and of source and sink)
  int32_t block = 512;
  double rate = 48000.0;
  bool paced = false;  // one block per block's worth of real time, as a sound card asks
  // id -> (frame, value) steps sorted by frame: the value holds from that frame on
  std::map<int32_t, std::vector<std::pair<int64_t, float>>> automation;
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> midi;  // (frame, message), sorted
  int64_t midiLoop = 0;  // > 0: the MIDI starts again every midiLoop frames
  std::vector<int32_t> midiPorts;
  double tempo = 120.0;  // beats per minute
  // The transport's changes (frame, playing), in frame order; it plays from the start unless
  // told otherwise. A change counts from the block that holds its frame.
  std::vector<std::pair<int64_t, bool>> transport;
};

// The variant a render runs: its id and channels.
struct VariantChoice {
  int32_t id = 0, inputs = 0, outputs = 0;
};
// The variant asked for, else the first whose inputs match `channels`; throws CommandError.
VariantChoice ChooseVariant(ClassSession& session, bool hasVariant, int32_t variant,
                            int32_t channels);
// The ports the processor opened on the host's MIDI service for this effect.
std::vector<int32_t> PortsOf(const void* effect);

// id -> (seconds, value) points as given on the command line.
using AutomationArgs = std::map<int32_t, std::vector<std::pair<double, double>>>;
// "ID:TIME=VALUE,TIME=VALUE,..." with times in seconds; false when malformed.
bool ParseAutomation(const std::string& text, int32_t& id,
                     std::vector<std::pair<double, double>>& points);
// The engine's automation (ramped parameters only; throws CommandError) and MIDI in frames.
EngineConfig MakeEngineConfig(ClassSession& session, const VariantChoice& choice, int32_t block,
                              double rate, const AutomationArgs& automation,
                              const std::vector<TimedMidiMessage>& midi);

class AudioEngine {
 public:
  AudioEngine(IZunEffectProc* proc, ZunRampSet* ramps, EngineConfig config, BlockSource& source,
              BlockSink* sink);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Feeds the audio thread from the calling thread until the source ends, Stop is called or
  // a render fails; `progress` hears the frames done after each block written. Throws
  // CommandError when a render call fails.
  void Run(const std::function<void(int64_t)>& progress = {});
  void Stop();  // from any thread

  int64_t Blocks() const { return fBlocks; }
  int64_t Slices() const { return fSlices; }
  int64_t MidiSent() const { return fMidiSent; }
  int64_t SilentBlocks() const { return fSilentBlocks; }

 private:
  struct Slot;
  void AudioLoop();
  void Fill(Slot& slot, int64_t start);
  void RenderSlot(Slot& slot);

  IZunEffectProc* fProc;
  ZunRampSet* fRamps;
  EngineConfig fConfig;
  BlockSource& fSource;
  BlockSink* fSink;
  std::vector<std::unique_ptr<Slot>> fSlots;
  std::vector<float> fReadBuffer;
  std::unique_ptr<HostTimeline> fTimeline;
  std::vector<float*> fBuffers;
  std::vector<uint64_t> fStatus;
  std::map<int32_t, size_t> fNextStep;
  std::map<int32_t, float> fCurrent;
  size_t fNextMidi = 0;
  size_t fNextTransport = 0;
  bool fPlaying = true;
  int64_t fMidiOffset = 0;
  std::atomic<bool> fStop{false};
  std::atomic<bool> fFailed{false};
  char fFailure[512] = {};
  int64_t fBlocks = 0, fSlices = 0, fMidiSent = 0, fSilentBlocks = 0;
  std::thread fAudio;
};

}  // namespace vexahost
