#include "LTCOracle.h"

#include <cstring>
#include <stdexcept>

#include <fmt/format.h>
#include <ltc.h>

namespace TikkatTest {

namespace {

static_assert(sizeof(LTCFrame) >= 10, "libltc frame holds the 80 bits in its first 10 bytes");

Smpte::HMSF LabelOf(LTCFrame& frame) {
  SMPTETimecode time{};
  ltc_frame_to_time(&time, &frame, 0);
  return Smpte::HMSF{time.hours, time.mins, time.secs, time.frame};
}

}  // namespace

Decoder::Decoder(double samplesPerFrame)
    : fDecoder(ltc_decoder_create(static_cast<int>(samplesPerFrame + 0.5), 64)) {
  if (!fDecoder) throw std::runtime_error("ltc_decoder_create");
}

Decoder::~Decoder() { ltc_decoder_free(fDecoder); }

void Decoder::Write(const float* samples, int32_t count) {
  // libltc takes a non-const buffer but only reads it.
  ltc_decoder_write_float(fDecoder, const_cast<float*>(samples), static_cast<size_t>(count),
                          fWritten);
  fWritten += count;
  Drain();
}

void Decoder::Drain() {
  LTCFrameExt ext;
  while (ltc_decoder_read(fDecoder, &ext)) {
    DecodedFrame frame;
    frame.label = LabelOf(ext.ltc);
    frame.dropFrame = ext.ltc.dfbit != 0;
    std::memcpy(frame.bytes, &ext.ltc, sizeof frame.bytes);
    frame.start = ext.off_start;
    frame.end = ext.off_end;
    fFrames.push_back(frame);
  }
}

std::vector<DecodedFrame> RenderAndDecode(Tikkat::LTCGenerator& generator, double sampleRate,
                                          double frameRate, double seconds, int32_t block) {
  Decoder decoder(sampleRate / frameRate);
  std::vector<float> buffer(static_cast<size_t>(block));
  const int64_t total = static_cast<int64_t>(seconds * sampleRate);
  for (int64_t done = 0; done < total; done += block) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(block, total - done));
    generator.Render(buffer.data(), n);
    decoder.Write(buffer.data(), n);
  }
  return std::move(decoder.Frames());
}

Smpte::HMSF NextLabel(Smpte::HMSF label, int fps, bool dropFrame) {
  SMPTETimecode time{};
  time.hours = label.fHours;
  time.mins = label.fMinutes;
  time.secs = label.fSeconds;
  time.frame = label.fFrames;
  LTCFrame frame;
  ltc_frame_reset(&frame);
  ltc_time_to_frame(&frame, &time, LTC_TV_525_60, LTC_NO_PARITY);
  frame.dfbit = dropFrame ? 1 : 0;
  ltc_frame_increment(&frame, fps, LTC_TV_525_60, LTC_NO_PARITY);
  return LabelOf(frame);
}

void LibltcFrameBytes(Smpte::HMSF label, bool dropFrame, uint8_t bytes[10]) {
  SMPTETimecode time{};
  time.hours = label.fHours;
  time.mins = label.fMinutes;
  time.secs = label.fSeconds;
  time.frame = label.fFrames;
  LTCFrame frame;
  ltc_frame_reset(&frame);
  ltc_time_to_frame(&frame, &time, LTC_TV_525_60, LTC_NO_PARITY);
  frame.dfbit = dropFrame ? 1 : 0;
  frame.biphase_mark_phase_correction = 0;
  std::memcpy(bytes, &frame, 10);
}

std::string Text(Smpte::HMSF label) {
  return fmt::format("{:02d}:{:02d}:{:02d}.{:02d}", label.fHours, label.fMinutes, label.fSeconds,
                     label.fFrames);
}

std::string CountingMismatch(Smpte::Format format, int fps, bool dropFrame, int32_t framesPerDay,
                             int32_t first, int32_t last) {
  Smpte::HMSF previous = Smpte::FramesToHMSF(first, format);
  for (int32_t frame = first; frame <= last; ++frame) {
    const Smpte::HMSF label = Smpte::FramesToHMSF(frame, format);
    if (frame > first) {
      const Smpte::HMSF expected = NextLabel(previous, fps, dropFrame);
      if (!(label == expected))
        return fmt::format("frame {}: {} follows {}, libltc counts {}", frame, Text(label),
                           Text(previous), Text(expected));
    }
    // The day wraps: the frame after the last of a day reads back as frame 0.
    const int32_t back = Smpte::HMSFToFrames(label, format);
    if (back != frame % framesPerDay)
      return fmt::format("frame {}: {} reads back as {}", frame, Text(label), back);
    previous = label;
  }
  return {};
}

}  // namespace TikkatTest
