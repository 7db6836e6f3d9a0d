#include "LTCOracle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ltc.h>

namespace TikkatTest {

namespace {

static_assert(sizeof(LTCFrame) >= 10, "libltc frame holds the 80 bits in its first 10 bytes");

int Ones(const DecodedFrame& frame) {
  int ones = 0;
  for (uint8_t byte : frame.bytes) ones += std::popcount(byte);
  return ones;
}

Smpte::HMSF LabelOf(LTCFrame& frame) {
  SMPTETimecode time{};
  ltc_frame_to_time(&time, &frame, 0);
  return Smpte::HMSF{time.hours, time.mins, time.secs, time.frame};
}

}  // namespace

Decoder::Decoder(double samplesPerFrame)
    : fDecoder(ltc_decoder_create(static_cast<int>(std::lround(samplesPerFrame)), 64)) {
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

void ExpectDecodedRun(const RunCase& c) {
  const double rate = c.sampleRate;
  const double samplesPerFrame = rate / c.frameRate;
  const double samplesPerBit = samplesPerFrame / 80.0;

  Tikkat::LTCGenerator generator;
  generator.SetSampleRate(rate);
  generator.SetFormatIndex(c.formatIndex);
  generator.SetOffset(c.offset);
  generator.Locate(0.0);
  std::vector<DecodedFrame> frames = RenderAndDecode(generator, rate, c.frameRate, c.seconds);
  ASSERT_FALSE(frames.empty());

  // The located frame goes out without its bit 0; whatever the decoder makes of it is skipped.
  if (frames.front().end < samplesPerFrame) frames.erase(frames.begin());
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(Text(c.firstLabel), Text(frames.front().label));

  for (size_t i = 0; i < frames.size(); ++i) {
    const DecodedFrame& frame = frames[i];
    const int64_t timelineFrame = static_cast<int64_t>(i) + 1;
    SCOPED_TRACE(testing::Message() << "frame " << timelineFrame << " " << Text(frame.label));
    if (i > 0) {
      const Smpte::HMSF expected = NextLabel(frames[i - 1].label, c.fps, c.dropFrame);
      ASSERT_EQ(Text(expected), Text(frame.label));
    }
    ASSERT_EQ(c.dropFrame, frame.dropFrame);
    ASSERT_EQ(0, Ones(frame) % 2);
    // Apart from the label, the drop-frame flag and the polarity bit, the frame is libltc's
    // own: user bits, colour-frame and binary group flags clear, the sync word in place.
    uint8_t reference[10];
    LibltcFrameBytes(frame.label, c.dropFrame, reference);
    uint8_t ours[10];
    std::memcpy(ours, frame.bytes, sizeof ours);
    ours[3] &= static_cast<uint8_t>(~0x08);
    ASSERT_EQ(0, std::memcmp(reference, ours, sizeof ours));
    // Each frame starts one bit before its timeline frame (the bit order after a locate). The
    // decoder places a frame within two samples at 48 kHz; its estimate wanders by a few
    // samples more where a bit lasts longer.
    const double start = timelineFrame * samplesPerFrame - samplesPerBit;
    ASSERT_NEAR(start, static_cast<double>(frame.start), std::max(2.5, samplesPerBit / 8.0));
  }
  // Every frame that ends inside the run came out (the decoder may hold back the last).
  const int64_t complete =
      static_cast<int64_t>(std::floor((rate * c.seconds + samplesPerBit) / samplesPerFrame)) - 1;
  EXPECT_GE(static_cast<int64_t>(frames.size()), complete - 1);
  EXPECT_LE(static_cast<int64_t>(frames.size()), complete);
}

}  // namespace TikkatTest
