#include "AudioFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "CommandSupport.h"
#include "OutputFile.h"

namespace vexahost {

namespace {

uint32_t Little32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t Big32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Walks the chunks of a RIFF WAV or an AIFF file for the frame count its header promises:
// the data chunk's size over the frame size, or the AIFF COMM chunk's frame count. Nothing
// for other files, for WAV writers that leave the size open (0 or all ones), and for
// streams that cannot be read twice.
std::optional<int64_t> HeaderFrames(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return std::nullopt;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  auto readAt = [&](uint64_t at, uint8_t* out, size_t n) {
    return at + n <= size && std::fseek(f.get(), static_cast<long>(at), SEEK_SET) == 0 &&
           std::fread(out, 1, n, f.get()) == n;
  };
  uint8_t head[12];
  if (!readAt(0, head, 12)) return std::nullopt;
  const bool wav = !std::memcmp(head, "RIFF", 4) && !std::memcmp(head + 8, "WAVE", 4);
  const bool aiff = !std::memcmp(head, "FORM", 4) &&
                    (!std::memcmp(head + 8, "AIFF", 4) || !std::memcmp(head + 8, "AIFC", 4));
  if (!wav && !aiff) return std::nullopt;
  uint32_t blockAlign = 0;
  uint64_t at = 12;
  for (int chunks = 0; chunks < 1000; ++chunks) {
    uint8_t chunk[8];
    if (!readAt(at, chunk, 8)) return std::nullopt;
    const uint32_t length = wav ? Little32(chunk + 4) : Big32(chunk + 4);
    if (wav && !std::memcmp(chunk, "fmt ", 4)) {
      uint8_t fmt[14];
      if (!readAt(at + 8, fmt, 14)) return std::nullopt;
      blockAlign = uint32_t(fmt[12]) | uint32_t(fmt[13]) << 8;
    } else if (wav && !std::memcmp(chunk, "data", 4)) {
      if (blockAlign == 0 || length == 0 || length == 0xFFFFFFFFu) return std::nullopt;
      return static_cast<int64_t>(length / blockAlign);
    } else if (aiff && !std::memcmp(chunk, "COMM", 4)) {
      uint8_t comm[6];
      if (!readAt(at + 8, comm, 6)) return std::nullopt;
      return static_cast<int64_t>(Big32(comm + 2));
    }
    at += 8 + uint64_t(length) + (length & 1);
  }
  return std::nullopt;
}

// The audio library can spin for ever on some damaged headers (a LIST chunk whose sub-chunk
// sizes wrap its arithmetic) and could crash on others, so a file's header is opened first in
// a child process that must finish within kHeaderSeconds. A stream cannot be read twice and
// is opened unguarded, as is everything when no child can be made.
constexpr unsigned kHeaderSeconds = 5;

void ProbeHeader(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    for (int signal : {SIGALRM, SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    ::alarm(kHeaderSeconds);
    SF_INFO info{};
    if (SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info)) sf_close(f);
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return;
  if (!WIFSIGNALED(status)) return;
  if (WTERMSIG(status) == SIGALRM)
    throw CommandError(path + ": cannot read audio: its header does not end (a damaged file)");
  throw CommandError(path + ": cannot read audio: the audio file library fails on it (" +
                     strsignal(WTERMSIG(status)) + ")");
}

std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The largest data a file with 32-bit chunk sizes can hold after its header.
constexpr uint64_t kMaxChunkedData = 0xFFFFFFFFull - 64;

// 32-bit float WAV: the format chunk with its 2-byte extension size (0), a fact chunk with
// the frame count, then the data. Sizes are written as the file is finished.
class WavOutput final : public AudioOutput {
 public:
  WavOutput(OutputFile& file, int channels, int rate) : fFile(file), fChannels(channels) {
    static_assert(std::endian::native == std::endian::little, "WAV data is little-endian floats");
    uint8_t h[kHeaderSize] = {};
    auto put16 = [&](size_t at, uint32_t v) {
      h[at] = uint8_t(v);
      h[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
      put16(at, v & 0xFFFF);
      put16(at + 2, v >> 16);
    };
    std::memcpy(h, "RIFF", 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 18);
    put16(20, 3);  // IEEE float
    put16(22, uint32_t(channels));
    put32(24, uint32_t(rate));
    put32(28, uint32_t(rate) * 4u * uint32_t(channels));
    put16(32, 4u * uint32_t(channels));
    put16(34, 32);
    put16(36, 0);
    std::memcpy(h + 38, "fact", 4);
    put32(42, 4);
    std::memcpy(h + 50, "data", 4);
    fFile.Write(h, sizeof h);
  }
  void Write(const float* interleaved, int64_t frames) override {
    fFrames += frames;
    fFile.Write(interleaved, static_cast<size_t>(frames) * size_t(fChannels) * sizeof(float));
  }
  void Finish() override {
    const uint64_t data = static_cast<uint64_t>(fFrames) * uint64_t(fChannels) * 4u;
    if (data > kMaxChunkedData) throw CommandError(fFile.Path() + ": too long for a WAV file");
    const uint32_t riff = static_cast<uint32_t>(kHeaderSize - 8 + data);
    const uint32_t frames = static_cast<uint32_t>(fFrames);
    const uint32_t size = static_cast<uint32_t>(data);
    fFile.WriteAt(4, &riff, 4);
    fFile.WriteAt(46, &frames, 4);
    fFile.WriteAt(54, &size, 4);
  }

 private:
  static constexpr size_t kHeaderSize = 58;
  OutputFile& fFile;
  int fChannels;
  int64_t fFrames = 0;
};

// AIFF (32-bit float) and FLAC (24-bit, clipped rather than wrapped) through libsndfile.
class SndfileOutput final : public AudioOutput {
 public:
  SndfileOutput(OutputFile& file, int format, int channels, int rate) : fFile(file) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    fSound = sf_open_fd(file.Descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (!fSound) throw CommandError(file.Path() + ": cannot write audio: " + sf_strerror(nullptr));
    sf_command(fSound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  }
  ~SndfileOutput() override {
    if (fSound) sf_close(fSound);
  }
  void Write(const float* interleaved, int64_t frames) override {
    if (sf_writef_float(fSound, interleaved, frames) != frames)
      throw CommandError(fFile.Path() + ": write error: " + sf_strerror(fSound));
  }
  void Finish() override {
    const int closed = sf_close(fSound);
    fSound = nullptr;
    if (closed != 0) throw CommandError(fFile.Path() + ": write error");
  }

 private:
  OutputFile& fFile;
  SNDFILE* fSound = nullptr;
};

}  // namespace

AudioInput::AudioInput(const std::string& path) : fPath(path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw CommandError(path + ": no such file");
  if (std::filesystem::is_directory(path, ec)) throw CommandError(path + ": a folder, not audio");
  fDeclared = HeaderFrames(path);
  ProbeHeader(path);
  fFile = sf_open(path.c_str(), SFM_READ, &fInfo);
  if (!fFile) throw CommandError(path + ": cannot read audio: " + sf_strerror(nullptr));
  // A refused file is closed here: the destructor does not run for a constructor that throws.
  std::string refused;
  if (fInfo.channels < 1 || fInfo.channels > 64)
    refused = std::to_string(fInfo.channels) + " channels (vexahost renders 1 to 64)";
  else if (fInfo.samplerate < 1)
    refused = "no sample rate";
  if (!refused.empty()) {
    sf_close(fFile);
    fFile = nullptr;
    throw CommandError(path + ": " + refused);
  }
}

AudioInput::~AudioInput() {
  if (fFile) sf_close(fFile);
}

int64_t AudioInput::Read(float* interleaved, int64_t frames) {
  const sf_count_t n = sf_readf_float(fFile, interleaved, frames);
  if (n < frames && sf_error(fFile) != SF_ERR_NO_ERROR && fFailure.empty())
    fFailure = sf_strerror(fFile);
  return std::max<sf_count_t>(n, 0);
}

bool IsAudioOutputPath(const std::string& path) {
  const std::string ext = Extension(path);
  return ext == ".wav" || ext == ".aif" || ext == ".aiff" || ext == ".flac";
}

std::unique_ptr<AudioOutput> MakeAudioOutput(OutputFile& file, int channels, int rate,
                                             int64_t frames) {
  const std::string ext = Extension(file.Path());
  const uint64_t bytes =
      static_cast<uint64_t>(std::max<int64_t>(frames, 0)) * uint64_t(channels) * 4u;
  if ((ext == ".wav" || ext == ".aif" || ext == ".aiff") && bytes > kMaxChunkedData)
    throw CommandError(file.Path() + ": " + std::to_string(frames) + " frames of " +
                       std::to_string(channels) + " channels do not fit a " + ext.substr(1) +
                       " file (4 GiB at most); write .flac");
  if (ext == ".wav") return std::make_unique<WavOutput>(file, channels, rate);
  if (ext == ".aif" || ext == ".aiff")
    return std::make_unique<SndfileOutput>(file, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, channels, rate);
  if (ext == ".flac")
    return std::make_unique<SndfileOutput>(file, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, channels, rate);
  throw UsageError(file.Path() + ": unknown output format (use .wav, .aiff or .flac)");
}

}  // namespace vexahost
