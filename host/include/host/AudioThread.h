#pragma once
// The host's audio thread: it carries a name of its own, so that tools watching the process
// can tell it apart, and marks where it works on a block. Outside the marks it only waits
// for its next block. A watcher library loaded into the process (the tests' real-time
// watch) hears the marks; without one they cost a test of a null pointer.
namespace vexahost {

// What the host's audio thread is called (at most 15 characters, the system's limit).
inline constexpr char kAudioThreadName[] = "vexa-audio";

// Names the calling thread as the host's audio thread.
__attribute__((visibility("default"))) void NameAudioThread();
__attribute__((visibility("default"))) void AudioBlockBegin();
__attribute__((visibility("default"))) void AudioBlockEnd();

// Marks one block's work on the audio thread, from taking its input to handing its output.
class AudioBlockScope {
 public:
  AudioBlockScope() { AudioBlockBegin(); }
  ~AudioBlockScope() { AudioBlockEnd(); }
  AudioBlockScope(const AudioBlockScope&) = delete;
  AudioBlockScope& operator=(const AudioBlockScope&) = delete;
};

}  // namespace vexahost
