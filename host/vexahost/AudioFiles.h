#pragma once
// The audio files of vexahost render: the input read through libsndfile with what its header
// promises, and the output written in large pieces. WAV output is our own writer (32-bit
// float with a complete 18-byte format chunk and a fact chunk, which sox reads without a
// warning); AIFF and FLAC go through libsndfile.
#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vexahost {

class OutputFile;

class AudioInput {
 public:
  explicit AudioInput(const std::string& path);  // throws CommandError
  ~AudioInput();
  AudioInput(const AudioInput&) = delete;
  AudioInput& operator=(const AudioInput&) = delete;

  int Channels() const { return fInfo.channels; }
  int Rate() const { return fInfo.samplerate; }
  // The frames libsndfile will deliver.
  int64_t Frames() const { return fInfo.frames; }
  // The frames a WAV or AIFF header promises, when the host can tell (libsndfile quietly
  // shortens a file cut short to what it holds).
  std::optional<int64_t> DeclaredFrames() const { return fDeclared; }
  // Up to `frames` interleaved frames; fewer at the end of the file, or where the decoder
  // fails (a compressed file cut short): then Failure() says why.
  int64_t Read(float* interleaved, int64_t frames);
  const std::string& Failure() const { return fFailure; }

 private:
  std::string fPath;
  SF_INFO fInfo{};
  SNDFILE* fFile = nullptr;
  std::optional<int64_t> fDeclared;
  std::string fFailure;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Throws CommandError.
  virtual void Write(const float* interleaved, int64_t frames) = 0;
  // Completes the file (sizes in the header); the OutputFile is then committed.
  virtual void Finish() = 0;
};

// Whether `path` names a format vexahost writes (by its extension): ".wav", ".aif", ".aiff",
// ".flac".
bool IsAudioOutputPath(const std::string& path);
// A writer for `file` in the format its name asks for. `frames`: how many will come, so a
// WAV file too large for its 32-bit sizes is refused before anything is rendered.
std::unique_ptr<AudioOutput> MakeAudioOutput(OutputFile& file, int channels, int rate,
                                             int64_t frames);

}  // namespace vexahost
