#include "host/HostTimecode.h"

#include <cmath>
#include <cstdio>

#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"

namespace vexahost {

namespace {

// Drop-frame counting leaves out two labels at the start of every minute but each tenth.
constexpr int64_t kDropFramesPerMinute = 30 * 60 - 2;
constexpr int64_t kDropFramesPer10Minutes = 10 * kDropFramesPerMinute + 2;

}  // namespace

int64_t HostTimecodeFormat::FramesPerDay() const {
  return dropFrame ? 144 * kDropFramesPer10Minutes : int64_t(fps) * 86400;
}

const std::vector<HostTimecodeFormat>& HostTimecodeFormats() {
  // Kind and sub-kind as the host's frame-rate hooks report them.
  static const std::vector<HostTimecodeFormat> kFormats = {
      {"23.976", 4, 0, 24, false, 24000.0 / 1001.0},
      {"24", 0, 0, 24, false, 24.0},
      {"25", 1, 0, 25, false, 25.0},
      {"29.97", 2, 3, 30, false, 30000.0 / 1001.0},
      {"29.97df", 2, 0, 30, true, 30000.0 / 1001.0},
      {"30", 3, 0, 30, false, 30.0},
      {"30df", 3, 2, 30, true, 30.0},
      {"29.97-legacy", 5, 3, 30, false, 29.97},
      {"29.97df-legacy", 5, 0, 30, true, 29.97},
  };
  return kFormats;
}

const HostTimecodeFormat* FindHostTimecodeFormat(const std::string& name) {
  for (const HostTimecodeFormat& f : HostTimecodeFormats())
    if (name == f.name) return &f;
  return nullptr;
}

std::optional<int64_t> ParseTimecodeLabel(const std::string& text, const HostTimecodeFormat& format,
                                          std::string& why) {
  int h = 0, m = 0, s = 0, f = 0, used = 0;
  char a = 0, b = 0, c = 0;
  if (std::sscanf(text.c_str(), "%2d%c%2d%c%2d%c%2d%n", &h, &a, &m, &b, &s, &c, &f, &used) != 7 ||
      size_t(used) != text.size() || a != ':' || b != ':' || (c != ':' && c != ';') || h < 0 ||
      m < 0 || s < 0 || f < 0) {
    why = "not a label HH:MM:SS:FF";
    return std::nullopt;
  }
  if (h > 23 || m > 59 || s > 59 || f >= format.fps) {
    why = "a field is out of range (hours to 23, minutes and seconds to 59, frames to " +
          std::to_string(format.fps - 1) + ")";
    return std::nullopt;
  }
  const int64_t minutes = 60 * int64_t(h) + m;
  if (!format.dropFrame) return (minutes * 60 + s) * format.fps + f;
  if (s == 0 && f < 2 && m % 10 != 0) {
    why = "drop-frame counting skips the labels :00 and :01 of this minute";
    return std::nullopt;
  }
  return (minutes * 60 + s) * 30 + f - 2 * (minutes - minutes / 10);
}

void TimecodeLabel(int64_t frame, const HostTimecodeFormat& format, int32_t out[4]) {
  const int64_t day = format.FramesPerDay();
  int64_t n = frame % day;
  if (n < 0) n += day;
  if (format.dropFrame) {
    // Back to the nominal 30-frame count by adding the labels skipped so far.
    const int64_t tens = n / kDropFramesPer10Minutes, rest = n % kDropFramesPer10Minutes;
    n += 18 * tens + (rest < 2 ? 0 : 2 * ((rest - 2) / kDropFramesPerMinute));
  }
  out[3] = int32_t(n % format.fps);
  n /= format.fps;
  out[2] = int32_t(n % 60);
  n /= 60;
  out[1] = int32_t(n % 60);
  out[0] = int32_t(n / 60);
}

HostTimecode::HostTimecode(const HostTimecodeFormat& format, std::optional<int64_t> origin,
                           double sampleRate)
    : fFormat(format), fOrigin(origin), fSampleRate(sampleRate) {}

void HostTimecode::ApplyFormat() const {
  HostModel& host = HostModel::Get();
  host.SetHookValue(kZunHookFrameRateKind, fFormat.kind);
  host.SetHookValue(kZunHookFrameRateSubKind, fFormat.subKind);
}

void HostTimecode::Stamp(HostTimeline& timeline) const {
  timeline.hasSmpte = fOrigin.has_value();
  if (!fOrigin) return;
  const double frames = fFormat.rate * timeline.samplePosition / fSampleRate;
  TimecodeLabel(*fOrigin + int64_t(std::ceil(frames)), fFormat, timeline.smpte);
  timeline.smpteValue = double(*fOrigin) + frames;
}

}  // namespace vexahost
