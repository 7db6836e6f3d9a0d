#pragma once
// The independent side of the timecode tests: libltc's decoder reads our audio back, and its
// frame increment counts labels the way the standard does.
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/LTCGenerator.h"
#include "dsp/Smpte.h"

struct LTCDecoder;

namespace TikkatTest {

struct DecodedFrame {
  Smpte::HMSF label;
  bool dropFrame = false;
  uint8_t bytes[10] = {};
  int64_t start = 0;  // approximate sample of the frame's first bit
  int64_t end = 0;
};

// Feeds float samples to one libltc decoder and collects every frame it reports.
class Decoder {
 public:
  explicit Decoder(double samplesPerFrame);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  void Write(const float* samples, int32_t count);
  std::vector<DecodedFrame>& Frames() { return fFrames; }

 private:
  void Drain();

  ::LTCDecoder* fDecoder;
  int64_t fWritten = 0;
  std::vector<DecodedFrame> fFrames;
};

// Renders `seconds` of timecode in blocks of `block` samples into a decoder.
std::vector<DecodedFrame> RenderAndDecode(Tikkat::LTCGenerator& generator, double sampleRate,
                                          double frameRate, double seconds, int32_t block = 512);

// The label after `label` in libltc's counting: `fps` 24, 25 or 30, drop-frame or not.
Smpte::HMSF NextLabel(Smpte::HMSF label, int fps, bool dropFrame);

// Bytes of libltc's own frame for a label (parity left clear), for comparing bit layouts.
void LibltcFrameBytes(Smpte::HMSF label, bool dropFrame, uint8_t bytes[10]);

std::string Text(Smpte::HMSF label);

// A run of generated timecode located at 0, decoded and checked frame by frame.
struct RunCase {
  const char* name;
  int32_t formatIndex;
  double frameRate;
  int fps;  // nominal frames per second of the counting
  bool dropFrame;
  int32_t offset;          // frame number of timeline frame 0
  Smpte::HMSF firstLabel;  // label of timeline frame 1
  double seconds;
  double sampleRate = 48000.0;  // samples per second of the run
};

// Every frame after the located one decodes, follows the previous one in libltc's counting,
// carries the drop-frame flag of the format and an even number of ones, and starts where the
// frame rate puts it.
void ExpectDecodedRun(const RunCase& c);

// Walks frames first..last: each label must follow the previous one in libltc's counting and
// map back to its frame number (within the day). Returns the first mismatch, or an empty text.
std::string CountingMismatch(Smpte::Format format, int fps, bool dropFrame, int32_t framesPerDay,
                             int32_t first, int32_t last);

}  // namespace TikkatTest
