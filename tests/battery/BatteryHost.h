#pragma once
// The battery's host: one effect of a class and variant with its processor, rendered block by
// block as the host does it (host buffers, automation slices, MIDI on the host's MIDI thread),
// either on the calling thread or on a named audio thread in lockstep with it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EffectSession.h"
#include "host/HostRender.h"

namespace battery {

using Channels = std::vector<std::vector<float>>;

// What a render does besides its input.
struct Plan {
  std::vector<int32_t> blockSizes;  // in turn, the last one repeated; empty: the instance's
  // id -> (frame, value) steps, sorted by frame: the value holds from that frame on
  std::map<int32_t, std::vector<std::pair<int64_t, float>>> automation;
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> midi;  // (frame, message), sorted
  bool onAudioThread = false;
  // Called on the calling thread before each block (start frame), e.g. to change values as
  // an editor would while audio runs.
  std::function<void(int64_t)> beforeBlock;
};

struct Rendered {
  Channels channels;
  // Per block: the block's length and each output's silence flag.
  std::vector<int32_t> blockSizes;
  std::vector<std::vector<uint8_t>> silent;
};

// Renders on a thread named as the host's audio thread; each block between the host's marks.
class AudioThreadRunner {
 public:
  explicit AudioThreadRunner(std::function<void()> job);
  ~AudioThreadRunner();
  void RunBlock();  // runs the job once on the audio thread and waits for it

 private:
  std::function<void()> fJob;
  std::atomic<uint32_t> fRequest{0}, fDone{0};
  std::atomic<bool> fStop{false};
  std::thread fThread;
};

class Instance {
 public:
  // A fresh effect and processor at the host's rate and block size.
  Instance(vexahost::ClassSession& owner, int32_t variant, double rate, int32_t blockSize);
  ~Instance();

  vexahost::EffectSession& Effect() { return *fEffect; }
  int32_t Inputs() const { return fInputs; }
  int32_t Outputs() const { return fOutputs; }
  bool TakesMidi() const { return !fPorts.empty(); }
  int64_t Position() const { return static_cast<int64_t>(fTimeline.samplePosition); }
  // Moves the transport, as a host restoring a song at a place does.
  void SeekTo(int64_t frame) { fTimeline.samplePosition = static_cast<double>(frame); }
  // The host's time info for the coming blocks; `given` false passes no timeline at all.
  vexahost::HostTimeline& Timeline() { return fTimeline; }
  void GiveTimeline(bool given) { fGivesTimeline = given; }

  // Renders input frames [from, from + frames) of `input` (missing channels or frames are
  // silence), appending to `out`. Throws std::runtime_error when the render call fails.
  void Render(const Channels& input, int64_t from, int64_t frames, const Plan& plan, Rendered& out);

  // What a host does between setting values and saving them: it keeps playing. An effect whose
  // plug-in hears values only while it processes (a bridged plug-in) gets two silent blocks and
  // the idle work, then the transport goes back where it was. Nothing for other effects.
  void Settle();

  // What a host does between renders.
  void ChangeBlockSize(int32_t samples);
  void ChangeRate(double rate);

 private:
  void RenderBlock();

  vexahost::ClassSession& fOwner;
  std::unique_ptr<vexahost::EffectSession> fEffect;
  vexahost::HostProcessingContext fContext;
  vexahost::HostTimeline fTimeline;
  bool fGivesTimeline = true;
  vexahost::Ref<IZunEffectProc> fProc;
  int32_t fInputs = 0, fOutputs = 0, fBlock = 0;
  double fRate = 0;
  std::vector<int32_t> fPorts;
  std::vector<float*> fBuffers;
  std::vector<uint64_t> fStatus;
  VexaErrorInfo fError{};
};

// Every class and variant of a library, as the battery sees them.
struct VariantInfo {
  int32_t id = 0;
  int32_t inputs = 0, outputs = 0;
  bool midi = false;
  bool editor = false;
};

// A deterministic test signal: tones and seeded noise, `frames` long.
Channels TestSignal(int32_t channels, int64_t frames, double rate, uint32_t seed);
// A few notes a bar for `frames` frames, the last one cut short by the end (each note-off
// before the end, so that even a short render plays a note).
std::vector<std::pair<int64_t, std::vector<uint8_t>>> TestNotes(int64_t frames, double rate);

}  // namespace battery
