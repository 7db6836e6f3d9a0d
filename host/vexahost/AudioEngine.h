#pragma once
// Renders an effect block by block on the host's audio thread, as a host's engine does. The
// thread that runs the engine reads the input and writes the output in large pieces, through
// two frame rings, and sends the MIDI a few blocks ahead, time-stamped; the named audio thread
// only renders: it takes its input from the ring, cuts the block into automation slices from
// tables made beforehand and hands its output back. Between its block marks it makes no heap,
// lock or file call; it waits on a semaphore only between blocks, when the other side falls
// behind, and nobody polls.
#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FrameRing.h"
#include "MidiFile.h"
#include "host/HostRender.h"
#include "host/HostTimecode.h"
#include "host/ZunEffectInterfaces.h"

struct ZunRampSet;

namespace vexahost {

// A wake-up call between two threads: a POSIX semaphore, whose post takes no lock and
// allocates nothing.
class Wakeup {
 public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;
  void Post();
  void Wait();
  // Until posted, or `ms` milliseconds passed.
  void WaitFor(int ms);

 private:
  sem_t fSem;
};

// Where the input comes from: up to `frames` interleaved frames, fewer only at its end.
// Throws to end the render.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  virtual int64_t Read(float* interleaved, int64_t frames) = 0;
};

// Frames held in memory, played round and round (silence when there are none).
class LoopSource : public BlockSource {
 public:
  LoopSource(std::vector<float> frames, int32_t channels)
      : fFrames(std::move(frames)), fChannels(std::max(channels, 1)) {}
  int64_t Read(float* interleaved, int64_t frames) override;

 private:
  std::vector<float> fFrames;
  int32_t fChannels;
  size_t fAt = 0;
};

// Where the output goes, interleaved; throws to end the render.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  virtual void Write(const float* interleaved, int64_t frames) = 0;
};

struct EngineConfig {
  int32_t channels = 1;             // of the source
  int32_t inputs = 0, outputs = 0;  // of the variant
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
  // The transport's position (on the host's timeline, in frames) when the render starts.
  int64_t startPosition = 0;
  // The host's timecode: its format and the label of each block's start; none: the host's
  // default format and no timecode.
  std::optional<HostTimecode> timecode;
  // The effect's bypass switch, when its class has one: a bypassed effect passes its input
  // through, as the host plays it.
  IZunEffectSettings* bypassSwitch = nullptr;
  // The feeding thread is the host's GUI thread (a render's main thread): it runs the plug-ins'
  // idle chores between its pieces of work.
  bool runsIdleChores = false;
};

// id -> (seconds, value) points as given on a command line.
using AutomationArgs = std::map<int32_t, std::vector<std::pair<double, double>>>;
// "ID:TIME=VALUE,TIME=VALUE,..." with times in seconds; false when malformed.
bool ParseAutomation(const std::string& text, int32_t& id,
                     std::vector<std::pair<double, double>>& points);
// Automation points and MIDI messages in frames at the config's rate.
void AddAutomation(EngineConfig& config, const AutomationArgs& automation);
void AddMidi(EngineConfig& config, const std::vector<TimedMidiMessage>& midi);
// The ports the processor opened on the host's MIDI service for this effect.
std::vector<int32_t> PortsOf(const void* effect);

class AudioEngine {
 public:
  AudioEngine(IZunEffectProc* proc, ZunRampSet* ramps, EngineConfig config, BlockSource& source,
              BlockSink* sink);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Feeds the audio thread from the calling thread until the source ends and every frame is
  // written, or Stop is called. Throws CommandError when a render call fails, and what the
  // source or the sink throws.
  void Run();
  void Stop();  // from any thread

  // Frames the audio thread has rendered so far, from any thread.
  int64_t Rendered() const { return fRendered.load(std::memory_order_acquire); }
  // Once Run has returned:
  int64_t Written() const { return fWritten; }
  int64_t Blocks() const { return fBlocks; }
  int64_t Slices() const { return fSlices; }
  int64_t MidiSent() const { return fMidiSent; }
  int64_t SilentBlocks() const { return fSilentBlocks; }
  int64_t BypassedBlocks() const { return fBypassedBlocks; }

 private:
  struct Point {
    int64_t frame;
    int32_t slot;  // in fIds
    float value;
  };

  void AudioLoop();
  bool RenderBlock(int64_t start, int32_t frames);  // false when the render call failed
  void Script(int64_t start);
  // Where the timeline stands when the block holding `frame` plays that frame (a stopped
  // transport holds its position).
  double TimelineAt(int64_t frame) const;
  void SendMidiAhead();
  bool Stopped() const { return fStop.load(std::memory_order_acquire); }

  IZunEffectProc* fProc;
  ZunRampSet* fRamps;
  EngineConfig fConfig;
  BlockSource& fSource;
  BlockSink* fSink;
  int64_t fChunk;  // frames read or written at once: whole blocks
  bool fHasMidi;
  FrameRing fIn, fOut;
  Wakeup fWakeAudio, fWakeMain;
  std::atomic<bool> fInputEnded{false}, fStop{false}, fFinished{false}, fFailed{false};
  std::atomic<int64_t> fRendered{0};
  std::atomic<int64_t> fMidiReady{0};  // the MIDI of every frame before this one is delivered

  // The audio thread's own, made beforehand.
  std::vector<float*> fBuffers;
  std::vector<uint64_t> fStatus;
  HostTimeline fTimeline;
  std::vector<Point> fPoints;  // every automation point, in frame order
  size_t fNextPoint = 0;
  std::vector<int32_t> fIds;  // the automated parameters
  std::vector<float> fCurrent;
  std::vector<uint8_t> fHasValue;
  size_t fNextTransport = 0;
  char fFailure[512] = {};
  int64_t fBlocks = 0, fSlices = 0, fSilentBlocks = 0, fBypassedBlocks = 0;

  // The feeding thread's own.
  size_t fNextMidi = 0;
  int64_t fMidiOffset = 0;
  int64_t fMidiSent = 0, fWritten = 0;

  std::thread fAudio;
};

}  // namespace vexahost
