#include "HostTimeOptions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/HostTimecode.h"

namespace vexahost {

namespace {

// Frame positions beyond this are no frame count a render can reach.
constexpr double kMaxFrame = 9.0e15;

// "STATE[@TIME],..." with STATE play or stop and TIME in seconds (0 when left out), times
// in order.
bool ParseTransport(const std::string& text, std::vector<std::pair<double, bool>>& out) {
  size_t at = 0;
  double last = 0.0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    const size_t sign = item.find('@');
    const std::string state = item.substr(0, sign);
    double time = 0.0;
    if (sign != std::string::npos && (!ParseNumber(item.substr(sign + 1), time) || time < 0))
      return false;
    if ((state != "play" && state != "stop") || time < last) return false;
    out.emplace_back(time, state == "play");
    last = time;
    at = comma + 1;
  }
  return !out.empty();
}

std::string TimecodeFormatNames() {
  std::string names;
  for (const HostTimecodeFormat& f : HostTimecodeFormats())
    names += std::string(names.empty() ? "" : ", ") + f.name;
  return names;
}

}  // namespace

void AddHostTimeOptions(CommandLine& line, HostTimeArgs& a) {
  line.Option("--tempo", "BPM",
              "the host's tempo in beats per minute, 1 to 1000, in 4/4; default 120",
              [&a](const std::string& v) {
                if (!ParseNumber(v, a.tempo) || a.tempo < 1.0 || a.tempo > 1000.0)
                  throw UsageError("bad --tempo '" + v + "' (1 to 1000 beats per minute)");
              })
      .Option("--transport", "play|stop[@S],...",
              "the host's transport: its state from S seconds on (0 when left out), in time "
              "order; a change takes effect from the block holding its time, and a stopped "
              "song position holds; default: playing from the start",
              [&a](const std::string& v) {
                a.transport.clear();
                if (!ParseTransport(v, a.transport))
                  throw UsageError("bad --transport '" + v +
                                   "' (expected play|stop[@SECONDS],... in time order)");
              })
      .Option("--start", "SECONDS",
              "where the host's transport stands on its timeline when the audio starts, in "
              "seconds from 0; default 0",
              [&a](const std::string& v) {
                if (!ParseNumber(v, a.start) || a.start < 0 || a.start > 1.0e7)
                  throw UsageError("bad --start '" + v + "' (seconds, 0 to 10000000)");
              })
      .Option("--timecode-format", "FORMAT",
              "the timecode format the host reports: " + TimecodeFormatNames() +
                  " (df: drop-frame; legacy: exactly 29.97 frames a second); default 24",
              [&a](const std::string& v) {
                if (!FindHostTimecodeFormat(v))
                  throw UsageError("unknown --timecode-format '" + v + "' (one of " +
                                   TimecodeFormatNames() + ")");
                a.timecodeFormat = v;
              })
      .Option("--timecode", "HH:MM:SS:FF",
              "the host's timecode at the origin of its timeline (0 seconds), in the "
              "--timecode-format's counting; each block then carries the timecode of the "
              "first frame that starts at or after it; default: the host gives no timecode",
              [&a](const std::string& v) { a.timecode = v; });
}

void ApplyHostTime(const HostTimeArgs& a, EngineConfig& config) {
  const double rate = config.rate;
  config.tempo = a.tempo;
  // A change at t counts from the block holding t * rate: frames rounded up (times past any
  // file's end held within range).
  config.transport.clear();
  for (auto [seconds, playing] : a.transport)
    config.transport.emplace_back(
        static_cast<int64_t>(std::min(std::ceil(seconds * rate), kMaxFrame)), playing);
  config.startPosition = static_cast<int64_t>(std::llround(a.start * rate));
  config.timecode.reset();
  if (a.timecodeFormat.empty() && a.timecode.empty()) return;
  const HostTimecodeFormat& format =
      *FindHostTimecodeFormat(a.timecodeFormat.empty() ? "24" : a.timecodeFormat);
  std::optional<int64_t> origin;
  if (!a.timecode.empty()) {
    std::string why;
    origin = ParseTimecodeLabel(a.timecode, format, why);
    if (!origin)
      throw UsageError("bad --timecode '" + a.timecode + "' for " + format.name + ": " + why);
  }
  config.timecode.emplace(format, origin, rate);
  config.timecode->ApplyFormat();
}

}  // namespace vexahost
